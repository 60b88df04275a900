// Internal: an AudioMixer built into one engine's mixer — its group ids, effect objects, exposed
// values and the running snapshot transition. Owned by the Audio service; main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace fh::detail {

class MixerInstance {
 public:
  /// The asset's top groups feed `root`.
  MixerInstance(const AudioMixer& asset, Mixer& mixer, MixerGroupId root = kMasterGroup);

  MixerGroupId GroupId(int index) const { return groups_[index]; }
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  void TransitionTo(const AudioMixer::Snapshot& snapshot, float seconds);
  /// Advances a running transition by `seconds`.
  void Tick(double seconds);

 private:
  struct Exposed {
    std::function<void(float)> set;
    float value = 0;
  };
  const AudioMixer& asset_;
  Mixer& mixer_;
  std::vector<MixerGroupId> groups_;
  std::map<std::string, Exposed, std::less<>> exposed_;
  // The transition: per group (index), from and to volumes.
  std::vector<float> from_, to_;
  double duration_ = 0, elapsed_ = 0;
  bool moving_ = false;
};

}  // namespace fh::detail
