// The engine's bookkeeping, for the core's own files only: objects made into a scene, the lists of
// root objects, activity changes, the routine scheduler and a component's lifecycle state. Engine,
// Component and GameObject keep these private and name this one friend, so that components see
// only the calls meant for them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace fh::detail {

struct EngineAccess {
  /// A new, inactive root object of `scene` (not yet awoken).
  static GameObject* CreateObject(std::string name, int scene) {
    return Engine::Current().CreateObject(std::move(name), scene);
  }
  /// The root objects of a scene, in order; callers keep it in step with the objects' parents.
  static std::vector<GameObject*>& Roots(int scene) { return Engine::Current().MutableRoots(scene); }
  /// The object became active (or inactive) in the hierarchy: wake, enable or disable what it holds.
  static void Activate(GameObject& go) { Engine::Current().Activate(go); }
  static void Deactivate(GameObject& go) { Engine::Current().Deactivate(go); }
  /// A component's enabled flag or its object's activity changed: OnEnable or OnDisable as due.
  static void ComponentActivity(Component& c) { Engine::Current().OnComponentActivity(c); }
  static RoutineRunner& Routines() { return Engine::Current().routineRunner(); }

  static Component::State& State(Component& c) { return c.state_; }
  static const Component::State& State(const Component& c) { return c.state_; }
  /// Moves an object and its descendants to another scene's books (the root list is the caller's).
  static void SetScene(GameObject& go, int scene) { go.setScene(scene); }
};

}  // namespace fh::detail
