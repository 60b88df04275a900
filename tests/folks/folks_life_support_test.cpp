// The folk records: the drain by wall-clock time (forward by minutes and days, and backwards), the
// bounds, adding, and the one live system.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/folks/folks_fixture.h"

namespace fh::test {
namespace {

using namespace std::chrono_literals;
using Folks = FolksFixture;

TEST_F(Folks, AFolkReadForTheFirstTimeIsAtMinUnlessItNeverDrains) {
  LoadFolks();
  // The scene's feeder zeroed Pip; Rock's scene values stand, since nothing drains it.
  EXPECT_FLOAT_EQ(folks().GetHealth(&pip()), 0.05f);
  EXPECT_FLOAT_EQ(folks().GetMood(&pip()), 0.05f);
  Char& rock = *folks().GetChar("Rock");
  EXPECT_EQ(rock.LastModifiedTime, EarliestFolkTime());
  EXPECT_FLOAT_EQ(folks().GetHealth(&rock), 1.5f);
  clock->Advance(24h * 400);
  EXPECT_FLOAT_EQ(folks().GetMood(&rock), 1.5f);
  EXPECT_EQ(folks().GetChar("pip"), nullptr);  // names are case-sensitive
  EXPECT_FLOAT_EQ(folks().GetHealth(folks().GetChar("Nobody")), 0.05f);
}

TEST_F(Folks, ValuesDrainWithTheWallClockAndAClockSetBackRaisesNothing) {
  LoadFolks();
  // Pip drains health at coefficient 1 (0.06 a minute) and mood at 0.5.
  struct Case {
    const char* what;
    std::chrono::system_clock::duration move;
    float health, mood;
  } cases[] = {
      {"a minute", 60s, 1.94f, 0.97f},
      {"an hour", 1h, 0.05f, 0.05f},
      {"32.5 minutes: health just reaches Min", 1950s, 0.05f, 0.05f},
      {"ten minutes", 600s, 1.4f, 0.7f},
      {"a day", 24h, 0.05f, 0.05f},
      {"an hour back", -1h, 2.0f, 1.0f},
      {"ten years back", -24h * 3650, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetValues(pip(), 2, 1);
    clock->Advance(c.move);
    const float h = folks().GetHealth(&pip()), m = folks().GetMood(&pip());
    EXPECT_TRUE(std::isfinite(h) && std::isfinite(m));
    EXPECT_NEAR(h, c.health, 1e-4f);
    EXPECT_NEAR(m, c.mood, 1e-4f);
  }
  // After the clock went back, the drain counts from the new reading: one minute drains one minute.
  SetValues(pip(), 2, 1);
  clock->Advance(-2h);
  folks().GetHealth(&pip());
  clock->Advance(60s);
  EXPECT_NEAR(folks().GetHealth(&pip()), 1.94f, 1e-4f);
}

TEST_F(Folks, AddingDrainsFirstAndStaysInsideTheBounds) {
  LoadFolks();
  struct Case {
    float start, amount, want;
  } cases[] = {
      {1.95f, 0.2f, 2.0f}, {1.0f, -5, 0.05f}, {1.0f, 1e30f, 2.0f}, {1.0f, -1e30f, 0.05f}, {1.0f, 0, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    SetValues(pip(), c.start, c.start);
    folks().AddHealth(&pip(), c.amount);
    folks().AddMood(&pip(), c.amount);
    EXPECT_FLOAT_EQ(pip().Health, c.want);
    EXPECT_FLOAT_EQ(pip().Mood, c.want);
  }
  // At Min after a long pause: first the drain, then the amount.
  SetValues(pip(), 0.05f, 0.05f);
  clock->Advance(24h * 3);
  folks().AddHealth(&pip(), 0.2f);
  EXPECT_FLOAT_EQ(pip().Health, 0.25f);
  folks().AddHealth(nullptr, 1);  // a null folk does nothing
  folks().AddMood(nullptr, 1);
}

TEST_F(Folks, ASecondSystemInALaterSceneRemovesItselfAndTheFirstRecordsServe) {
  LoadFolks();
  FolksLifeSupportSystem* first = &folks();
  SetValues(pip(), 1.2f, 1.2f);
  LoadSceneText(R"({"objects": [{"name": "MoreFolks", "components": [{"type": "FolksLifeSupportSystem",
    "Folks": [{"name": "Other", "Health": 1}]}]}]})");
  h.Step(2);
  EXPECT_TRUE(
      h.LogContains("FolksLifeSupportSystem is a singleton and already exist, new copy will be destroyed"));
  EXPECT_EQ(FolksLifeSupportSystem::Instance(), first);
  EXPECT_EQ(GameObject::Find("MoreFolks"), nullptr);
  EXPECT_EQ(folks().GetChar("Other"), nullptr);
  EXPECT_FLOAT_EQ(folks().GetHealth(&pip()), 1.2f);
}

}  // namespace
}  // namespace fh::test
