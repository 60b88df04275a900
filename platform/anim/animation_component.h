// Animation (the component): the legacy clip player — named clips played one at a time on a
// scene object and its children. Scene data names it "Animation".
//
//   {"type": "Animation", "clip": "Animations/UI/BackButtonFadeIn",
//    "clips": ["Animations/UI/BackButtonFadeIn", "Animations/UI/BackButtonFadeOut"],
//    "wrapMode": "Default", "playAutomatically": true}
//
// Clips are known by their names (a clip file's "name", else its file name: "BackButtonFadeOut").
// `clip` is the default clip and is known by name too. Play restarts the clip from its start, also
// when it is already playing; Play of a name it does not have logs an error and changes nothing.
// `wrapMode` Default plays each clip with its own wrap mode; the others override it: Once (stops
// at the end, the last values stay), Loop, PingPong, ClampForever (holds the end and keeps
// "playing"). With `playAutomatically` the default clip plays each time the component is enabled
// in an active object. Disabling it pauses it where it is.
//
// It advances with the animators (animation_system.h) on game time; clip events call operations of
// the components on its object, as an Animator's do.
//
// Bindable operations: Play(string), PlayDefault() (the default clip), Stop().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_assets.h"
#include "platform/anim/clip.h"
#include "platform/anim/scene_clip_binding.h"
#include "platform/core/component.h"

namespace fh {

enum class AnimationWrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class Animation : public Component {
  FH_COMPONENT(Animation, Component)
 public:
  std::shared_ptr<Clip> clip;
  std::vector<std::shared_ptr<Clip>> clips;
  AnimationWrapMode wrapMode = AnimationWrapMode::Default;
  bool playAutomatically = true;

  /// Plays the default clip from its start; false without one.
  bool Play();
  /// Plays the named clip from its start; false (and an error line) if it has none of that name.
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return player_.IsPlaying(); }
  /// True while the named clip is the one playing.
  bool IsPlaying(std::string_view name) const;
  /// The clip of that name, or nullptr.
  std::shared_ptr<const Clip> GetClip(std::string_view name) const;
  /// Adds (or replaces) a clip under its name.
  void AddClip(std::shared_ptr<Clip> c);

  void OnEnable() override;
  void OnDisable() override;

  /// Advances by `dt` game seconds and writes the pose (called by the AnimationSystem).
  void Advance(float dt);

 private:
  void PlayDefault() { Play(); }
  void PlayBound(std::string name) { Play(std::string_view(name)); }
  bool Start(std::shared_ptr<const Clip> c);

  ClipPlayer player_;
  std::unique_ptr<SceneClipBinding> binding_;
};

}  // namespace fh
