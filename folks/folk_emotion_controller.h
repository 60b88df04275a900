// FolkEmotionController: turns a folk's low values into behaviour.
//
// A hungry folk (health below `HealthEmotionLimit`) plays its `HungryTriggerName` idle more often
// the lower its health: Check() sets that idle's weight on the scene's Character to 0.3 / health
// (6 at the minimum 0.05, about 0.38 at 0.79, 0 from the limit up) and scales the weights to sum
// 1. A sad folk does the same with its mood and `SadTriggerName`. While hungry or sad the folk
// wishes for one food of that kind (picked at random among the feeder's foods of that influence)
// and shows it in the thought bubble: the food wish when health <= mood, else the mood wish.
//
// Check() reads the stored values without a drain step. A value at or below zero (the feeder
// zeroes its folk at scene start, and start order is not fixed) counts as the system's Min, so the
// weight stays finite.
//
// Once both wishes exist nothing changes until one is forgotten: feeding the wished food clears
// it (the feeder), and a value at or above its limit clears it at the next check. HideBubble()
// hides the bubble and makes the next check choose afresh.
//
// Photo hooks (the photo booth calls them): PhotoOn() hides the bubble and silences both idles
// (weights 0, not rescaled) and suspends checks; PhotoOff() resumes and runs Check().
//
// At start it finds the Character and the FolkFeeder on the character's object; without either it
// destroys its own object. A feeder folk name with no record is logged once and checks do nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "folks/food.h"
#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Character;
class FolkFeeder;
class ParticleSystem;
class SpriteRenderer;

class FolkEmotionController : public Component {
  FH_COMPONENT(FolkEmotionController, Component)
 public:
  float HealthEmotionLimit = 0.8f;
  float MoodEmotionLimit = 0.8f;
  Ref<Character> _char;
  std::string HungryTriggerName = "ImHungry";
  std::string SadTriggerName = "ImSad";
  /// The folk's "full" animations. Every controller has them, so a full folk always opens the
  /// chest; only a feeder without a controller goes on playing wished reactions when full.
  Vantor::AnimationReference HealthFull;
  Vantor::AnimationReference MoodFull;
  /// The thought bubble; its animator has the bool "enabled".
  Ref<SpriteRenderer> Cloud;
  /// The food picture inside the bubble.
  Ref<SpriteRenderer> CloudWish;
  std::vector<Ref<ParticleSystem>> HealtBarMagic;
  std::vector<Ref<ParticleSystem>> MoodBarMagic;
  Ref<FolkFeeder> Feeder;
  bool clear = false;
  bool _photoGame = false;

  void Check();
  void HideBubble();
  void PhotoOn();
  void PhotoOff();
  void DoMagic(const std::vector<Ref<ParticleSystem>>& systems);
  void KillMagic(const std::vector<Ref<ParticleSystem>>& systems);
  /// The current wish of that kind, or nullptr.
  const Wish* GetCurrentWish(FoodType type) const;
  void ClearCurrentWish(FoodType type);

  // The bound forms, for scene data, with the kind by name ("Health" or "Mood"; anything else is
  // an error line naming the object): DoMagic / KillMagic switch that bar's sparkles on or off,
  // GetCurrentWish puts the current wish of that kind into the bubble (the folk "says" what it
  // wants when its bar is touched), ClearCurrentWish forgets it.
  void DoMagicOf(const std::string& kind);
  void KillMagicOf(const std::string& kind);
  void ShowCurrentWish(const std::string& kind);
  void ClearCurrentWishOf(const std::string& kind);

  void Start() override;

 private:
  // One emotion's step of Check(); returns after updating `wish`.
  void CheckEmotion(float value, float limit, const std::vector<Wish>& wishes, const std::string& trigger,
                    std::optional<Wish>& wish, float minValue);
  void ShowBubble(bool show);
  std::optional<FoodType> KindOf(const std::string& kind, const char* op) const;

  std::vector<Wish> _healthWishes;
  std::vector<Wish> _moodWishes;
  std::optional<Wish> _currentFoodWish;
  std::optional<Wish> _currentMoodWish;
  bool missingFolkLogged_ = false;
};

}  // namespace fh
