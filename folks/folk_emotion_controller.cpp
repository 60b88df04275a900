/*
 * Compares the folk's stored health and mood with their limits and turns the result into idle
 * weights, one remembered wish per value and the bubble's picture. Start comes first: it finds the
 * character and feeder and sorts the feeder's foods into the two lists that wishes are drawn from.
 * Wishes persist between checks, so the picture doesn't jump about; `clear` tells the next check
 * to drop them and draw again. While the photo flag is set, Check returns at once and the bubble
 * stays under the booth's control.
 */
#include "folks/folk_emotion_controller.h"

#include <algorithm>

#include "character/character.h"
#include "folks/folk_feeder.h"
#include "folks/folks_life_support_system.h"
#include "platform/anim/animator_component.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

FH_DEFINE_TYPE(FolkEmotionController)
void FolkEmotionController::Reflect(TypeBuilder<FolkEmotionController>& t) {
  t.field("HealthEmotionLimit", &FolkEmotionController::HealthEmotionLimit)
      .field("MoodEmotionLimit", &FolkEmotionController::MoodEmotionLimit)
      .field("HungryTriggerName", &FolkEmotionController::HungryTriggerName)
      .field("SadTriggerName", &FolkEmotionController::SadTriggerName)
      .field("HealthFull", &FolkEmotionController::HealthFull)
      .field("MoodFull", &FolkEmotionController::MoodFull)
      .field("Cloud", &FolkEmotionController::Cloud)
      .field("CloudWish", &FolkEmotionController::CloudWish)
      .field("HealtBarMagic", &FolkEmotionController::HealtBarMagic)
      .field("MoodBarMagic", &FolkEmotionController::MoodBarMagic)
      .op("Check", &FolkEmotionController::Check)
      .op("HideBubble", &FolkEmotionController::HideBubble)
      .op("PhotoOn", &FolkEmotionController::PhotoOn)
      .op("PhotoOff", &FolkEmotionController::PhotoOff)
      .op("DoMagic", &FolkEmotionController::DoMagicOf)
      .op("KillMagic", &FolkEmotionController::KillMagicOf)
      .op("GetCurrentWish", &FolkEmotionController::ShowCurrentWish)
      .op("ClearCurrentWish", &FolkEmotionController::ClearCurrentWishOf);
}

void FolkEmotionController::Start() {
  _currentFoodWish.reset();
  _currentMoodWish.reset();
  _healthWishes.clear();
  _moodWishes.clear();
  _char = Character::Instance();
  if (!_char) {
    Destroy(&gameObject());
    return;
  }
  Feeder = _char->GetComponent<FolkFeeder>();
  if (!Feeder) {
    Destroy(&gameObject());
    return;
  }
  for (const Food& f : Feeder->Foods) {
    // These are copies, so foods added to the feeder after Start are not wished for until Start
    // runs again.
    Wish w{f.Name, f.Reaction, f.WishSprite};
    (f.Influence == FoodType::Health ? _healthWishes : _moodWishes).push_back(std::move(w));
  }
  // Runs last because it needs the character, the feeder and both wish lists in place.
  Check();
}

// Handles one value for Check, which calls it once for health and once for mood. A value equal to
// the limit counts as satisfied. An empty wish list also takes the satisfied branch, so a low
// value with no food to raise it gets weight 0 and no wish.
void FolkEmotionController::CheckEmotion(float value, float limit, const std::vector<Wish>& wishes,
                                         const std::string& trigger, std::optional<Wish>& wish,
                                         float minValue) {
  if (value < limit && !wishes.empty()) {
    // NOTE: a zeroed record (scene start, before its first drain) counts as Min, so the weight
    // stays finite.
    _char->SetTriggerChance(trigger, 0.3f / std::max(value, minValue));
    // A wish already held is kept; a new one is drawn just when there is none. The index relies on
    // Range leaving out its upper bound.
    if (!wish) wish = wishes[size_t(Random::Range(0, int(wishes.size())))];
    clear = false;
  } else {
    _char->SetTriggerChance(trigger, 0);
    wish.reset();
    // Withdraws a trigger that may still be waiting in the animator, so the idle doesn't play
    // after the value has recovered.
    if (AnimatorComponent* a = _char->Animator()) a->ResetTrigger(trigger);
  }
}

void FolkEmotionController::Check() {
  if (_photoGame || !Feeder || Feeder->FolkName.empty() || !_char) return;
  // Both wishes go before either value is looked at, so a fresh draw is made for whichever value
  // is still low.
  if (clear) {
    _currentFoodWish.reset();
    _currentMoodWish.reset();
  } else if (_currentFoodWish && _currentMoodWish) {
    return;
  }
  FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
  Char* folk = Feeder->Folk();
  if (!folks || !folk) return;
  const float h = folk->Health, m = folk->Mood;
  CheckEmotion(h, HealthEmotionLimit, _healthWishes, HungryTriggerName, _currentFoodWish, folks->Min);
  CheckEmotion(m, MoodEmotionLimit, _moodWishes, SadTriggerName, _currentMoodWish, folks->Min);
  // Has to follow both calls above: rescaling between them would mix one new weight with one stale
  // one.
  _char->RecalculateTriggersChance();

  bool show = false;
  if ((_currentFoodWish || _currentMoodWish) && Cloud && CloudWish) {
    // With both wishes held, health 0.4 and mood 0.6 show the food wish, while 0.6 and 0.4 show
    // the mood wish. If health is the lower but has no wish, the mood wish is used.
    if (h <= m && _currentFoodWish) {
      CloudWish->sprite = _currentFoodWish->WishSprite;
    } else if (_currentMoodWish) {
      CloudWish->sprite = _currentMoodWish->WishSprite;
    }
    show = true;
  }
  ShowBubble(show);
}

// The cloud is switched through its animator's bool, the picture directly through its renderer.
// Each part is optional and works without the other.
void FolkEmotionController::ShowBubble(bool show) {
  if (Cloud) {
    if (AnimatorComponent* a = Cloud->GetComponent<AnimatorComponent>()) a->SetBool("enabled", show);
  }
  if (CloudWish) CloudWish->setEnabled(show);
}

// The wishes themselves survive until the next Check, so GetCurrentWish still returns them after
// the bubble is hidden.
void FolkEmotionController::HideBubble() {
  ShowBubble(false);
  clear = true;
}

void FolkEmotionController::PhotoOn() {
  // Set before the character lookup, so checks are suspended even if no character is found.
  _photoGame = true;
  // Covers a call that arrives before Start has filled in the character.
  if (!_char) _char = Character::Instance();
  if (!_char) return;
  HideBubble();
  _char->SetTriggerChance(HungryTriggerName, 0);
  _char->SetTriggerChance(SadTriggerName, 0);
}

void FolkEmotionController::PhotoOff() {
  // The flag must drop before Check, which would otherwise return without doing anything.
  _photoGame = false;
  Check();
}

void FolkEmotionController::DoMagic(const std::vector<Ref<ParticleSystem>>& systems) {
  for (const Ref<ParticleSystem>& s : systems) {
    if (!s) continue;
    // Emission is switched on even for a system that is already playing, because KillMagic turns
    // off emission without stopping playback.
    s->SetEmission(true);
    if (!s->isPlaying()) s->Play();
  }
}

void FolkEmotionController::KillMagic(const std::vector<Ref<ParticleSystem>>& systems) {
  for (const Ref<ParticleSystem>& s : systems) {
    if (s) s->SetEmission(false);
  }
  Log::Dev("!");
}

// The pointer leads into the stored optional, so don't keep it past a Check or ClearCurrentWish,
// which may empty it.
const Wish* FolkEmotionController::GetCurrentWish(FoodType type) const {
  const std::optional<Wish>& w = type == FoodType::Mood ? _currentMoodWish : _currentFoodWish;
  return w ? &*w : nullptr;
}

void FolkEmotionController::ClearCurrentWish(FoodType type) {
  (type == FoodType::Mood ? _currentMoodWish : _currentFoodWish).reset();
}

// The match is case-sensitive. `op` serves just the error line; the empty result makes the calling
// op do nothing.
std::optional<FoodType> FolkEmotionController::KindOf(const std::string& kind, const char* op) const {
  if (kind == "Health") return FoodType::Health;
  if (kind == "Mood") return FoodType::Mood;
  Log::Errorf("FolkEmotionController on '{}': {}(\"{}\"): the kind is \"Health\" or \"Mood\"",
              gameObject().name(), op, kind);
  return std::nullopt;
}

void FolkEmotionController::DoMagicOf(const std::string& kind) {
  if (auto k = KindOf(kind, "DoMagic")) DoMagic(*k == FoodType::Health ? HealtBarMagic : MoodBarMagic);
}

void FolkEmotionController::KillMagicOf(const std::string& kind) {
  if (auto k = KindOf(kind, "KillMagic")) KillMagic(*k == FoodType::Health ? HealtBarMagic : MoodBarMagic);
}

// Draws no wish of its own: if none of that kind is held, the bubble stays as it is.
void FolkEmotionController::ShowCurrentWish(const std::string& kind) {
  auto k = KindOf(kind, "GetCurrentWish");
  const Wish* wish = k ? GetCurrentWish(*k) : nullptr;
  if (!wish || _photoGame || !Cloud || !CloudWish) return;
  CloudWish->sprite = wish->WishSprite;
  ShowBubble(true);
}

void FolkEmotionController::ClearCurrentWishOf(const std::string& kind) {
  if (auto k = KindOf(kind, "ClearCurrentWish")) ClearCurrentWish(*k);
}

}  // namespace fh
