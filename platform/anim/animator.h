// Animator: the runtime of one animator controller — its parameters, the current state of each
// layer, and the transitions between states — advanced by the caller each frame. No objects:
// the object layer feeds it game time and applies its output through a `ClipBinding`.
//
// Parameters: triggers stay set until a transition that tests them fires (which resets exactly the
// triggers in its conditions) or `ResetTrigger`; bools, floats and ints hold their value. Setting
// or reading a parameter that does not exist, or has another type, logs a warning and does nothing
// (reads give false / 0).
//
// Update(dt), per layer in order: the current state's time advances by
// dt × animator speed × state speed (normalized time = seconds played ÷ the state's length; the
// length is its clip's, else the state's own, else 1 s). Events of the state's clip crossed by that
// step are reported in order (layers with weight 0 report none). Then, unless the layer is in a
// transition, the transitions are tested — the any-state ones first, then the current state's, each
// list in file order — and the first one whose conditions all hold (and whose exit time has been
// reached, if it has one) fires: the layer switches to the destination at once, starting at the
// transition's offset, and reports `IsInTransition` for the transition's duration in seconds (no
// other transition fires meanwhile). At most one transition fires per layer per update. An exit time
// below 1 on a looping state is reached once per pass; otherwise when the normalized time gets there.
// Any-state transitions never lead to the state the layer is in unless `canTransitionToSelf`.
//
// Play(state, layer, normalizedTime) switches at once and ends any transition; triggers are left
// alone, so a trigger set in the same frame is tested against the new state on the next update.
// Without a normalized time, a state that is already playing is not restarted (a different state
// starts at 0). `layer` -1 plays on the first layer that has the state. Unknown states log an error.
//
// Layer weights are in [0, 1]; the base layer (index 0) always weighs 1.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/clip.h"

namespace fh {

struct AnimatorStateInfo {
  uint32_t fullPathHash = 0;  ///< hash of "<layer name>.<state name>"
  uint32_t shortNameHash = 0;
  float normalizedTime = 0;  ///< passes played; not wrapped (1.5 = half way through the second)
  float length = 0;          ///< seconds
  float speed = 1;
  bool loop = false;

  /// True for the state's short name or its full path.
  bool IsName(std::string_view name) const;
};

class Animator {
 public:
  using EventHandler = std::function<void(const ClipEvent&)>;
  /// Without a normalized time: keep a state that is already playing, start another at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  /// `clips` resolves the states' clip names; a name it lacks logs a warning and the state plays
  /// without a clip. The controller must not be null.
  explicit Animator(std::shared_ptr<const AnimatorController> controller, const ClipLibrary* clips = nullptr);

  const AnimatorController& controller() const { return *controller_; }

  // Parameters
  void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
  void SetTrigger(uint32_t hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
  void ResetTrigger(uint32_t hash);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  /// True while a trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const {
    return controller_->FindParameter(AnimatorHash(name)) >= 0;
  }

  // Layers
  int layerCount() const { return int(layers_.size()); }
  /// Index of the first layer with that name, or -1.
  int GetLayerIndex(std::string_view name) const { return controller_->FindLayer(name); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // States
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  void Play(uint32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
  bool HasState(int layer, uint32_t stateHash) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// The clip of the layer's current state, or nullptr (no clip, or no such layer).
  const Clip* GetCurrentClip(int layer) const;
  bool IsInTransition(int layer) const;

  /// Multiplies every state's speed; 1 by default.
  float speed = 1;

  /// Back to the start: every layer in its default state at time 0, parameters at their defaults.
  void Rebind();

  /// Advances by `dt` seconds (see above); events crossed go to `onEvent`. A handler may call Play
  /// on this animator: the layer's remaining events and its transitions are skipped this frame.
  void Update(float dt, const EventHandler& onEvent = nullptr);
  /// Writes each layer's current clip values, base layer first, later layers by their weight.
  void Apply(ClipBinding& binding) const;

 private:
  struct StateRun {
    std::shared_ptr<const Clip> clip;
    float length = 1;
    bool loop = false;
  };
  struct LayerRun {
    int state = 0;
    double time = 0;  ///< seconds played in the current state
    float weight = 1;
    float transitionLeft = 0;
    bool fresh = true;     ///< the next step includes the state's first instant (events at 0)
    uint32_t entries = 0;  ///< counts state entries, to notice a Play from an event handler
    std::vector<StateRun> states;
  };
  union Value {
    bool b;
    float f;
    int i;
  };

  int Param(uint32_t hash, AnimatorParameterType type, std::string_view what) const;
  bool Holds(const AnimatorTransition& t, const LayerRun& run, double prevN, double newN) const;
  void Enter(LayerRun& run, int state, float normalizedTime);
  float Normalized(const LayerRun& run) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerRun> layers_;
  std::vector<const ClipEvent*> crossed_;
};

}  // namespace fh
