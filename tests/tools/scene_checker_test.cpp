/*
 * Runs the scene checker over resource files and compares the messages it returns. The first test
 * takes the shipped resources and wants an empty list. The others swap the resource roots for the
 * harness's data folder and write small JSON files there, so the errors they count come from those
 * files alone. Roots and files must be in place before CheckAll(), which takes no arguments.
 */
#include "tools/scene_checker/scene_checker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/register_all_types.h"
#include "platform/core/resources.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// Every scene and template the app ships resolves against the registry.
TEST(SceneChecker, EveryShippedResourceResolves) {
  Harness h;
  RegisterAllTypes();
  const auto errors = SceneChecker::CheckAll();
  std::string all;
  // Joined into one text so that a failure prints the whole list, not just that there was one.
  for (const auto& e : errors) all += e + "\n";
  EXPECT_TRUE(errors.empty()) << all;
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

// Each file has one fault: a component type nobody registered in the scene, and layer 99 on a
// child in the template. The child is named by its path from the root object, 'T/K'.
TEST(SceneChecker, ReportsBadFilesWithoutRunningComponents) {
  Harness h;
  Resources::ClearRoots();
  Resources::AddRoot(h.dataDir());
  std::filesystem::create_directories(h.dataDir() / "Scenes");
  std::ofstream(h.dataDir() / "Scenes" / "Bad.scene.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  std::ofstream(h.dataDir() / "Thing.template.json")
      << R"({"name": "T", "children": [{"name": "K", "layer": 99}]})";
  const auto errors = SceneChecker::CheckAll();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Bad.scene.json: object 'A': unknown component type 'Nope'"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("Thing.template.json: object 'T/K', layer"), std::string::npos) << errors[1];
  EXPECT_EQ(SceneChecker::FilesChecked(), 2);
}

TEST(SceneChecker, RefusesAWheelThatNamesScenesTheBuildLacks) {
  Harness h;
  RegisterAllTypes();
  Resources::ClearRoots();
  Resources::AddRoot(h.dataDir());
  std::filesystem::create_directories(h.dataDir() / "Scenes");
  // One component gives all three errors: its empty entry, 'Pond', which is not in this list, and
  // two camera fixes against three scenes. 'Meadow' is listed and Faces has three entries, so
  // neither adds a fourth.
  std::ofstream(h.dataDir() / "Scenes" / "BuildList.json") << R"({"scenes": ["Menu", "Meadow", "Burrow"]})";
  std::ofstream(h.dataDir() / "Scenes" / "Play.scene.json") << R"({"objects": [{"name": "UI", "children": [
    {"name": "Wheel", "components": [{"type": "CarouseleController", "Scenes": ["Meadow", "", "Pond"],
      "Faces": [null, null, null], "MainMenuCameraPositionFix": [1, 2]}]}]}]})";
  const auto errors = SceneChecker::CheckAll();
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  ASSERT_EQ(errors.size(), 3u) << all;
  EXPECT_NE(all.find("object 'UI/Wheel', CarouseleController.Scenes: an entry without a scene name"),
            std::string::npos);
  EXPECT_NE(all.find("CarouseleController.Scenes: scene 'Pond' is not in the build's scene list"),
            std::string::npos);
  EXPECT_NE(all.find("CarouseleController.MainMenuCameraPositionFix: 2 entries for 3 scenes"),
            std::string::npos);
}

// 'Kept' comes first in the file and holds the DontDestroy, so the later 'Other/Reminders' is the
// one reported, although it sits a level deeper.
TEST(SceneChecker, RefusesASecondObjectKeptForTheRun) {
  Harness h;
  RegisterAllTypes();
  Resources::ClearRoots();
  Resources::AddRoot(h.dataDir());
  std::filesystem::create_directories(h.dataDir() / "Scenes");
  std::ofstream(h.dataDir() / "Scenes" / "First.scene.json") << R"({"objects": [
    {"name": "Kept", "components": [{"type": "DontDestroy"}], "children": [{"name": "Sound"}]},
    {"name": "Other", "children": [{"name": "Reminders", "components": [{"type": "DontDestroy"}]}]}]})";
  const auto errors = SceneChecker::CheckAll();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(
                "First.scene.json: object 'Other/Reminders', DontDestroy: object 'Kept' already holds one"),
            std::string::npos)
      << errors[0];
}

}  // namespace
}  // namespace fh::test
