// The other toys of the troll's kitchen.
//
//   SpiderDrag        a spider on a thread (its Rigidbody2D, usually held by a spring joint). While
//                     dragged it is pulled toward the finger: every frame the force 10 x (finger -
//                     spider) in x and y of the last drag step, until the drag ends. Its
//                     LineRenderer, if any, runs from the spider to `Point`, the thread's anchor.
//   SnailDrag         dragged, the snail follows the finger's x between `minX` and its start x.
//   SnailController   Pick() / Drop(): the snail's own animator plays PickAnimation / DropAnimation.
//   ShelfsController  Shake(): every shelf element plays its vibration (not under reduced motion);
//                     FallPlate(): the plate falls.
//   TrollController   the troll's animation events: shelves shake and a plate falls, the snail is
//                     picked and dropped, and the troll eats one of two mushrooms (`EatMushroom(1|2)`
//                     shows it in his hand, `ShowNewMushroom` grows it back in its place,
//                     `HideAllMushrooms` hides both, `MushroomTrigger` sets `TriggerName` on the
//                     eaten one's animator).
// Missing animators and renderers are skipped. Hiding and showing a mushroom switches its
// renderer off and on.
#pragma once

#include <string>
#include <vector>

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class RenderComponent;
class Rigidbody2D;

class SpiderDrag : public Component {
  FH_COMPONENT(SpiderDrag, Component)
 public:
  Ref<Transform> Point;  ///< the thread's anchor
  Vec3 newPotPos{0};     ///< run-time: the pull, world units from the spider to the finger
  Ref<Rigidbody2D> rb;   ///< run-time: the own body

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  GestureSubscriptions touches_{*this};
};

class SnailDrag : public Component {
  FH_COMPONENT(SnailDrag, Component)
 public:
  float maxX = 0;  ///< run-time: the start x
  float minX = 2.5f;

  void Awake() override;
  void Start() override;

 private:
  GestureSubscriptions touches_{*this};
};

class SnailController : public Component {
  FH_COMPONENT(SnailController, Component)
 public:
  Vantor::AnimationReference PickAnimation;
  Vantor::AnimationReference DropAnimation;
  Ref<AnimatorComponent> _animator;

  void Start() override;
  void Pick();
  void Drop();
};

struct ShelfElementVibration {
  FH_RECORD(ShelfElementVibration)
  Ref<AnimatorComponent> Animator;
  Vantor::AnimationReference AnimationReference;
};

class ShelvesController : public Component {
  FH_COMPONENT_NAMED(ShelvesController, Component, "ShelfsController")
 public:
  std::vector<ShelfElementVibration> ShelfElementsVibrationAnimation;
  Ref<AnimatorComponent> FallingPlate;
  Vantor::AnimationReference FallingPlateAnimationReference;

  void Shake();
  void FallPlate();
};

class TrollController : public Component {
  FH_COMPONENT(TrollController, Component)
 public:
  Ref<ShelvesController> Shelfs;
  Ref<SnailController> Snail;
  Ref<RenderComponent> Mushroom1, Mushroom2;              ///< in their places
  Ref<RenderComponent> Mushroom1InHand, Mushroom2InHand;  ///< in the troll's hand
  Ref<AnimatorComponent> Mushroom1Triggered, Mushroom2Triggered;
  std::string TriggerName;
  Vantor::AnimationReference MushroomFallAnimation;
  Vantor::AnimationReference MushroomDelayFallAnimation;
  int _newMushroomId = 0;  ///< run-time: 1 or 2, the mushroom being eaten

  void TopTop();
  void PlateFall();
  void SnailPick();
  void SnailDrop();
  void EatMushroom(int index);
  void ShowNewMushroom();
  void HideAllMushrooms();
  void MushroomTrigger();

 private:
  void PlayOwn(const Vantor::AnimationReference& ref);
};

}  // namespace fh
