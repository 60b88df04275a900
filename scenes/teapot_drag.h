// TeapotDrag: a teapot the child lifts by dragging it upward; above a height it tilts and pours.
//
// Heights are world y. Each drag step on the teapot (through the main camera):
//   - nothing while `Cup` is set and not both active and drawn (its first renderer, on the cup or
//     a child, enabled);
//   - the teapot moves to the finger's y clamped to [start y, `maxY`], x and z kept;
//   - with the finger above `midY` it pours: the first such step sets the tea animator's bool "tea"
//     and enables the teapot's AudioSource; every such step tilts it about z by `potAngle` degrees
//     per unit of height above its start (added step after step);
//   - the shadow's local x scale shrinks by 0.5 per unit of height.
// Every frame the pouring that has ended (finger below `midY`, or any drag end) closes: "tea" goes
// false, the AudioSource is disabled and `OnDrop` runs, once. While the teapot is away from rest
// (`DragOff`) and no finger holds it its position, rotation and shadow scale ease 10 % of the way
// home per frame, so it drifts back when let go; a finger held still keeps it up, pouring. Home is reached
// when it is within a thousandth of a unit and about a sixth of a degree of its start; it is then set exactly
// there.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class RenderComponent;

class TeapotDrag : public Component {
  FH_COMPONENT(TeapotDrag, Component)
 public:
  Ref<GameObject> shadow;
  Ref<AnimatorComponent> tea;  ///< the tea stream; bool parameter "tea"
  float maxY = -1;             ///< highest world y of the teapot
  float midY = -2;             ///< finger height above which it pours
  float potAngle = 5;          ///< degrees of tilt per unit above the start, per drag step
  Ref<GameObject> Cup;         ///< when set, the teapot moves only while the cup shows
  EventList OnDrop;            ///< when pouring stops
  // Run-time.
  Vec3 startPos{0};
  Quat startRot{1, 0, 0, 0};
  Vec3 startScale{1};
  bool DragOff = false;
  bool TeaOn = false;
  Ref<RenderComponent> _cupImage;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void DragStep(const Gesture& g);
  GestureSubscriptions touches_{*this};
  bool held_ = false;  // a finger has dragged it and not yet let go
};

}  // namespace fh
