// PrizeChestController: the reward of a full folk. A chest with a prize inside comes into view
// when the feeder finds the folk full (Activate: trigger "chest on"); a touch on the chest's
// `_activator` opens it (trigger "open"); the opening animation calls PlayJoyReaction(), which puts
// the prize on the folk, has the folk play the prize's animation, hides the chest and, 4.5 s later,
// activates `Carousele` (the next-scene wheel). After opening, every touch anywhere makes the chest
// flash (trigger "flash").
//
// The prizes won are kept for the run in MenuController::AchievedItems(); a chest offers a prize not
// won yet, picked at random, or any prize once all are won. Without `CharFeeder` the chest is inert.
#pragma once

#include <vector>

#include "folks/prize.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class BoxCollider;
class FolkFeeder;
class SpriteRenderer;

class PrizeChestController : public Component {
  FH_COMPONENT(PrizeChestController, Component)
 public:
  Ref<FolkFeeder> CharFeeder;
  Ref<AnimatorComponent> _animator;
  Ref<SpriteRenderer> _sprite;
  std::vector<Prize> Prizes;
  /// Indexes into Prizes of the ones not won yet (filled at start).
  std::vector<int> UnachievedPrizes;
  /// Index into Prizes; -1 before start.
  int CurrentPrize = -1;
  Ref<BoxCollider> _activator;
  Ref<GameObject> ProgressBar;
  Ref<GameObject> Carousele;
  bool _opened = false;
  bool _achieved = false;

  void Activate();
  void PlayJoyReaction();
  void ShowCarousele();
  /// The prize on offer, or nullptr.
  Prize* currentPrize();

  PrizeChestController();
  void Start() override;

 private:
  void OnTouchStart(const Gesture& g);
  GestureSubscriptions touches_{*this};
};

/// SingleAnimationPlayer: plays one configured animation when its bound operation is called.
class SingleAnimationPlayer : public Component {
  FH_COMPONENT(SingleAnimationPlayer, Component)
 public:
  Ref<AnimatorComponent> animator;
  Vantor::AnimationReference animation;

  void PlayConfiguredAnimation();
};

}  // namespace fh
