#include "platform/core/run_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// One run leaves behind every kind of state it can; the next run sees none of it, and what the
// first stored is on disk.
TEST(RunContext, ARunsStateGoesWithItsEngineAndTheNextStartsClean) {
  test::TempDir first, second;
  {
    Engine engine;
    Paths::SetPersistentDataPath(first.path());
    Resources::AddRoot(first.path());
    Application::Quit();
    Application::SetSystemLanguage("Klingon");
    Application::SetScreen(10, 20, 30);
    Application::OpenURL("https://example.org/");
    Prefs::SetInt("left", 7);  // not saved by hand: the run's end saves it
  }
  EXPECT_TRUE(Files::Exists(first.path() / "prefs.json"));

  Engine engine;
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_NE(Application::systemLanguage(), "Klingon");
  EXPECT_EQ(Application::screenWidth(), 1024);
  EXPECT_TRUE(Application::OpenedUrls().empty());
  EXPECT_TRUE(Resources::Roots().empty());
  EXPECT_NE(Paths::PersistentDataPath(), first.path());
  Paths::SetPersistentDataPath(second.path());
  EXPECT_FALSE(Prefs::HasKey("left")) << "the store of the last run is still open";
  Prefs::Open(first.path() / "prefs.json");
  EXPECT_EQ(Prefs::GetInt("left"), 7);
}

// The app's start and the test harness choose folders before the Engine exists.
TEST(RunContext, StateSetBeforeTheEngineBelongsToItsRun) {
  test::TempDir dir;
  Paths::SetPersistentDataPath(dir.path());
  {
    Engine engine;
    EXPECT_EQ(Paths::PersistentDataPath(), dir.path());
  }
  EXPECT_NE(Paths::PersistentDataPath(), dir.path());
}

std::vector<std::string>& Ended() {
  static std::vector<std::string> ended;
  return ended;
}
struct Late {
  ~Late() { Ended().push_back("late"); }
};
struct First {
  ~First() { Ended().push_back("first"); }
};
struct Second {
  // Reaches for another part while it goes: that one is made, and goes too.
  ~Second() {
    Ended().push_back("second");
    RunContext::Get<Late>();
  }
};

TEST(RunContext, PartsGoNewestFirstWithThoseMadeOnTheWayOut) {
  Ended().clear();
  {
    Engine engine;
    RunContext::Get<First>();
    RunContext::Get<Second>();
    EXPECT_EQ(&RunContext::Get<First>(), &RunContext::Get<First>());
  }
  EXPECT_EQ(Ended(), (std::vector<std::string>{"second", "late", "first"}));
}

}  // namespace
}  // namespace fh
