// Controller and clip files through the scene checker: every problem named with file, layer,
// state and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/animation_assets.h"
#include "platform/core/resources.h"
#include "tests/support/harness.h"
#include "tools/scene_checker/scene_checker.h"

namespace fh::test {
namespace {

// Writes small controller and clip files, runs SceneChecker::CheckAll over them and searches the
// returned messages. SetUp drops all resource roots and adds the harness's data folder as the only
// one, so Write, the checker and Resources::Load work on the same tree. Joined turns the messages
// into one text, used both for searching and as failure output.
class AnimationChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::ClearRoots();
    Resources::AddRoot(h.dataDir());
  }
  void Write(const std::string& path, const std::string& text) {
    // An ofstream does not create folders, so the parents are made first.
    std::filesystem::create_directories((h.dataDir() / path).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // check reads it. Writing to the same path again replaces the old text.
    std::ofstream(h.dataDir() / path) << text;
  }
  static std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }
  Harness h;
};

TEST_F(AnimationChecker, GoodControllerAndClipsPass) {
  // "idle" is found beside the controller in Anim, while "Common/wave" is a path from the root.
  Write("Anim/door.controller.json", R"({ // comments are allowed
    "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Shared", "clip": "Common/wave"}]}]})");
  Write("Anim/idle.anim.json", R"({"length": 1, "loop": true})");
  Write("Common/wave.anim.json", R"({"length": 0.5})");
  const auto errors = SceneChecker::CheckAll();
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // One controller and two clips.
  EXPECT_EQ(SceneChecker::FilesChecked(), 3);
  auto rc = Resources::Load<RuntimeAnimatorController>("Anim/door");
  ASSERT_TRUE(rc);
  EXPECT_EQ(rc->clips.size(), 2u);
}

TEST_F(AnimationChecker, ReportsBadControllerWithFileLayerAndState) {
  Write("Anim/bad.controller.json", R"({"layers": [{"name": "Base Layer",
    "states": [{"name": "Idle", "clip": "missing"}, {"name": "Run", "speed": "fast"}]}]})");
  Write("Anim/broken.anim.json", R"({"length": -1})");
  const auto errors = SceneChecker::CheckAll();
  const std::string all = Joined(errors);
  // Two errors, not three: while the bad speed keeps the controller from loading, its missing clip
  // is not reported.
  ASSERT_EQ(errors.size(), 2u) << all;
  EXPECT_NE(all.find("bad.controller.json: layer 'Base Layer', state 'Run': field 'speed'"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("broken.anim.json: field 'length'"), std::string::npos) << all;

  // With the speed mended the controller loads, and the clip it lacks is named with its state.
  Write("Anim/bad.controller.json",
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "missing"}]}]})");
  // The broken clip file is still there and still reported, so the text is searched and not
  // counted.
  const std::string again = Joined(SceneChecker::CheckAll());
  EXPECT_NE(
      again.find("bad.controller.json: layer 'Base Layer', state 'Idle': field 'clip': no clip 'missing'"),
      std::string::npos)
      << again;
}

}  // namespace
}  // namespace fh::test
