// PlayFixture: a headless engine with every library the play scenes need registered, the test
// data folder (scenes, controllers, the appearing effect) as a resource root, a call journal that
// scene lists write into (CallRecorder.Note), and helpers to play touches at world points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "tests/support/harness.h"

namespace fh::test {

/// The journal of CallRecorder.Note calls, oldest first.
std::vector<std::string>& Calls();

/// Writes its argument into Calls(); bound in scene lists as {"op": "Note", "arg": "bowl._drag"}.
class CallRecorder : public Component {
  FH_COMPONENT(CallRecorder, Component)
 public:
  void Note(std::string label) { Calls().push_back(std::move(label)); }
};

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  /// Loads a scene file of the test data folder ("Scenes/DragTable").
  void LoadScene(std::string_view resourcePath);
  void LoadSceneText(std::string_view json);
  /// Plays input script text from the next frame on; `at(world)` gives "x y" in screen pixels.
  void Play(const std::string& script);
  std::string at(Vec3 world) const;
  std::string at(const char* object) const;
  /// Steps until the input script has been fed, plus one frame.
  void FinishScript();
  static GameObject* Find(const char* name);
  /// Calls() since the last call of Drain(), and clears it.
  std::vector<std::string> Drain();

  Harness h;
};

}  // namespace fh::test
