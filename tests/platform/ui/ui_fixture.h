// A headless engine with a 200x100 software screen for widget tests: a main camera looking at a
// world box that covers the whole screen ("World", so world gestures always have a pick), a
// canvas of the test's own widgets, scripted touches, and pixel probes of the last frame.
//
// The canvas has no reference resolution, so canvas units are screen pixels (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"
#include "platform/ui/register_types.h"
#include "tests/platform/input/gesture_recorder.h"
#include "tests/support/harness.h"

namespace fh::test {

inline constexpr Color32 kBack{0, 0, 0, 255};
inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 200, .height = 100}));
  }

  /// Loads the camera, the world box and a canvas whose children are `widgets` (JSON objects,
  /// comma separated); `more` adds root objects after the canvas.
  void Load(const std::string& widgets, const std::string& more = "") {
    const std::string text = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "World", "components": [{"type": "BoxCollider", "size": [4, 2, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                             widgets + "]}" + (more.empty() ? "" : ", " + more) + "]}";
    auto errors = h.LoadSceneText(text);
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  /// Plays script text from the next frame on and runs until it has been played, plus a frame.
  void Play(const std::string& script) {
    auto parsed = ParseInputScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    Input::Current().Play(parsed.script, Time::frameCount);
    h.StepUntil([] { return !Input::Current().playing(); }, 1000);
    h.Step();
  }

  template <class T>
  T* Widget(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }

  /// Runs one frame and reads the screen (top-left origin, as pictures are).
  TexturePtr Frame() {
    h.Step();
    Renderer::Current().backend()->SetTarget({});
    return Renderer::Current().backend()->ReadPixels();
  }

  Harness h;
  GestureRecorder world{Input::Current().gestures()};
};

}  // namespace fh::test
