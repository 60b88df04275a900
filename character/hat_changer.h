// HatChanger: a hat on the shelf that the child drags onto the character's head.
//
//   {"type": "HatChanger", "Target": "Character/Head/Hat", "SecondTarget": "Mirror/Hat",
//    "CharacterAnimation": {"Layer": 0, "Animation": "Happy"}, "_bell": "Shelf/Hat3/Bell", "_spr":
//    "hat_bell"}
//
// The item is a ToolkitSprite on the shelf; `Target` is the sprite on the head that shows the worn
// hat and `SecondTarget` one that always shows the same (a reflection). Its states:
//   at home   resting on the shelf at `_startPosition` (taken at start), scale (0.4, 0.4, 1);
//   picked    a touch began on it: each frame the finger is down it moves toward the touch point
//             (taken at world z = Target's z - 7.5, in front of the character) by 15 x dt of the
//             gap and its scale toward (1, 1, 1) by 6 x dt;
//   released  on touch up: if it is within 2 world units of `Target` in the x-y plane, ChangeHat()
//             swaps it with the worn hat; in every case it then flies home;
//   flying    each frame, while farther than 0.005 from home: toward home by 6 x dt and its scale
//             toward (0.4, 0.4, 1) by 2 x dt; while farther than 0.5 in x-y its z stays at
//             Target's z - 7.5; within 0.005 it settles at the exact scale and is at home again.
// A touch on it while it flies picks it again.
//
// ChangeHat(): the head (`Target`, `SecondTarget`) shows the item's sprite, the item shows the one
// that was worn (and so that hat flies from the head to the shelf); the character plays
// `CharacterAnimation` (Character::PlayAnimation: skipped while it speaks).
//
// Bell: each frame, `_bell`'s play-on-awake flag is whether `Target` shows the sprite named
// `_spr`, so the bell rings (when its object is switched on) only while that hat is worn.
#pragma once

#include <string>

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AudioSourceComponent;
class ToolkitSprite;

class HatChanger : public Component {
  FH_COMPONENT(HatChanger, Component)
 public:
  static constexpr Vec3 kShelfScale = {0.4f, 0.4f, 1.0f};
  /// How far in front of the head (towards the camera) a hat in flight is drawn.
  static constexpr float kFrontOffset = 7.5f;

  Vec3 _startPosition{0, 0, 0};
  bool Picked = false;
  bool AtHome = true;
  Ref<ToolkitSprite> Target;
  Ref<ToolkitSprite> SecondTarget;
  Vantor::AnimationReference CharacterAnimation;
  Ref<AudioSourceComponent> _bell;
  std::string _spr;

  void ChangeHat();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Drag(const Gesture& g);
  void Release();
  float FrontZ() const;

  Ref<ToolkitSprite> sprite_;
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
