// Clips as resources: `Resources::Load<AudioClip>("Sounds/tap")` and clip fields in scene data.
//
// A clip resource is a ".wav" or ".ogg" file below a resource root, named by its path without the
// extension; the clip takes the file's name ("tap"). Loaded clips are cached and shared like every
// resource. A file the decoders refuse logs one error line naming the file (audio_clip_loader.h)
// and reads as absent, so a scene field that names it is a data error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/resources.h"

namespace fh {

template <>
struct ResourceLoader<AudioClip> {
  static constexpr std::string_view kName = "AudioClip";
  static std::vector<std::string> Extensions() { return {".wav", ".ogg"}; }
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

}  // namespace fh
