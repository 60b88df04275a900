// Component: behaviour attached to a scene object.
//
// The engine calls a component's hooks in this order (the frame's phases are in engine.h):
//
//   Awake        once, when its object is first active in the hierarchy (at creation if active);
//                called although the component itself may be disabled.
//   OnEnable     each time it becomes enabled while its object is active (right after Awake the
//                first time); also after activation of its object.
//   Start        once, before its first Update, on the first update phase at which it is enabled.
//                A component enabled during Update starts on the next frame.
//   FixedUpdate  every fixed step (0.02 s of game time by default; as many per frame as time needs).
//   Update       every frame, while enabled and active.
//   LateUpdate   every frame, after animators and tweens have advanced.
//   OnGUI        the on-screen drawing pass, after the scene has been drawn.
//   OnDisable    when it stops being enabled or its object stops being active; before OnDestroy.
//   OnDestroy    when it or its object is destroyed, if Awake had run.
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit, OnSceneLoaded: on every awake,
//   enabled component, when the app is paused or resumed, gains or loses focus, is quitting, or a
//   scene finished loading.
//
// Within one scene, objects are created, awoken and enabled in file order, a parent before its
// children, and a component's hooks run in the order its object holds components. A hook that
// changes activity (SetActive inside OnEnable) takes effect at once: the engine re-checks before
// each further call.
//
// Delayed calls (Invoke) name a registered operation; they run even while the object is inactive
// and end when the component is destroyed. Routines (StartRoutine) are multi-frame coroutines owned
// by the component: they stop when it is destroyed or its object is deactivated.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace fh {

class Transform;
class GameObject;
class Component;
struct SceneInfo;

namespace detail {
Component* AttachComponent(GameObject& go, std::unique_ptr<Component> c);
struct EngineAccess;
}  // namespace detail

/// A part of a component that follows its owner's enabling (GestureSubscriptions, for one): told
/// right after the owner's OnEnable and right after its OnDisable. A destroyed component is disabled
/// first, so a follower needs no word of the destruction.
class EnableFollower {
 public:
  virtual void OwnerEnabled() = 0;
  virtual void OwnerDisabled() = 0;

 protected:
  ~EnableFollower() = default;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const {
    FH_ASSERT(gameObject_ != nullptr, "a component is used before it is added to an object");
    return *gameObject_;
  }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual const TypeInfo& GetTypeInfo() const = 0;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // -- Delayed calls of registered no-argument operations, in game seconds -------------------
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view op) const;

  // -- Routines -------------------------------------------------------------------------------
  /// Runs the routine now until its first wait. Refused (with an error line) if the object is
  /// inactive. `name` lets StopRoutine(name) find it.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  /// Starts the registered routine operation `op` (TypeBuilder::routine).
  RoutineHandle StartRoutine(std::string_view op);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // -- Hooks ----------------------------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnSceneLoaded(const SceneInfo& /*scene*/) {}

  /// `f` follows this component's enabling until Unfollow; a member of the component, so that it
  /// goes no later than the component.
  void Follow(EnableFollower& f);
  void Unfollow(EnableFollower& f);

 private:
  // The engine's bookkeeping of the component's life, reached through detail::EngineAccess.
  struct State {
    bool awoken = false;
    bool enabledCalled = false;  ///< OnEnable ran and OnDisable has not since
    bool started = false;
    bool startQueued = false;
    bool destroyPending = false;
    bool destroyed = false;
    int slot = -1;  ///< index in the engine's list of enabled components
    /// Index in the engine's list of each per-frame hook the class overrides (FixedUpdate,
    /// Update, LateUpdate, OnGUI), -1 when not listed.
    int hookSlots[4] = {-1, -1, -1, -1};
  };
  State& engineState() { return state_; }
  const State& engineState() const { return state_; }

  friend class Engine;
  friend class GameObject;
  friend struct detail::EngineAccess;
  friend Component* detail::AttachComponent(GameObject& go, std::unique_ptr<Component> c);
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  State state_;
  std::vector<EnableFollower*> followers_;
};

}  // namespace fh

#include "platform/core/game_object.h"

namespace fh {
template <class T>
T* Component::GetComponent() const {
  return gameObject().GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject().GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject().GetComponentInParent<T>();
}
}  // namespace fh
