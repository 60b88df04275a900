// Sounds: WAV or Ogg Vorbis bytes decoded into a clip. A decoded clip must keep to the loader's
// limits and hold only finite samples.
#include <cmath>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_clip_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  auto clip = fh::LoadAudioClip(std::span<const uint8_t>(data, size), "fuzz input");
  if (!clip) return 0;
  FH_FUZZ_CHECK(clip->Channels() >= 1 && clip->Channels() <= fh::AudioClip::kMaxChannels);
  FH_FUZZ_CHECK(clip->Frequency() >= fh::AudioClip::kMinFrequency &&
                clip->Frequency() <= fh::AudioClip::kMaxFrequency);
  FH_FUZZ_CHECK(clip->Samples() > 0 && clip->Length() <= fh::kMaxClipSeconds);

  std::vector<float> block(size_t(4096) * size_t(clip->Channels()));
  for (int frame = 0; frame < clip->Samples(); frame += 4096) {
    const int frames = std::min(4096, clip->Samples() - frame);
    std::span<float> out(block.data(), size_t(frames) * size_t(clip->Channels()));
    FH_FUZZ_CHECK(clip->GetData(out, frame));
    for (float v : out) FH_FUZZ_CHECK(std::isfinite(v));
  }
  return 0;
}
