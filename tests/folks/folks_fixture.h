// FolksFixture: a play fixture whose wall clock stands still until the test moves it, with a small
// folks scene: the records ("Pip", and "Rock" that never drains), a character with a feeder, the
// emotion controller and its bubble, a health bar and the prize chest with the (hidden) wheel.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "folks/folk_emotion_controller.h"
#include "folks/folk_feeder.h"
#include "folks/folks_life_support_system.h"
#include "folks/prize_chest_controller.h"
#include "platform/core/clock.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {

struct FolksSceneDef {
  bool moodFoods = true;           ///< the feeder lists a mood food (the flower)
  std::string feederFolk = "Pip";  ///< the feeder's FolkName
  std::string barFolk = "";        ///< the bar's FolkName (empty: the feeder's)
};

class FolksFixture : public PlayFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Builds the scene and runs its first frame (starts).
  void LoadFolks(const FolksSceneDef& def = {});

  FolksLifeSupportSystem& folks() { return *FolksLifeSupportSystem::Instance(); }
  Char& pip() { return *folks().GetChar("Pip"); }
  FolkFeeder& feeder();
  FolkEmotionController& emotions();
  PrizeChestController& chest();
  /// Puts a folk's values in place, as just drained now.
  void SetValues(Char& folk, float health, float mood);
  /// The weight of an idle row of the character.
  float Weight(const std::string& trigger);

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 12, 24, 12));
};

}  // namespace fh::test
