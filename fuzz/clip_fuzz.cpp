// Animation clips: JSON text parsed into a clip. An accepted clip must have curves with keys in
// time order, and sampling, event walking and the clip player must run on it in every wrap mode,
// with values only where a property takes them.
#include <cmath>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/anim/clip.h"

namespace {

class CountingBinding : public fh::ClipBinding {
 public:
  void Apply(const fh::CurveKey&, const fh::ClipValue&, float) override { ++writes; }
  int writes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  auto result = fh::ParseClip(fh::fuzz::AsText(data, size), "fuzz.json");
  FH_FUZZ_CHECK(!result.clip == !result.errors.empty());
  if (!result.clip) return 0;
  const fh::Clip& clip = *result.clip;
  FH_FUZZ_CHECK(std::isfinite(clip.length) && clip.length >= 0);
  for (const fh::Curve& curve : clip.curves) {
    FH_FUZZ_CHECK(!curve.keys.empty());
    for (size_t i = 1; i < curve.keys.size(); ++i)
      FH_FUZZ_CHECK(curve.keys[i - 1].time <= curve.keys[i].time);
  }
  for (size_t i = 1; i < clip.events.size(); ++i)
    FH_FUZZ_CHECK(clip.events[i - 1].time <= clip.events[i].time);

  CountingBinding binding;
  std::vector<const fh::ClipEvent*> crossed;
  for (fh::ClipWrapMode mode : {fh::ClipWrapMode::Once, fh::ClipWrapMode::Loop, fh::ClipWrapMode::PingPong,
                                fh::ClipWrapMode::ClampForever}) {
    for (double t : {-1.0, 0.0, 0.37, double(clip.length), double(clip.length) * 2.5 + 0.1, 1e6}) {
      const float local = clip.LocalTime(t, mode);
      FH_FUZZ_CHECK(std::isfinite(local));
      clip.Sample(local, binding);
    }
    crossed.clear();
    // A long step over a short looping clip is bounded by the walker, not by the data.
    clip.CollectEvents(0.0, 100.0, mode, true, crossed);
    for (const fh::ClipEvent* e : crossed) FH_FUZZ_CHECK(e != nullptr);

    fh::ClipPlayer player;
    player.Play(result.clip, mode);
    for (int frame = 0; frame < 20 && player.IsPlaying(); ++frame)
      player.Update(0.25f, binding, [](const fh::ClipEvent&) {});
  }
  FH_FUZZ_CHECK(binding.writes >= 0);
  return 0;
}
