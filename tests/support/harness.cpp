#include "tests/support/harness.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace fh::test {

std::filesystem::path SourceResources() {
  // The environment variable wins over the path compiled in, so the tests can run against
  // resources kept elsewhere.
  const char* v = std::getenv("FH_RESOURCES");
  return v ? v : FH_TEST_SOURCE_RESOURCES;
}

std::filesystem::path BuildResources() {
  const char* v = std::getenv("FH_BUILD_RESOURCES");
  return v ? v : FH_TEST_BUILD_RESOURCES;
}

Harness::Harness(const HarnessDef& def) : def_(def) {
  Log::SetConsole(def.echoLog);
  listener_ = Log::AddListener([this](LogKind k, std::string_view t) {
    log_.push_back({k, std::string(t)});
  });
  // Set before the Engine, so they belong to its run (run_context.h) and go with it: every test
  // gets its own data folder and preference store, and the next test starts clean.
  Resources::AddRoot(SourceResources());
  Resources::AddRoot(BuildResources());
  Paths::SetPersistentDataPath(dir_.path());
  engine_ = std::make_unique<Engine>(EngineDef{.headless = true});
}

Harness::~Harness() {
  engine_.reset();
  Log::RemoveListener(listener_);
  Log::SetConsole(true);
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(def_.dt);
}

void Harness::StepSeconds(double seconds) {
  // Rounds to the nearest frame. With a dt of 0.1, 0.3 s divides to just under 3 in floating point
  // and would be cut to 2 frames without the 0.5.
  const int frames = int(seconds / def_.dt + 0.5);
  Step(frames);
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine_->Step(def_.dt);
  }
  // A last look after the final step, so a condition met by that step counts; with maxFrames at 0
  // it is still checked once.
  return done();
}

std::vector<std::string> Harness::LoadSceneText(std::string_view json, std::string name) {
  auto errors = std::make_shared<std::vector<std::string>>();
  auto doc = SceneFile::Parse(json, name + ".scene.json", *errors);
  // Text that does not parse returns its errors here, before any scene is registered or loaded.
  if (!doc) return *errors;
  // The builder outlives this call (a reload runs it again): it keeps its own error list.
  engine_->scenes().Register(name, [doc, name, errors] {
    // Cleared on each build, so a reload does not repeat the errors of the load before.
    errors->clear();
    SceneFile::Build(*doc, name + ".scene.json", Engine::Current().scenes().activeHandle(), *errors);
  });
  engine_->scenes().LoadSceneNow(name);
  // LoadSceneNow has run the builder by now, so the list holds the build errors; it is copied
  // because the builder keeps the original.
  return *errors;
}

bool Harness::LoadScene(std::string_view name) { return engine_->scenes().LoadSceneNow(name); }

bool Harness::LogContains(std::string_view text) const {
  for (const auto& l : log_) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int Harness::Count(LogKind kind) const {
  int n = 0;
  // The comparison adds 1 for a line of this kind and 0 for others.
  for (const auto& l : log_) n += l.kind == kind;
  return n;
}

std::string Harness::LogText() const {
  std::string s;
  for (const auto& l : log_) s += std::string(ToString(l.kind)) + ": " + l.text + "\n";
  return s;
}

}  // namespace fh::test
