// A headless engine with the menu's types registered, a main camera at z = -10 (orthographic
// size 5 on the default 1024 x 768 screen), the framework's Recorder for bound lists, and touches
// played as input scripts from the next frame on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "tests/framework/support/recorder.h"
#include "tests/support/harness.h"

namespace fh::test {

using Lines = std::vector<std::string>;

/// The text of a file under the source tree's resources folder; empty if missing.
std::string ReadResource(const std::string& path);

/// "Log" holds a Recorder; a call to it from a bound list: {"target": "Log", ... "arg": what}.
std::string Hit(const std::string& what);

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  void SetUp() override;

  /// Loads `objects` (a JSON array's items) after the camera and "Log"; fails the test on errors.
  void Load(const std::string& objects, const std::string& sceneName = "Test");
  /// Loads a scene file of the resources folder ("Examples/Menu/Menu.scene.json").
  void LoadFile(const std::string& path, const std::string& sceneName);
  /// Plays script text from the next frame on and steps until it has played (plus one frame).
  void Play(const std::string& script);
  Vec2 ScreenOf(Vec3 world) const;
  /// A tap at a world point (finger 0, down and up on the next two frames), then one more frame.
  void TapAt(Vec3 world);
  void PressBack();
  GameObject* Find(const char* name) { return GameObject::Find(name); }
  Input& input() { return Input::Current(); }

  Harness h;
};

}  // namespace fh::test
