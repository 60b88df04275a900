/*
 * Hands the file path straight to the clip decoder; the resource path parameter is ignored.
 */
#include "platform/audio/audio_clip_resource.h"

#include "platform/audio/audio_clip_loader.h"

namespace fh {

std::shared_ptr<AudioClip> ResourceLoader<AudioClip>::Load(const std::filesystem::path& file,
                                                           std::string_view) {
  return LoadAudioClipFile(file);
}

}  // namespace fh
