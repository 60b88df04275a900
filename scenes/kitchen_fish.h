// The fish in the troll's kitchen. A touch start on a fish makes it scream: state "fish1_scream" on
// layer 1, from its start, on the first Animator among the children of `Parent` (Fish1_anim, when
// its own object is touched) or among its own children (Fiash1_anim2, when `Bonne` is touched).
// The fish's animation events call FishSplash1 / FishSplash2, which make the troll splash:
// "troll_splash1" / "troll_splash2" on layer 2, from the start, on the first Animator among the
// children of `Troll`. Missing objects or animators are skipped.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class FishBase : public Component {
  FH_COMPONENT(FishBase, Component)
 public:
  Ref<GameObject> Troll;

  void FishSplash1();
  void FishSplash2();

 protected:
  static void Scream(GameObject* holder);
  GestureSubscriptions touches_{*this};
};

class FishTapScream : public FishBase {
  FH_COMPONENT_NAMED(FishTapScream, FishBase, "Fish1_anim")
 public:
  Ref<GameObject> Parent;

  void Awake() override;
};

class FishPartTapScream : public FishBase {
  FH_COMPONENT_NAMED(FishPartTapScream, FishBase, "Fiash1_anim2")
 public:
  Ref<GameObject> Bonne;

  void Awake() override;
};

}  // namespace fh
