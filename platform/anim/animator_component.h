// Animator (the component): a scene object's state-machine animation. Scene data names it "Animator".
//
//   {"type": "Animator", "runtimeAnimatorController": "Animations/Menu/menu", "speed": 1}
//
// It runs its controller (animation_assets.h: the controller file with its clips) through the
// Animator runtime (animator.h: parameters, layers, states, transitions, exit times, events) and
// writes the clips' curves to its object and children (scene_clip_binding.h). It advances each
// frame on game time after the tweens (animation_system.h); events call operations of the
// components on its object, each once per pass, in order.
//
// States are named by their short name ("Idle") or full path ("Base Layer.Idle"); `layer` -1
// means the first layer that has the state. Play without a normalized time keeps a state that is
// already playing; Play(state, layer, 0) restarts it. Triggers stay set until a transition
// consumes them or ResetTrigger. Without a controller every call is a quiet no-op and reads give
// defaults. A name the controller does not know logs a warning (an unknown state: an error).
//
// Enabling: the first enable starts every layer in its default state. Disabling it, or
// deactivating its object, stops it; the next enable starts again from the default states with
// the parameters at their defaults. A new controller (SetRuntimeAnimatorController) does the same
// at once.
//
// Bindable operations: Play(string), SetTrigger(string), ResetTrigger(string), SetBoolTrue(string),
// SetBoolFalse(string), Rebind().
//
// The C++ class is AnimatorComponent because fh::Animator is the runtime it owns (`runtime()`).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animation_assets.h"
#include "platform/anim/animator.h"
#include "platform/anim/scene_clip_binding.h"
#include "platform/core/component.h"

namespace fh {

class AnimatorComponent : public Component {
  FH_COMPONENT_NAMED(AnimatorComponent, Component, "Animator")
 public:
  static constexpr float kKeepTime = Animator::kKeepTime;

  // -- Controller -------------------------------------------------------------------------------
  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
  /// Swaps the controller (null: none); the animator starts again in the new default states.
  void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
  /// The runtime, or nullptr without a controller.
  Animator* runtime() { return Runtime(); }

  /// Multiplies every state's speed; 1 by default, 0 holds.
  float speed = 1;

  // -- Parameters -------------------------------------------------------------------------------
  void SetTrigger(std::string_view name);
  void SetTrigger(uint32_t hash);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  bool HasParameter(std::string_view name);

  // -- States and layers ------------------------------------------------------------------------
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  void Play(uint32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);
  bool HasState(int layer, uint32_t stateHash);
  int layerCount();
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);
  /// Back to the default states, parameters at their defaults.
  void Rebind();

  // -- Hooks and frame step ---------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Advances by `dt` game seconds and writes the pose (called by the AnimationSystem).
  void Advance(float dt);

 private:
  Animator* Runtime();
  void PlayBound(std::string state) { Play(std::string_view(state)); }
  void SetTriggerBound(std::string name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerBound(std::string name) { ResetTrigger(std::string_view(name)); }
  void SetBoolTrue(std::string name) { SetBool(name, true); }
  void SetBoolFalse(std::string name) { SetBool(name, false); }

  std::shared_ptr<RuntimeAnimatorController> controller_;
  // Shared so that an event handler that swaps the controller or destroys this component cannot
  // pull the runtime away while it is stepping.
  std::shared_ptr<Animator> runtime_;
  std::unique_ptr<SceneClipBinding> binding_;
  std::shared_ptr<const Animator::EventHandler> onEvent_;
  bool restartOnEnable_ = false;
};

}  // namespace fh
