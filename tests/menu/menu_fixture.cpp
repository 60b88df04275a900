/*
 * Builds scenes for the menu tests and drives them with scripted input. The constructor registers
 * component types, which must happen before a loader turns scene text into objects. Taps and the
 * back key both become script text that Play parses, queues and steps through.
 */
#include "tests/menu/menu_fixture.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/register_types.h"
#include "menu/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/ui/register_types.h"

namespace fh::test {

std::string Hit(const std::string& what) {
  // Doubled braces are fmt's escape for literal ones; `what` goes in unescaped, so a quote or
  // backslash in it would break the JSON.
  return fmt::format(R"({{"target": "Log", "component": "Recorder", "op": "Hit", "arg": "{}"}})", what);
}

MenuTest::MenuTest() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
  RegisterUiTypes();
  RegisterFrameworkTypes();
  RegisterMenuTypes();
  Recorder::StaticType();
}

void MenuTest::SetUp() { Calls().clear(); }

void MenuTest::Load(const std::string& objects, const std::string& sceneName) {
  const std::string text = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Log", "components": [{"type": "Recorder", "label": "log"}]})" +
                           (objects.empty() ? "" : ",\n" + objects) + "]}";
  auto errors = h.LoadSceneText(text, sceneName);
  ASSERT_TRUE(errors.empty()) << errors.front();
}

std::string ReadResource(const std::string& path) {
  std::ifstream in(fh::test::SourceResources() / path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void MenuTest::LoadFile(const std::string& path, const std::string& sceneName) {
  const std::string text = ReadResource(path);
  // ASSERT leaves only this helper; the calling test runs on.
  ASSERT_FALSE(text.empty()) << path;
  auto errors = h.LoadSceneText(text, sceneName);
  ASSERT_TRUE(errors.empty()) << errors.front() << "\n" << h.LogText();
}

void MenuTest::Play(const std::string& script) {
  auto parsed = ParseInputScript(script);
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
  // Takes the last listed event as the latest. With that at frame 30 it steps 32 times: frames 0
  // to 30, then one more.
  const int64_t last = parsed.script.events.empty() ? 0 : parsed.script.events.back().frame;
  input().Play(parsed.script, Time::frameCount);
  h.Step(int(last) + 2);
}

Vec2 MenuTest::ScreenOf(Vec3 world) const {
  // Needs a loaded scene with a main camera; depth is dropped.
  const Vec3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void MenuTest::TapAt(Vec3 world) {
  const Vec2 p = ScreenOf(world);
  Play(fmt::format("frame 0 tap {} {}", p.x, p.y));
}

void MenuTest::PressBack() { Play("frame 0 key back"); }

}  // namespace fh::test
