// Engine: the frame loop, the objects it owns, scenes, and the services that plug into it.
//
// One Engine exists at a time (Engine::Current()); it owns the state of its run (run_context.h:
// application flags, preferences, folders, the HTTP client), which goes when it does. The app's
// window loop and the headless runner both call Step(dt) once per frame. A frame runs these
// phases, in order:
//
//   1. Time       frameCount + 1; game time advances by dt * timeScale (dt capped at
//                 Time::maximumDeltaTime). Then Start on components enabled since the last frame.
//   2. Fixed      as many fixed steps as game time needs: FixedUpdate on every enabled component,
//                 then the FixedStep systems (physics), then routines waiting for NextFixedStep.
//   3. Input      Input systems (touch gestures are delivered here; net polling, audio advance).
//   4. Start      Start on every component enabled since, in the order enabled.
//   5. Update     Update on every enabled component in an active object, in the order enabled.
//   6. Invokes    delayed calls that are due, in the order due.
//   7. Routines   routines waiting for the next frame, seconds, a condition or another routine.
//   8. Animate    Animate systems: tweens, then animators.
//   9. LateUpdate LateUpdate on every enabled component.
//  10. Render     Render systems draw the scene; then OnGUI on every enabled component; then
//                 the Present systems show the frame (with what OnGUI drew on it).
//  11. EndOfFrame routines waiting for the end of the frame, then the EndOfFrame systems.
//  12. Destroy    objects and components whose Destroy is due go. For each object, its whole tree:
//                 first OnDisable on every component, then OnDestroy, parents before children.
//  13. Scenes     a requested scene load happens; asynchronous loads advance.
//
// A component enabled during a frame gets Start at the next frame's Start phase. Components added
// or destroyed while a phase runs: the new ones wait for the next phase that lists them; destroyed
// ones are skipped from the moment they are destroyed.
//
// Delayed calls and routines are scheduled by detail/delayed_calls.h and detail/routine_runner.h;
// the calls below are their front. The bookkeeping that objects, components and scene loading need
// from the engine is private, reached by the core's own files through detail/engine_access.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene_system.h"

namespace fh {

namespace detail {
class RoutineRunner;
struct EngineAccess;
}  // namespace detail
class RunContext;

enum class Phase { FixedStep, Input, Animate, Render, EndOfFrame, Present };

struct EngineDef {
  bool headless = true;
};

/// Something that lives as long as the engine: a service such as the gesture recogniser, the tween
/// manager or the mixer. Made on first use by Engine::Service<T>() with a T(Engine&) constructor.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class Engine {
 public:
  explicit Engine(const EngineDef& def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; asserts if there is none.
  static Engine& Current();
  static bool Exists();

  const EngineDef& def() const { return def_; }

  /// Runs one frame of `dt` seconds (real time; game time is scaled).
  void Step(float dt);

  /// A system hook run every frame at `phase`, in the order added. Returns an id for RemoveSystem.
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(typeid(T), std::move(s));
    serviceOrder_.push_back(typeid(T));
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  SceneSystem& scenes() { return *scenes_; }

  // -- Application events ------------------------------------------------------------------------
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  /// OnApplicationQuit on every component; then the quit systems (saving preferences).
  void SendApplicationQuit();
  int AddQuitHandler(std::function<void()> fn);

  // -- Objects -----------------------------------------------------------------------------------
  /// Destroy(): at the end of the frame, or once `delay` game seconds have passed.
  void RequestDestroy(GameObject* go, float delay);
  void RequestDestroy(Component* c, float delay);
  /// DestroyImmediate(): OnDisable and OnDestroy now; the memory goes at the end of the frame.
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  /// Every live object, in creation order (roots and children).
  std::vector<GameObject*> AllObjects() const;
  const std::vector<GameObject*>& Roots(int scene) const;

  // -- Delayed calls (game seconds) ---------------------------------------------------------------
  void ScheduleInvoke(Component& c, std::string op, float delay, float repeat);
  void CancelInvokes(const Component& c, std::string_view op);
  bool HasInvoke(const Component& c, std::string_view op) const;
  /// A delayed call of code, not tied to a component unless `owner` is given.
  void InvokeLater(std::function<void()> fn, float delay, Component* owner = nullptr);

  // -- Routines ------------------------------------------------------------------------------------
  RoutineHandle StartRoutine(Component* owner, Routine routine, std::string name);
  void StopRoutines(const Component& owner, std::string_view name = {});
  void StopRoutine(const std::shared_ptr<RoutineState>& s);
  /// Fixed steps run so far.
  long long fixedStepCount() const;

  /// Calls `fn`, turning an escaping exception into an exception log line naming `what`.
  static void Guard(const char* what, const std::function<void()>& fn);

 private:
  struct Impl;
  // Bookkeeping of the core's own files, reached through detail::EngineAccess.
  friend struct detail::EngineAccess;
  GameObject* CreateObject(std::string name, int scene);
  std::vector<GameObject*>& MutableRoots(int scene);
  void OnComponentActivity(Component& c);  ///< enabled-state change bookkeeping
  void Activate(GameObject& go);           ///< activeInHierarchy became true
  void Deactivate(GameObject& go);         ///< activeInHierarchy became false
  detail::RoutineRunner& routineRunner();

  void runPhaseSystems(Phase p);
  void runStarts();
  void flushDestroys();
  void destroyObjectTree(GameObject* go);
  void disable(Component& c);
  void endLife(Component& c);
  void compactBehaviours();
  void compactObjects();
  void collectAll(GameObject* go, std::vector<GameObject*>& out) const;

  EngineDef def_;
  // The run's own state (run_context.h): first made, last to go.
  std::unique_ptr<RunContext> run_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<SceneSystem> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<std::type_index> serviceOrder_;
};

}  // namespace fh
