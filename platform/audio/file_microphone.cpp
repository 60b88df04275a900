/*
 * Plays a decoded sound file into a CaptureSink as if a device had heard it. The file is decoded
 * once and reduced to its first channel; each Tick turns elapsed time into a count of frames due
 * and writes those not yet written. Start rewinds that clock, and End only drops the sink.
 */
#include "platform/audio/file_microphone.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/detail/capture_sink.h"

namespace fh {

namespace {

class FileMicrophone final : public MicrophoneBackend {
 public:
  FileMicrophone(std::shared_ptr<AudioClip> sound, std::string name)
      : name_(std::move(name)), channels_(sound->Channels()), rate_(sound->Frequency()) {
    std::vector<float> all(std::size_t(sound->Samples()) * channels_);
    sound->GetData(all, 0);
    mono_.resize(sound->Samples());
    for (std::size_t i = 0; i < mono_.size(); ++i) mono_[i] = all[i * channels_];
  }

  std::vector<std::string> Devices() override { return {name_}; }

  bool Start(const std::string&, std::shared_ptr<detail::CaptureSink> sink) override {
    sink_ = std::move(sink);
    seconds_ = 0;
    written_ = 0;
    return true;
  }

  void End() override { sink_.reset(); }

  void Tick(double seconds) override {
    // Time counts only while the sink records, so a full clip stops the clock too.
    if (!sink_ || !sink_->recording()) return;
    seconds_ += seconds;
    const int rate = sink_->frequency();
    // The small margin keeps a sum of frame times that rounds just under a whole count from losing
    // a frame.
    const auto due = std::int64_t(std::floor(seconds_ * rate + 1e-9));
    if (due <= written_) return;
    block_.resize(std::size_t(due - written_));
    for (std::size_t i = 0; i < block_.size(); ++i) {
      // The file's own time of this frame.
      const double t = double(written_ + std::int64_t(i)) / rate * rate_;
      const auto a = std::size_t(t);
      // The last file frame has no successor to blend with and is held; later times give silence.
      if (a + 1 >= mono_.size()) {
        block_[i] = a < mono_.size() ? mono_[a] : 0.0f;
        continue;
      }
      // With a 24000 Hz file recorded at 48000 Hz, frame 3 falls at t = 1.5, halfway between file
      // frames 1 and 2.
      const float f = float(t - double(a));
      block_[i] = mono_[a] + (mono_[a + 1] - mono_[a]) * f;
    }
    written_ = due;
    sink_->Write(block_);
  }

  std::string_view Name() const override { return "file"; }

 private:
  std::string name_;
  int channels_, rate_;
  std::vector<float> mono_;
  std::shared_ptr<detail::CaptureSink> sink_;
  double seconds_ = 0;
  std::int64_t written_ = 0;
  std::vector<float> block_;
};

}  // namespace

std::unique_ptr<MicrophoneBackend> CreateFileMicrophone(const std::filesystem::path& file) {
  auto sound = LoadAudioClipFile(file);
  if (!sound) return nullptr;
  return std::make_unique<FileMicrophone>(std::move(sound),
                                          "File microphone (" + file.filename().string() + ")");
}

}  // namespace fh
