/*
 * Keeps the folk records and works out their decay only when somebody asks. Adding and reading
 * through the system both pass through InGameStatUpdate(), which charges the time since the
 * record's stamp and then renews the stamp. Code that reads a Char field directly gets the value
 * as of the last drain. Awake() decides which instance serves as the shared one.
 */
#include "folks/folks_life_support_system.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"

namespace fh {

FolkTime EarliestFolkTime() {
  using namespace std::chrono;
  return FolkTime(sys_days(year(1) / January / 1));
}

FH_DEFINE_TYPE(Food)
void Food::Reflect(TypeBuilder<Food>& t) {
  t.field("Name", &Food::Name)
      .field("Influence", &Food::Influence)
      .field("Amount", &Food::Amount)
      .field("WishSprite", &Food::WishSprite)
      .field("Reaction", &Food::Reaction);
}

FH_DEFINE_TYPE(Char)
void Char::Reflect(TypeBuilder<Char>& t) {
  t.field("name", &Char::name)
      .field("Health", &Char::Health)
      .field("Mood", &Char::Mood)
      .field("HealthDropCoefficient", &Char::HealthDropCoefficient)
      .field("MoodDropCoefficient", &Char::MoodDropCoefficient);
}

FH_DEFINE_TYPE(FolksLifeSupportSystem)
void FolksLifeSupportSystem::Reflect(TypeBuilder<FolksLifeSupportSystem>& t) {
  t.field("Folks", &FolksLifeSupportSystem::Folks)
      .field("DropThreshhold", &FolksLifeSupportSystem::DropThreshhold)
      .field("Max", &FolksLifeSupportSystem::Max)
      .field("Min", &FolksLifeSupportSystem::Min);
}

void FolksLifeSupportSystem::Awake() {
  // An empty reference lets the next system take over. The early return below keeps a duplicate
  // from replacing the live instance before its object is gone.
  if (instance_ && instance_.get() != this) {
    Log::Warning("FolksLifeSupportSystem is a singleton and already exist, new copy will be destroyed");
    Destroy(&gameObject());
    return;
  }
  instance_ = this;
  DontDestroyOnLoad(&gameObject());
}

Char* FolksLifeSupportSystem::GetChar(std::string_view name) {
  for (Char& c : Folks) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

float FolksLifeSupportSystem::Clamp(float v) const {
  // A NaN fails both comparisons and would slip through without the finite test. Positive infinity
  // also ends at Min, not Max.
  if (!std::isfinite(v) || v < Min) v = Min;
  if (v > Max) v = Max;
  return v;
}

void FolksLifeSupportSystem::InGameStatUpdate(Char* folk) {
  if (!folk) return;
  const FolkTime now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::UtcTimeCoarse());
  const float t = float(std::chrono::duration<double>(now - folk->LastModifiedTime).count());
  // NOTE: a clock set back (t < 0) must not feed the folk; only the stamp follows the clock.
  if (t > 0) {
    // After 10 minutes t is 600, so with the default 0.001 and a coefficient of 0.5 the value
    // loses 0.3.
    folk->Health -= DropThreshhold * t * folk->HealthDropCoefficient;
    folk->Mood -= DropThreshhold * t * folk->MoodDropCoefficient;
  }
  // Clamping runs even when no time has passed, which lifts a value written directly as 0 to Min.
  folk->Health = Clamp(folk->Health);
  folk->Mood = Clamp(folk->Mood);
  // Both values share this stamp, so they must be drained together. Leaving it unchanged would
  // charge the same seconds again at the next call.
  folk->LastModifiedTime = now;
}

void FolksLifeSupportSystem::AddHealth(Char* folk, float HealthAmount) {
  if (!folk) return;
  // The order matters at the limits. At Max 2 with 0.5 of drain due, adding 0.2 gives 1.5 and then
  // 1.7; adding first would lose the food to the clamp and end at 1.5.
  InGameStatUpdate(folk);
  folk->Health = Clamp(folk->Health + HealthAmount);
}

void FolksLifeSupportSystem::AddMood(Char* folk, float MoodAmount) {
  if (!folk) return;
  InGameStatUpdate(folk);
  folk->Mood = Clamp(folk->Mood + MoodAmount);
}

float FolksLifeSupportSystem::GetHealth(Char* folk) {
  if (!folk) return Min;
  InGameStatUpdate(folk);
  return folk->Health;
}

float FolksLifeSupportSystem::GetMood(Char* folk) {
  if (!folk) return Min;
  InGameStatUpdate(folk);
  return folk->Mood;
}

}  // namespace fh
