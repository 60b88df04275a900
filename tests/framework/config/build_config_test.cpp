/*
 * Checks how the configuration pair BuildConfig.json and UserConfig.json is read, how
 * BuildConfigUtil answers lookups from it, and how the loader and sprite switcher components use
 * it. The fixture gives a test a fresh Harness and a temporary directory as its resource root; the
 * test writes its JSON there and then calls the static lookups. Loaded objects are cached until
 * the next run, so files are written before the first lookup, and a test that needs several file
 * sets calls NewRun between them. Results are read from return values, the captured log and the
 * application's quit flag.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/config/build_config_loader.h"
#include "framework/config/build_config_util.h"
#include "framework/config/sprite_resolution.h"
#include "framework/register_types.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Vantor::BuildConfigLoader;
using Vantor::BuildConfigUtil;

// A configuration pair written into a resource root of the test's own.
class BuildConfigTest : public ::testing::Test {
 protected:
  // Registration comes first because scene texts name their components by string. It runs again
  // for each test in the same process, so it has to tolerate repetition.
  void SetUp() override {
    RegisterFrameworkTypes();
    NewRun();
  }
  // A new run (a new Engine: empty caches) reading the test's own resource root.
  void NewRun() {
    // The old harness is destroyed before the next one is built. Assigning the new one directly
    // would construct it first and have two engines alive at once.
    h_.reset();
    h_ = std::make_unique<Harness>();
    // Dropping the roots that exist at this point leaves the temporary directory as the one place
    // a resource can come from.
    Resources::ClearRoots();
    Resources::AddRoot(root_.path());
  }
  // The reference is valid until the next NewRun, which destroys the harness behind it.
  Harness& H() { return *h_; }

  // Replaces a file of the same name and creates missing directories, so nested paths such as
  // Templates/Keep.template.json work. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk when this returns.
  void Write(const std::string& relPath, const std::string& text) {
    const auto file = root_ / relPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Two configurations; `index` selects one in UserConfig.
  void WriteConfigs(int index, const std::string& platform = "StandaloneLinux64", bool development = false) {
    // Desk serves several tests at once: Level appears twice (7, then 8) to tell the first match
    // from the last, Empty has a value of no characters, TRUE tests letter case and 7x cannot be
    // parsed. The top-level list with G is separate from Desk's own settings.
    Write("BuildConfig.json", R"({
      "BuildConfigs": [
        {"Name": "Desk", "MainScene": "Meadow", "BannerID": "fh", "Platform": ")" +
                                  platform + R"(",
         "Store": "Google",
         "Other": [{"Key": "Level", "Value": "7"}, {"Key": "Level", "Value": "8"}, {"Key": "Empty", "Value": ""},
                   {"Key": "Flag", "Value": "TRUE"}, {"Key": "Bad", "Value": "7x"}]},
        {"Name": "Other", "MainScene": "Forest", "Platform": ")" +
                                  platform + R"("}],
      "Other": [{"Key": "G", "Value": "global"}]})");
    // The index is written unchecked, so tests can pass -1, -5 or 2 to reach the failure paths.
    Write("UserConfig.json", "{\"CurrentConfigIndex\": " + std::to_string(index) +
                                 ", \"DevelopmentBuild\": " + (development ? "true" : "false") + "}");
  }

  // Declared before the harness, hence destroyed after it: the engine is gone before its resource
  // directory is.
  TempDir root_;
  std::unique_ptr<Harness> h_;
};

// Reads the real resources of the source tree instead of written files, so an edit to the shipped
// configuration can fail this test.
TEST_F(BuildConfigTest, ShippedFilesSelectTheDesktopBuildWithLoopbackServersAndNoPasswords) {
  Resources::ClearRoots();
  Resources::AddRoot(fh::test::SourceResources());
  const Vantor::BuildConfiguration* config = BuildConfigUtil::Config();
  ASSERT_NE(config, nullptr) << H().LogText();
  EXPECT_EQ(config->MainScene, "MainMenu");
  EXPECT_EQ(config->Platform, BuildConfigLoader::BuiltPlatform());
  // A platform mismatch is logged as an error, so a count of zero also confirms that the selected
  // configuration fits this build.
  EXPECT_EQ(H().Count(LogKind::Error), 0) << H().LogText();
  EXPECT_FALSE(BuildConfigUtil::DevelopmentBuild());
  for (auto server : {Vantor::Server::ParentsData, Vantor::Server::Subscription, Vantor::Server::Marketplace,
                      Vantor::Server::Advertisement}) {
    EXPECT_EQ(BuildConfigUtil::ServerBase(server), "http://127.0.0.1:8765");
  }
  auto collection = BuildConfigLoader::LoadCollection();
  EXPECT_TRUE(collection->KeystorePass.empty());
  for (const auto& c : collection->BuildConfigs) EXPECT_TRUE(c.KeystoreAliasPass.empty()) << c.Name;
}

TEST_F(BuildConfigTest, SelectedConfigurationIsFetchedOnEveryLookupFromTheUserSettings) {
  WriteConfigs(1);
  EXPECT_EQ(BuildConfigUtil::Config()->Name, "Other");
  // Changes the loaded settings object, not the file. The next Config() can see it because
  // LoadUserSettings hands out the shared instance and the selection is resolved again at each
  // call.
  BuildConfigLoader::LoadUserSettings()->CurrentConfigIndex = 0;
  EXPECT_EQ(BuildConfigUtil::Config()->Name, "Desk");
  EXPECT_EQ(BuildConfigLoader::LoadCollection()->CurrentConfigIndex, 0);
  EXPECT_EQ(Vantor::ToString(BuildConfigUtil::Config()->Store), "Google");
}

TEST_F(BuildConfigTest, NoSelectionOutOfRangeOrMissingResourceLogAndFallBackToDefaults) {
  // Two configurations allow the indexes 0 and 1, so 2 and -5 are out of range, while -1 is the
  // separate state of nothing selected. The fourth case writes no UserConfig.json and therefore
  // keeps the default index of -1. The last case writes nothing at all and expects no error line.
  struct Case {
    std::function<void()> setup;
    const char* error;  // nullptr: no error line
  } cases[] = {
      {[&] { WriteConfigs(-1); }, "Configuration is not selected"},
      {[&] { WriteConfigs(2); }, "Configuration index 2 is out of range (2 configurations)"},
      {[&] { WriteConfigs(-5); }, "Configuration index -5 is out of range"},
      {[&] { Write("BuildConfig.json", R"({"BuildConfigs": [{"Name": "A"}]})"); },
       "Configuration is not selected"},
      {[] {}, nullptr},
  };
  for (auto& c : cases) {
    // Without this, files of the previous case would leak into the next: the fourth case would
    // find the index -5 left by the third and log a different message.
    std::filesystem::remove_all(root_.path());
    // remove_all deletes the root directory too, and the last case writes no file that would bring
    // it back.
    std::filesystem::create_directories(root_.path());
    NewRun();
    Harness& run = H();
    c.setup();
    EXPECT_EQ(BuildConfigUtil::Config(), nullptr);
    // With no configuration the lookups return the caller's default, the typed ones included; they
    // neither throw nor ask to quit.
    EXPECT_EQ(BuildConfigUtil::Get("Level", "def"), "def");
    EXPECT_EQ(BuildConfigUtil::GetInt("Level", 3), 3);
    EXPECT_TRUE(BuildConfigUtil::GetBool("Flag", true));
    EXPECT_FALSE(Application::quitRequested());
    if (c.error) {
      EXPECT_TRUE(run.LogContains(c.error)) << run.LogText();
    } else {
      EXPECT_EQ(run.Count(LogKind::Error), 0) << run.LogText();
    }
  }
}

TEST_F(BuildConfigTest, SettingsTakeTheFirstKeyPutChangesOnlyItAndDeleteRemovesAll) {
  WriteConfigs(0);
  // Points into the cached collection, so the edits below change what later lookups in this run
  // see.
  Vantor::BuildConfiguration* c = BuildConfigUtil::Config();
  EXPECT_EQ((*c)["Level"], "7");
  EXPECT_EQ(c->Get("Missing", "d"), "d");
  EXPECT_EQ(c->Get("Empty", "d"), "");  // an empty value is a value
  // With Level stored as 7 and 8, Put turns the first into 9 and leaves the second at 8.
  c->Put("Level", "9");
  EXPECT_EQ(c->Other[0].Value, "9");
  EXPECT_EQ(c->Other[1].Value, "8");
  // A key that is not there yet is appended at the end.
  c->Put("New", "n");
  EXPECT_EQ(c->Other.back().Key, "New");
  // Both Level entries have to go. If just the first were removed, Contains would still find the
  // one holding 8.
  c->Delete("Level");
  EXPECT_FALSE(c->Contains("Level"));
  EXPECT_FALSE(c->Contains("level"));  // case-sensitive
  EXPECT_TRUE(c->Contains("New"));
  // Global reads the collection's top-level list, not the selected configuration: G is found
  // although Desk has no such key.
  EXPECT_EQ(BuildConfigUtil::Global("G", "d"), "global");
  EXPECT_EQ(BuildConfigUtil::Global("Level", "d"), "d");
}

TEST_F(BuildConfigTest, TypedLookupsParseOrLetTheErrorReachTheCaller) {
  WriteConfigs(0);
  EXPECT_EQ(BuildConfigUtil::GetInt("Level", 0), 7);
  // Differs from Get, which returns the stored empty string instead of the default.
  EXPECT_EQ(BuildConfigUtil::GetInt("Empty", 5), 5);  // empty counts as missing
  EXPECT_FALSE(BuildConfigUtil::GetBool("Empty", false));
  EXPECT_TRUE(BuildConfigUtil::GetBool("Flag", false));
  // A present but malformed value throws rather than turning into the default, so a typing error
  // in the file is not mistaken for a missing key.
  EXPECT_THROW(BuildConfigUtil::GetInt("Bad", 0), Vantor::SettingParseError);
  EXPECT_THROW(BuildConfigUtil::GetBool("Level", false), Vantor::SettingParseError);

  // An empty optional means that parsing must throw. Surrounding spaces and a single sign are
  // accepted; 2147483647 is the largest 32-bit int, and one more is an error instead of wrapping.
  // Fractions, hexadecimal and trailing characters are refused.
  struct IntCase {
    const char* text;
    std::optional<int> value;
  } ints[] = {{"42", 42},         {" -7 ", -7}, {"+3", 3}, {"2147483647", 2147483647},
              {"2147483648", {}}, {"4x", {}},   {"-", {}}, {"+-1", {}},
              {"1.5", {}},        {"0x10", {}}};
  for (const auto& c : ints) {
    if (c.value) {
      EXPECT_EQ(BuildConfigUtil::ParseInt("k", c.text), *c.value) << c.text;
    } else {
      EXPECT_THROW(BuildConfigUtil::ParseInt("k", c.text), Vantor::SettingParseError) << c.text;
    }
  }
  // Letter case and surrounding spaces do not matter, but the words true and false are the
  // accepted forms: yes and 1 throw.
  struct BoolCase {
    const char* text;
    std::optional<bool> value;
  } bools[] = {{"true", true}, {"FALSE", false}, {" True ", true}, {"yes", {}}, {"1", {}}};
  for (const auto& c : bools) {
    if (c.value) {
      EXPECT_EQ(BuildConfigUtil::ParseBool("k", c.text), *c.value) << c.text;
    } else {
      EXPECT_THROW(BuildConfigUtil::ParseBool("k", c.text), Vantor::SettingParseError) << c.text;
    }
  }
  // That this call throws is checked above; it is repeated here to read the key and the raw text
  // from the exception.
  try {
    BuildConfigUtil::GetInt("Bad", 0);
  } catch (const Vantor::SettingParseError& e) {
    EXPECT_EQ(e.key(), "Bad");
    EXPECT_EQ(e.value(), "7x");
  }
}

TEST_F(BuildConfigTest, WrongPlatformIsReportedOnEveryLookupAndAsksToQuitButStillAnswers) {
  WriteConfigs(0, "iPhone");
  ASSERT_NE(BuildConfigUtil::Config(), nullptr);
  EXPECT_EQ(BuildConfigUtil::Get("Level", ""), "7");
  int lines = 0;
  // The two lines come from two lookups, the Config() call and the one inside Get. Another lookup
  // before this loop would raise the count.
  for (const auto& l : H().log())
    lines += l.kind == LogKind::Error && l.text == "Big trouble wrong platform!";
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(Application::quitRequested());
}

// Contrasts two kinds of damage: text that is not JSON yields no object, while a wrongly typed or
// unknown field is logged with its path and the remaining fields are still read.
TEST_F(BuildConfigTest, BadFilesAreLoggedWithTheirSource) {
  Write("BuildConfig.json", "{ not json");
  Write("UserConfig.json", R"({"CurrentConfigIndex": "zero", "DevelopmentBuild": true, "Colour": 1})");
  EXPECT_EQ(BuildConfigLoader::LoadCollection(), nullptr);
  EXPECT_TRUE(H().LogContains("BuildConfig.json")) << H().LogText();
  auto user = BuildConfigLoader::LoadUserSettings();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->CurrentConfigIndex, -1);  // the bad value leaves the default
  EXPECT_TRUE(user->DevelopmentBuild);
  EXPECT_TRUE(H().LogContains("UserConfig.json, .CurrentConfigIndex")) << H().LogText();
  EXPECT_TRUE(H().LogContains(".Colour: unknown field")) << H().LogText();
}

TEST_F(BuildConfigTest, BuildTimeReadsItsFormatAndWritesAnHourEarlier) {
  Vantor::UserSettings u;
  // The day comes first: 05-03-2024 is the fifth of March.
  u._buildTime = "05-03-2024 14:07:09";
  EXPECT_EQ(u.BuildDateTime(), DateTime::FromCivil(2024, 3, 5, 14, 7, 9));
  // The setter stores one hour less than it is given, so 00:30 on 1 January 2024 becomes 23:30 on
  // 31 December 2023. Setting and then reading does not return the same time.
  u.SetBuildDateTime(DateTime::FromCivil(2024, 1, 1, 0, 30, 0));
  EXPECT_EQ(u._buildTime, "31-12-2023 23:30:00");
  // These fail in turn for no text, year first, a day that does not exist, hour 24, missing
  // leading zeros and a trailing character.
  for (const char* bad : {"", "2024-03-05 14:07:09", "31-02-2024 10:00:00", "05-03-2024 24:00:00",
                          "5-3-2024 1:2:3", "05-03-2024 14:07:09x"}) {
    u._buildTime = bad;
    EXPECT_FALSE(u.BuildDateTime()) << bad;
  }
}

// -- The loader component ----------------------------------------------------------------------

TEST_F(BuildConfigTest, LoaderComponentKeepsOneLoaderAndMakesTheHolderOncePerRun) {
  // No BuildConfig.json or UserConfig.json is written, so the configuration can be reached through
  // the component's two references alone.
  Write("Templates/Keep.template.json", R"({"name": "Keep"})");
  Write("Fallback/Collection.json", R"({"BuildConfigs": [{"Name": "FromScene", "Platform": ")" +
                                        std::string(Vantor::ToString(BuildConfigLoader::BuiltPlatform())) +
                                        R"("}], "DontDestroyObjects": ["Templates/Keep"]})");
  Write("Fallback/User.json", R"({"CurrentConfigIndex": 0})");
  // L2 has no user settings of its own. L1 comes first and has to be the loader that stays.
  const char* scene = R"({"objects": [
    {"name": "L1", "components": [{"type": "BuildConfigLoader", "_collection": "Fallback/Collection",
                                   "_userSettings": "Fallback/User"}]},
    {"name": "L2", "components": [{"type": "BuildConfigLoader", "_collection": "Fallback/Collection"}]}]})";
  auto errors = H().LoadSceneText(scene, "First");
  ASSERT_TRUE(errors.empty()) << errors.front();
  H().Step();
  EXPECT_EQ(FindObjectsOfType<Vantor::BuildConfigLoader>().size(), 1u);
  EXPECT_NE(GameObject::Find("L1"), nullptr);
  // The resources are missing: the scene's references stand in for them.
  ASSERT_NE(BuildConfigUtil::Config(), nullptr) << H().LogText();
  EXPECT_EQ(BuildConfigUtil::Config()->Name, "FromScene");
  ASSERT_NE(GameObject::Find("[GlobalObjects]"), nullptr);
  EXPECT_NE(GameObject::Find("[GlobalObjects]")->GetComponent<BuildSystem::DontDestroy>(), nullptr);
  EXPECT_TRUE(BuildConfigLoader::HolderCreated());

  // Same run, same scene text: the holder from the first load is still there, and the new loaders
  // must not make another.
  H().LoadSceneText(scene, "Second");
  H().Step();
  int holders = 0;
  // Counts over all objects because Find returns a single match and would hide a duplicate.
  for (GameObject* go : H().engine().AllObjects()) holders += go->name() == "[GlobalObjects]";
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(FindObjectsOfType<Vantor::BuildConfigLoader>().size(), 1u);
}

// Holder has to leave its parent, since a child would go down with Parent at the next scene load.
// Copy carries the same component and removes itself as the later one.
TEST_F(BuildConfigTest, BuildSystemHolderSurvivesAloneAndActivatesChildrenOnRequest) {
  auto errors = H().LoadSceneText(R"({"objects": [
    {"name": "Parent", "children": [{"name": "Holder", "components": [
        {"type": "BuildSystem.DontDestroy", "_activateChild": true}],
      "children": [{"name": "Kid", "active": false}]}]},
    {"name": "Copy", "components": [{"type": "BuildSystem.DontDestroy"}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  H().Step();
  EXPECT_EQ(GameObject::Find("Copy"), nullptr);
  GameObject* holder = GameObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->transform().parent(), nullptr);
  // Kid starts inactive and Find skips inactive objects, so finding it proves the activation.
  EXPECT_NE(GameObject::Find("Holder/Kid"), nullptr);
  H().LoadSceneText(R"({"objects": []})", "Next");
  EXPECT_NE(GameObject::Find("Holder"), nullptr);
}

// -- Sprite resolution ---------------------------------------------------------------------------

TEST(SpriteResolution, TwoXNeedsABigScreenMemoryAndTexturesAndNoOptOut) {
  using R = SpriteResolution;
  // The facts are the opt-out, the largest texture size, the two screen sides and the memory in
  // MB. 2x needs textures of at least 4096, a shorter side of at least 1500 and more than 1000 MB;
  // the second case sits exactly on the screen and memory limits, and the failing ones miss a
  // single condition.
  struct Case {
    Vantor::SpriteResolutionFacts facts;
    R expected;
  } cases[] = {
      {{false, 4096, 2048, 1536, 2048}, R::X2}, {{false, 4096, 1500, 3000, 1001}, R::X2},
      {{true, 4096, 2048, 1536, 2048}, R::X1},   // opted out
      {{false, 4095, 2048, 1536, 2048}, R::X1},  // small textures
      {{false, 4096, 2048, 1499, 2048}, R::X1},  // small screen side
      {{false, 4096, 2048, 1536, 1000}, R::X1},  // exactly 1000 MB is not enough
  };
  for (const auto& c : cases) EXPECT_EQ(Vantor::ChooseSpriteResolution(c.facts), c.expected);
}

TEST_F(BuildConfigTest, SwitcherRecordsTheChoiceAndAnUnreadableOptOutKeepsOneX) {
  // Memory is that of the machine running the test, so the expected result of the first case
  // depends on it.
  const bool bigMemory = Application::systemMemorySize() > 1000;
  const std::string platform(Vantor::ToString(BuildConfigLoader::BuiltPlatform()));
  struct Case {
    const char* disable;
    SpriteResolution expected;
  } cases[] = {{"false", bigMemory ? SpriteResolution::X2 : SpriteResolution::X1},
               {"true", SpriteResolution::X1},
               {"maybe", SpriteResolution::X1}};
  for (const auto& c : cases) {
    NewRun();
    Harness& run = H();
    // Screen and texture size are well above the limits, which leaves memory and the opt-out to
    // decide.
    Application::SetScreen(2048, 1536, 264);
    Application::SetMaxTextureSize(8192);
    Write("BuildConfig.json", R"({"BuildConfigs": [{"Platform": ")" + platform +
                                  R"(", "Other": [{"Key": "Disable2xSprites", "Value": ")" + c.disable +
                                  R"("}]}]})");
    Write("UserConfig.json", R"({"CurrentConfigIndex": 0})");
    // The first case may have selected 2x; a new run has to start from 1x again.
    EXPECT_EQ(Vantor::SelectedSpriteResolution(), SpriteResolution::X1);
    run.LoadSceneText(
        R"({"objects": [{"name": "S", "components": [{"type": "SpriteResolutionSwitcher"}]}]})");
    // No frame has run yet: the choice is already made while the scene loads.
    EXPECT_EQ(Vantor::SelectedSpriteResolution(), c.expected) << c.disable;
  }
}

}  // namespace
}  // namespace fh::test
