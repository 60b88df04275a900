// AnimationSystem: advances the Animator and Animation components of one Engine.
//
// Each frame, in the engine's Animate phase, after the tweens (tweens.h) and before LateUpdate,
// every enabled Animator and Animation in an active object advances by the frame's game time
// (`Time::deltaTime`), in the order they were enabled, and writes its clips' values to its object
// and children. A time scale of 0 freezes them: no time passes, no transition or event fires, but
// the current pose is still written (so a Play while paused shows the new state's first frame).
//
// Animation events call a registered operation by name, with the event's optional argument, on
// every component of the animating object that has one of that name (disabled ones included), in
// the order the object holds them. An event that no component takes is logged as an error naming
// the object, the clip, the event and its time.
#pragma once

#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace fh {

class AnimatorComponent;
class Animation;

class AnimationSystem : public EngineService {
 public:
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  void Add(AnimatorComponent& a);
  void Remove(AnimatorComponent& a);
  void Add(Animation& a);
  void Remove(Animation& a);

  /// Calls `event`'s operation on the components of `go` (see above). `clip` names it in errors.
  static void SendEvent(GameObject& go, const Clip* clip, const ClipEvent& event);

 private:
  void Step();

  Engine& engine_;
  int system_ = 0;
  std::vector<Ref<AnimatorComponent>> animators_;
  std::vector<Ref<Animation>> animations_;
  bool stepping_ = false;
};

}  // namespace fh
