/*
 * Plays fixed Animator states for touches and splash ops, all through PlayFromStart, with screams
 * on layer 1 and splashes on layer 2.
 */
#include "scenes/kitchen_fish.h"

#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(FishBase)
void FishBase::Reflect(TypeBuilder<FishBase>& t) {
  t.field("Troll", &FishBase::Troll)
      .op("FishSplash1", &FishBase::FishSplash1)
      .op("FishSplash2", &FishBase::FishSplash2);
}
FH_DEFINE_TYPE(FishTapScream)
void FishTapScream::Reflect(TypeBuilder<FishTapScream>& t) { t.field("Parent", &FishTapScream::Parent); }
FH_DEFINE_TYPE(FishPartTapScream)
void FishPartTapScream::Reflect(TypeBuilder<FishPartTapScream>& t) {
  t.field("Bonne", &FishPartTapScream::Bonne);
}

namespace {
void PlayFromStart(GameObject* holder, const char* state, int layer) {
  if (!holder) return;
  // The final 0 restarts a state that is already playing, so each quick tap is answered afresh.
  if (auto* a = holder->GetComponentInChildren<AnimatorComponent>()) a->Play(state, layer, 0);
}
}  // namespace

void FishBase::Scream(GameObject* holder) { PlayFromStart(holder, "fish1_scream", 1); }
void FishBase::FishSplash1() { PlayFromStart(Troll.get(), "troll_splash1", 2); }
void FishBase::FishSplash2() { PlayFromStart(Troll.get(), "troll_splash2", 2); }

void FishTapScream::Awake() {
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) { Scream(Parent.get()); });
}

void FishPartTapScream::Awake() {
  // Listens to every touch start because the object to match is Bonne, not this one; the scream
  // still plays on this object.
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) {
    if (g.picked.Is(Bonne.get())) Scream(&gameObject());
  });
}

}  // namespace fh
