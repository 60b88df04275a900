#include "framework/scene/scene_manager.h"

#include "framework/config/build_config_util.h"
#include "platform/core/engine.h"

namespace Vantor {

namespace {
// Kept in the engine, so that a run (and each test's engine) starts with an empty stack.
struct SceneStack : fh::EngineService {
  explicit SceneStack(fh::Engine&) {}
  std::vector<std::string> names;
  std::string lastLevel;
};
SceneStack& State() { return fh::Engine::Current().Service<SceneStack>(); }
}  // namespace

void SceneManager::Load(std::string_view levelName, bool enableLoader) {
  SceneStack& s = State();
  s.names.emplace_back(levelName);
  s.lastLevel = std::string(levelName);
  fh::Engine::Current().scenes().LoadScene(enableLoader ? std::string_view("Loader") : levelName);
}

void SceneManager::Previous() {
  SceneStack& s = State();
  if (!s.names.empty()) s.names.pop_back();
  if (s.names.empty()) {
    fh::Engine::Current().scenes().LoadScene(0);
    return;
  }
  const std::string name = s.names.back();
  s.names.pop_back();
  fh::Engine::Current().scenes().LoadScene(name);
  s.names.push_back(name);
}

std::string SceneManager::MainSceneName() {
  const BuildConfiguration* c = BuildConfigUtil::Config();
  return c ? c->MainScene : std::string();
}
const std::string& SceneManager::LastLevel() { return State().lastLevel; }
const std::vector<std::string>& SceneManager::Stack() { return State().names; }

}  // namespace Vantor
