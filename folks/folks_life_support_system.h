// FolksLifeSupportSystem: the one owner of the folk records. Each folk has a health and a mood that
// drain steadily with real (wall-clock, UTC) time and are raised again by feeding.
//
//   {"name": "Folks", "components": [{"type": "FolksLifeSupportSystem",
//     "Folks": [{"name": "Pip", "Health": 1, "Mood": 1, "HealthDropCoefficient": 1,
//                "MoodDropCoefficient": 0.5}]}]}
//
//   FolksLifeSupportSystem* folks = FolksLifeSupportSystem::Instance();
//   Char* pip = folks->GetChar("Pip");          // exact, case-sensitive; nullptr if none
//   folks->AddHealth(pip, 0.2f);                // drain first, then add, then clamp
//   float h = folks->GetHealth(pip);            // drain, then read; Min for a null folk
//
// Drain (applied lazily, whenever a value is read or changed through the system): with t the
// seconds of UTC time since the record's `LastModifiedTime`, each value loses
// `DropThreshhold` × t × its drop coefficient, is clamped into [`Min`, `Max`], and the time stamp
// becomes now. Time comes from fh::Clock (its coarse reading: a few milliseconds are nothing
// against a drain of 0.001 per second), so a paused app, the background and scenes without folks
// count in full, and tests move the clock by hours or days. With the defaults a coefficient of 1
// drains 0.06 per minute, from Max to Min in 32.5 minutes; a coefficient of 0 never drains.
//
// A record never updated holds the earliest date-time (year 1, January 1, midnight UTC), so its
// first drain takes every value with a positive coefficient straight to `Min`.
//
// When the clock has been set back since the last drain (t < 0), the values stay as they are and
// only the time stamp moves to the new now: a clock set back never raises a value. Values that are
// not finite (never from scene data, but a broken coefficient could make one) become `Min`.
//
// One instance lives for the whole run: the first system created becomes `Instance()` and survives
// scene loads; a later one (a scene holding the system again) logs the warning "FolksLifeSupportSystem
// is a singleton and already exist, new copy will be destroyed" and destroys its object, so the
// first records serve until the app ends. Nothing is stored; every start begins from scene data.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "folks/food.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

/// Wall-clock moments of the records, in microseconds so that year 1 is representable.
using FolkTime = std::chrono::sys_time<std::chrono::microseconds>;

/// The earliest representable moment: 0001-01-01 00:00:00 UTC.
FolkTime EarliestFolkTime();

/// One folk's record.
struct Char {
  FH_RECORD(Char)
  std::string name;
  float Health = 0;
  float Mood = 0;
  /// Drain per second, in units of the system's DropThreshhold.
  float HealthDropCoefficient = 0;
  float MoodDropCoefficient = 0;
  /// When the drain was last applied (UTC).
  FolkTime LastModifiedTime = EarliestFolkTime();
};

class FolksLifeSupportSystem : public Component {
  FH_COMPONENT(FolksLifeSupportSystem, Component)
 public:
  std::vector<Char> Folks;
  /// Drain per second per unit of a drop coefficient.
  float DropThreshhold = 0.001f;
  float Max = 2;
  float Min = 0.05f;

  /// The live instance; nullptr when none has been created (or it was destroyed).
  static FolksLifeSupportSystem* Instance() { return instance_.get(); }

  /// The first record named `name`; nullptr if none. The pointer stays valid while `Folks` is not
  /// resized.
  Char* GetChar(std::string_view name);
  void AddHealth(Char* folk, float HealthAmount);
  void AddMood(Char* folk, float MoodAmount);
  float GetHealth(Char* folk);
  float GetMood(Char* folk);
  /// The drain step; health bars run it directly before they read a value.
  void InGameStatUpdate(Char* folk);

  void Awake() override;

 private:
  float Clamp(float v) const;
  static inline Ref<FolksLifeSupportSystem> instance_;
};

}  // namespace fh
