/*
 * Turns a food choice into a change of the folk's record and then into a response. FeedByName()
 * resolves a name to an index for Feed(), which adds through the shared FolksLifeSupportSystem,
 * rereads the changed value and either answers a wish or activates the chest. The wish belongs to
 * the emotion controller, and the chest reference is filled in by the chest's own Start().
 */
#include "folks/folk_feeder.h"

#include "character/character.h"
#include "folks/folk_emotion_controller.h"
#include "folks/folks_life_support_system.h"
#include "folks/prize_chest_controller.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(FolkFeeder)
void FolkFeeder::Reflect(TypeBuilder<FolkFeeder>& t) {
  t.field("FolkName", &FolkFeeder::FolkName)
      .field("Foods", &FolkFeeder::Foods)
      .field("EmoController", &FolkFeeder::EmoController)
      .field("NullifyStatsOnSceneStart", &FolkFeeder::NullifyStatsOnSceneStart)
      .op("Feed", &FolkFeeder::Feed)
      .op("FeedByName", &FolkFeeder::FeedByName)
      .op("DOMagicHealthInAnimation", &FolkFeeder::DOMagicHealthInAnimation)
      .op("DOMagicMoodInAnimation", &FolkFeeder::DOMagicMoodInAnimation)
      .op("KillHealthMagic", &FolkFeeder::KillHealthMagic)
      .op("KillMoodMagic", &FolkFeeder::KillMoodMagic);
}

Char* FolkFeeder::Folk() {
  FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
  Char* folk = folks && !FolkName.empty() ? folks->GetChar(FolkName) : nullptr;
  // The flag silences only the message. The lookup runs again on each call, so a record that turns
  // up later is still found.
  if (!folk && !FolkName.empty() && !missingFolkLogged_) {
    missingFolkLogged_ = true;
    Log::Error("FolkFeeder on '" + gameObject().name() + "': no folk named '" + FolkName +
               (folks ? "' in the folk records" : "' (no folk records in the scene)"));
  }
  return folk;
}

void FolkFeeder::Start() {
  if (!NullifyStatsOnSceneStart || FolkName.empty()) return;
  if (Char* folk = Folk()) {
    // These writes bypass the system's clamp and leave the time stamp alone.
    folk->Health = 0;
    folk->Mood = 0;
  }
}

void FolkFeeder::FeedByName(std::string name) {
  for (size_t i = 0; i < Foods.size(); ++i) {
    // The first match wins, so a second food with the same name can be fed only by index.
    if (Foods[i].Name == name) return Feed(int(i));
  }
  Log::Warning("BAD FOOD NAME");
}

void FolkFeeder::Feed(int index) {
  if (index < 0 || size_t(index) >= Foods.size() || FolkName.empty()) return;
  const Food& food = Foods[size_t(index)];
  FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
  Char* folk = Folk();
  if (!folks || !folk) return;
  const bool health = food.Influence == FoodType::Health;
  if (health) {
    folks->AddHealth(folk, food.Amount);
  } else {
    folks->AddMood(folk, food.Amount);
  }
  const float value = health ? folk->Health : folk->Mood;
  FolkEmotionController* emo = EmoController.get();
  // With Max 2 the border is 1.9: health 1.6 plus 0.2 gives 1.8 and may answer a wish, while 1.75
  // plus 0.2 gives 1.95 and goes to the chest. The value compared is the one after drain and
  // clamp.
  if (value < folks->Max - 0.1f || !emo) {
    const FoodType type = health ? FoodType::Health : FoodType::Mood;
    const Wish* wish = emo ? emo->GetCurrentWish(type) : nullptr;
    if (wish && wish->Name == food.Name) {
      if (Character* c = GetComponent<Character>()) c->PlayDeferredReaction(food.Reaction);
      emo->ClearCurrentWish(type);
    }
  } else if (Chest) {
    Chest->Activate();
  }
}

void FolkFeeder::DOMagicHealthInAnimation() {
  if (EmoController) EmoController->DoMagic(EmoController->HealtBarMagic);
  // Drops the stop still pending from an earlier call. With calls at 0 s and 2 s the magic ends at
  // 5 s; otherwise the first timer would cut it off at 3 s.
  CancelInvoke("KillHealthMagic");
  Invoke("KillHealthMagic", 3);
}

void FolkFeeder::DOMagicMoodInAnimation() {
  if (EmoController) EmoController->DoMagic(EmoController->MoodBarMagic);
  CancelInvoke("KillMoodMagic");
  Invoke("KillMoodMagic", 3);
}

void FolkFeeder::KillHealthMagic() {
  if (EmoController) EmoController->KillMagic(EmoController->HealtBarMagic);
}

void FolkFeeder::KillMoodMagic() {
  if (EmoController) EmoController->KillMagic(EmoController->MoodBarMagic);
}

}  // namespace fh
