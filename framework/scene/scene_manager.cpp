#include "framework/scene/scene_manager.h"

#include <algorithm>
#include <map>

#include "framework/config/build_config_util.h"
#include "framework/scene/fade_out.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Vantor {

namespace {
// Kept in the engine, so that a run (and each test's engine) starts with an empty stack.
struct SceneStack : fh::EngineService {
  explicit SceneStack(fh::Engine&) {}
  std::vector<std::string> names;
  std::string lastLevel;
  // Gated scenes the gate just let through, with the real time their permit ends.
  std::map<std::string, double, std::less<>> permits;
};
SceneStack& State() { return fh::Engine::Current().Service<SceneStack>(); }
}  // namespace

bool SceneManager::IsGated(std::string_view name) {
  const std::string list =
      BuildConfigUtil::Get("GatedScenes", BuildConfigUtil::Global("GatedScenes", kDefaultGatedScenes));
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view one = rest.substr(0, comma);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty() && one == name) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

void SceneManager::PermitGated(std::string_view name) {
  // Replaces an earlier permit for the same scene, so the period starts afresh.
  State().permits[std::string(name)] = fh::Time::realtimeSinceStartup + kPermitSeconds;
}

void SceneManager::Load(std::string_view levelName, bool enableLoader) {
  SceneStack& s = State();
  if (IsGated(levelName)) {
    auto permit = s.permits.find(levelName);
    const bool permitted = permit != s.permits.end() && permit->second >= fh::Time::realtimeSinceStartup;
    // From a gated scene to another (the parents' area to the catalogue) the gate was passed.
    const std::string& active = fh::Engine::Current().scenes().activeScene().name;
    const bool inside = active == levelName || IsGated(active);
    if (permit != s.permits.end() && !permitted) s.permits.erase(permit);
    if (!permitted && !inside) {
      fh::Log::Errorf("SceneManager: \"{}\" opens only through the parental gate", levelName);
      return;
    }
    if (permitted) s.permits.erase(permit);
  }
  // NOTE: a change through the loader is always covered by the fade overlay (when the run has one),
  // whoever asked for it: the map's folk, the back buttons, the wheel and the shortcuts fade like the
  // pins do. The scene is requested once the screen is covered.
  if (FadeOut* overlay = enableLoader ? FadeOut::Instance() : nullptr; overlay && !overlay->Covers()) {
    overlay->CoverThen([name = std::string(levelName)] { Switch(name, true); });
    return;
  }
  Switch(levelName, enableLoader);
}

void SceneManager::Switch(std::string_view levelName, bool enableLoader) {
  SceneStack& s = State();
  s.names.emplace_back(levelName);
  s.lastLevel = std::string(levelName);
  fh::Engine::Current().scenes().LoadScene(enableLoader ? std::string_view("Loader") : levelName);
}

// With [Map, ForParents, Game] and ForParents gated, Game and ForParents are popped and Map is
// loaded, leaving [Map]. lastLevel keeps the last name that Load accepted.
void SceneManager::Previous() {
  SceneStack& s = State();
  if (!s.names.empty()) s.names.pop_back();
  // A gated scene is never re-entered without the gate.
  while (!s.names.empty() && IsGated(s.names.back())) s.names.pop_back();
  if (s.names.empty()) {
    // Nothing is left to go back to: the scene at index 0 is loaded and the stack stays empty.
    fh::Engine::Current().scenes().LoadScene(0);
    return;
  }
  // Copied, because pop_back destroys the element the name comes from.
  const std::string name = s.names.back();
  s.names.pop_back();
  fh::Engine::Current().scenes().LoadScene(name);
  s.names.push_back(name);
}

void SceneManager::Return() {
  SceneStack& s = State();
  if (s.names.size() < 2) {
    Load(MainSceneName(), true);
    return;
  }
  s.names.pop_back();
  const std::string target = s.names.back();
  s.names.pop_back();
  // The gated entry below was let in by a pass; going back to it is no new way in.
  if (IsGated(target)) PermitGated(target);
  Load(target, true);
}

std::string SceneManager::MainSceneName() {
  const BuildConfiguration* c = BuildConfigUtil::Config();
  // Without a configuration the name is empty, so callers must expect that.
  return c ? c->MainScene : std::string();
}
const std::string& SceneManager::LastLevel() { return State().lastLevel; }
// Returns the live list, not a copy; later calls of Load and Previous change it.
const std::vector<std::string>& SceneManager::Stack() { return State().names; }

}  // namespace Vantor
