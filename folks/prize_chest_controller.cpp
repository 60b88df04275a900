/*
 * Chooses one prize for the scene and takes the chest from its appearance to the prize being worn
 * by the folk. Start links the chest to the feeder, marks prizes won earlier and picks the current
 * one. Activate brings the chest on, a touch on the activator opens it, PlayJoyReaction awards the
 * prize and a delayed call shows the carousel. `_opened` and `_achieved` keep the opening and the
 * award from happening twice. Won names go into the menu's list, where Start looks them up.
 */
#include "folks/prize_chest_controller.h"

#include <algorithm>

#include "character/character.h"
#include "folks/folk_feeder.h"
#include "framework/settings/reduced_motion.h"
#include "menu/menu_controller.h"
#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

FH_DEFINE_TYPE(Prize)
void Prize::Reflect(TypeBuilder<Prize>& t) {
  t.field("PrizeName", &Prize::PrizeName)
      .field("TargetSprites", &Prize::TargetSprites)
      .field("PrizeSprite", &Prize::PrizeSprite)
      .field("PrizeInChestSprite", &Prize::PrizeInChestSprite)
      .field("Achieved", &Prize::Achieved)
      .field("PrizeAnimation", &Prize::PrizeAnimation);
}

void Prize::Check() {
  // Done for unwon prizes too, since the chest shows this picture before the award.
  if (!PrizeInChestSprite) PrizeInChestSprite = PrizeSprite;
  if (!Achieved || !PrizeSprite) return;
  for (const Ref<SpriteRenderer>& s : TargetSprites) {
    if (s) s->sprite = PrizeSprite;
  }
}

FH_DEFINE_TYPE(PrizeChestController)
void PrizeChestController::Reflect(TypeBuilder<PrizeChestController>& t) {
  t.field("CharFeeder", &PrizeChestController::CharFeeder)
      .field("_animator", &PrizeChestController::_animator)
      .field("_sprite", &PrizeChestController::_sprite)
      .field("Prizes", &PrizeChestController::Prizes)
      .field("_activator", &PrizeChestController::_activator)
      .field("ProgressBar", &PrizeChestController::ProgressBar)
      .field("Carousele", &PrizeChestController::Carousele)
      .op("Activate", &PrizeChestController::Activate)
      .op("PlayJoyReaction", &PrizeChestController::PlayJoyReaction)
      .op("ShowCarousele", &PrizeChestController::ShowCarousele);
}

PrizeChestController::PrizeChestController() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) { OnTouchStart(g); });
}

// Returns null for an index outside the list, which covers an empty `Prizes`; callers test for it.
Prize* PrizeChestController::currentPrize() {
  if (CurrentPrize < 0 || size_t(CurrentPrize) >= Prizes.size()) return nullptr;
  return &Prizes[size_t(CurrentPrize)];
}

void PrizeChestController::Start() {
  if (!CharFeeder) return;
  CharFeeder->Chest = this;
  const std::vector<std::string>& won = Vantor::MenuController::AchievedItems();
  UnachievedPrizes.clear();
  for (size_t i = 0; i < Prizes.size(); ++i) {
    Prize& p = Prizes[i];
    // Wins are matched by name, so prizes sharing a name count as won together. An `Achieved` set
    // in scene data is never taken back here.
    if (std::find(won.begin(), won.end(), p.PrizeName) != won.end()) p.Achieved = true;
    p.Check();
    if (!p.Achieved) UnachievedPrizes.push_back(int(i));
  }
  if (!UnachievedPrizes.empty()) {
    // The list holds indexes into `Prizes`: with four prizes and 1 and 2 won it is {0, 3}, so
    // drawing position 1 selects prize 3.
    CurrentPrize = UnachievedPrizes[size_t(Random::Range(0, int(UnachievedPrizes.size())))];
  } else if (!Prizes.empty()) {
    // With everything won, an old prize is given again rather than leaving the chest empty.
    CurrentPrize = Random::Range(0, int(Prizes.size()));
  }
  // Must come after the loop, where Check has filled in a missing in-chest picture.
  if (_sprite && currentPrize()) _sprite->sprite = currentPrize()->PrizeInChestSprite;
}

void PrizeChestController::Activate() {
  if (_animator) _animator->SetTrigger("chest on");
}

void PrizeChestController::OnTouchStart(const Gesture& g) {
  // Once open, a touch anywhere gives a flash, which reduced motion suppresses; the activator no
  // longer matters.
  if (_opened) {
    if (_animator && !Vantor::ReducedMotion::Enabled()) _animator->SetTrigger("flash");
    return;
  }
  if (!_activator || !g.picked.Is(&_activator->gameObject())) return;
  // Marks the prize without showing it; the folk's sprites change when PlayJoyReaction calls
  // Check.
  if (Prize* p = currentPrize()) p->Achieved = true;
  if (_animator) {
    _animator->SetTrigger("open");
    // Clears a "chest on" still pending, so it can't fire after the opening.
    _animator->ResetTrigger("chest on");
  }
  if (ProgressBar) ProgressBar->SetActive(false);
  _opened = true;
}

void PrizeChestController::PlayJoyReaction() {
  // A repeated call would record the name again and schedule the carousel twice.
  if (_achieved) return;
  _achieved = true;
  if (!CharFeeder) return;
  if (Prize* p = currentPrize()) {
    p->Check();
    Vantor::MenuController::AchievedItems().push_back(p->PrizeName);
    if (Character* c = CharFeeder->GetComponent<Character>()) c->PlayAnimation(p->PrizeAnimation);
  }
  if (_animator) _animator->gameObject().SetActive(false);
  // The method is named by a string, so renaming ShowCarousele means changing this too.
  Invoke("ShowCarousele", 4.5f);
}

void PrizeChestController::ShowCarousele() {
  if (Carousele) Carousele->SetActive(true);
}

FH_DEFINE_TYPE(SingleAnimationPlayer)
void SingleAnimationPlayer::Reflect(TypeBuilder<SingleAnimationPlayer>& t) {
  t.field("animator", &SingleAnimationPlayer::animator)
      .field("animation", &SingleAnimationPlayer::animation)
      .op("PlayConfiguredAnimation", &SingleAnimationPlayer::PlayConfiguredAnimation);
}

void SingleAnimationPlayer::PlayConfiguredAnimation() {
  if (animator) Vantor::AnimationReference::Play(*animator, animation);
}

}  // namespace fh
