/*
 * Prepares an engine for scene tests, loads scene JSON into the harness and drives it with touch
 * scripts written as text. Script coordinates are computed through the main camera when the string
 * is built, so a scene has to be loaded before at() is used. Recorded calls gather in one
 * process-wide list, which SetUp empties for each test.
 */
#include "tests/scenes/play_fixture.h"

#include <fmt/format.h>

#include "character/register_types.h"
#include "framework/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/register_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_types.h"
#include "scenes/register_types.h"

namespace fh::test {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

FH_DEFINE_TYPE(CallRecorder)
void CallRecorder::Reflect(TypeBuilder<CallRecorder>& t) { t.op("Note", &CallRecorder::Note); }

void PlayFixture::SetUp() {
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterAnimTypes();
  RegisterFrameworkTypes();
  RegisterCharacterTypes();
  RegisterScenesTypes();
  CallRecorder::StaticType();
  Resources::AddRoot(FH_PLAYKIT_TEST_DATA);
  // A fixed seed makes random choices repeat from run to run.
  Random::InitState(1);
  Calls().clear();
}

void PlayFixture::LoadScene(std::string_view resourcePath) {
  auto text = Resources::Load<TextAsset>(std::string(resourcePath) + ".scene");
  // A fatal assert leaves only this function; the calling test carries on.
  ASSERT_TRUE(text) << "no test scene " << resourcePath;
  LoadSceneText(text->text);
}

void PlayFixture::LoadSceneText(std::string_view json) {
  auto errors = h.LoadSceneText(json);
  ASSERT_TRUE(errors.empty()) << errors.front();
}

void PlayFixture::Play(const std::string& script) {
  auto parsed = ParseInputScript(script);
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front() << "\n" << script;
  Input::Current().Play(parsed.script, Time::frameCount);
}

std::string PlayFixture::at(Vec3 world) const {
  const Vec3 s = Camera::main()->WorldToScreenPoint(world);
  // Depth is dropped and pixels are rounded to a tenth: 400.26 becomes 400.3.
  return fmt::format("{:.1f} {:.1f}", s.x, s.y);
}

std::string PlayFixture::at(const char* object) const { return at(Find(object)->transform().position()); }

void PlayFixture::FinishScript() {
  h.StepUntil([] { return !Input::Current().playing(); });
  h.Step();
}

GameObject* PlayFixture::Find(const char* name) {
  GameObject* go = GameObject::Find(name);
  // Not fatal, so a null result still reaches the caller.
  EXPECT_NE(go, nullptr) << name;
  return go;
}

std::vector<std::string> PlayFixture::Drain() {
  std::vector<std::string> out;
  // Swapping with an empty vector moves the entries out without copying and leaves the journal
  // empty.
  out.swap(Calls());
  return out;
}

}  // namespace fh::test
