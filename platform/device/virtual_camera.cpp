/*
 * Produces camera frames from a definition alone, either one fixed picture or an animated test
 * pattern. The definition's size is settled at construction, Start checks it, and from then until
 * Stop each TakeNewest call fills the caller's frame. Frames are made inside that call, so the
 * pattern's speed follows how often the caller asks. Size and frames are available only while the
 * camera runs.
 */
#include "platform/device/virtual_camera.h"

#include <algorithm>

#include "platform/core/log.h"

namespace fh {

namespace {

class VirtualCamera final : public CameraFeed {
 public:
  explicit VirtualCamera(VirtualCameraDef def) : def_(std::move(def)) {
    // A still takes its size from the picture, overriding the definition, so the reported size
    // matches the pixels copied later. Without a picture the size stays as given and Start
    // refuses.
    if (def_.kind == VirtualCameraKind::Still && def_.picture) {
      def_.width = def_.picture->Width();
      def_.height = def_.picture->Height();
    }
  }

  std::string DeviceName() const override { return def_.name; }

  bool Start() override {
    if (def_.kind == VirtualCameraKind::Still && !def_.picture) {
      Log::Errorf("Camera \"{}\": no picture to show", def_.name);
      return false;
    }
    if (def_.width < 1 || def_.height < 1 || def_.width > kMaxTextureSide || def_.height > kMaxTextureSide) {
      Log::Errorf("Camera \"{}\": a picture of {}x{} cannot be shown", def_.name, def_.width, def_.height);
      return false;
    }
    running_ = true;
    // Starting again sends the still once more. The pattern's tick_ is left alone, so its sweep
    // resumes where it stopped.
    stillSent_ = false;
    return true;
  }

  void Stop() override { running_ = false; }
  int Width() const override { return running_ ? def_.width : 0; }
  int Height() const override { return running_ ? def_.height : 0; }

  bool TakeNewest(CameraFrame& out) override {
    if (!running_) return false;
    out.width = def_.width;
    out.height = def_.height;
    out.rotation = def_.rotation;
    out.verticallyMirrored = def_.verticallyMirrored;
    if (def_.kind == VirtualCameraKind::Still) {
      if (stillSent_) return false;
      stillSent_ = true;
      // The picture cannot be null here, since running_ is set only after Start has checked it.
      const auto px = def_.picture->Pixels();
      out.pixels.assign(px.begin(), px.end());
      return true;
    }
    DrawPattern(out);
    ++tick_;
    return true;
  }

 private:
  // Seven colour bars; a white bar a twentieth of the width sweeps across, one step per frame.
  void DrawPattern(CameraFrame& out) const {
    static constexpr Color32 kBars[7] = {{192, 192, 192, 255}, {192, 192, 0, 255}, {0, 192, 192, 255},
                                         {0, 192, 0, 255},     {192, 0, 192, 255}, {192, 0, 0, 255},
                                         {0, 0, 192, 255}};
    const int w = def_.width, h = def_.height;
    out.pixels.resize(size_t(w) * size_t(h));
    const int sweep = std::max(1, w / 20);
    // At width 1280 the step is 10 pixels and the bar 64 wide, so tick 127 puts it at 1270, cut
    // off at the right edge, and tick 128 wraps to 0.
    const int sweepX = int((tick_ * uint64_t(std::max(1, w / 120))) % uint64_t(w));
    // One row is built and copied down: the bars are the same on every row.
    Color32* row = out.pixels.data();
    for (int x = 0; x < w; ++x) {
      const bool inSweep = x >= sweepX && x < sweepX + sweep;
      row[x] = inSweep ? Color32{255, 255, 255, 255} : kBars[std::min(6, x * 7 / w)];
    }
    for (int y = 1; y < h; ++y) std::copy(row, row + w, out.pixels.data() + size_t(y) * size_t(w));
  }

  VirtualCameraDef def_;
  bool running_ = false;
  bool stillSent_ = false;
  uint64_t tick_ = 0;
};

}  // namespace

std::unique_ptr<CameraFeed> MakeVirtualCamera(const VirtualCameraDef& def) {
  return std::make_unique<VirtualCamera>(def);
}

}  // namespace fh
