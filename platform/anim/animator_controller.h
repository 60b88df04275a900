// Animator controllers: the data of a state-machine animator — parameters, layers, states and the
// transitions between them — loaded from JSON files (comments allowed).
//
// Names are matched through `AnimatorHash`, a stable 32-bit hash (FNV-1a over the name's UTF-8
// bytes), so data and code may refer to a state by name or by hash. A state has a short name
// ("Idle") and a full path ("Base Layer.Idle", the layer's name, a dot, the state's name); both
// resolve.
//
// File layout:
//   { "parameters": [ { "name": "Scene", "type": "bool", "default": false },   // trigger|bool|float|int
//                     { "name": "Hide", "type": "trigger" } ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "clip": "idle", "speed": 1, "loop": true,
//                                 "length": 1.0 } ],                           // length if no clip
//                   "transitions": [ { "from": "Any State", "to": "Hide",
//                                      "conditions": [ { "parameter": "Hide" } ],
//                                      "hasExitTime": false, "exitTime": 0.9,  // normalized
//                                      "duration": 0.25,                        // seconds
//                                      "offset": 0,                             // normalized start
//                                      "canTransitionToSelf": false } ] } ] }
// Condition modes: triggers need none; bools take "equals"/"notEquals" with a "value" (no mode
// means equals true); floats "greater"/"less"; ints "equals"/"notEquals"/"greater"/"less".
//
// Validation reports every problem with the file, the layer, the state or transition and the
// field ("menu.json: layer 'Base Layer', state 'Idle': field 'speed': must be a number"); a file
// with errors gives no controller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

/// FNV-1a, 32 bits: stable across runs and builds.
uint32_t AnimatorHash(std::string_view name);

/// The name transitions use for "from any state".
inline constexpr std::string_view kAnyStateName = "Any State";

enum class AnimatorParameterType : uint8_t { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name;
  uint32_t hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  bool defaultBool = false;
  float defaultFloat = 0;
  int defaultInt = 0;
};

enum class AnimatorConditionMode : uint8_t { Trigger, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;  ///< index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
  bool boolValue = true;
  float floatValue = 0;
  int intValue = 0;
};

struct AnimatorTransition {
  int from = -1;  ///< state index, -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                ///< normalized time of the source state
  float duration = 0;                ///< seconds the layer reports being in transition
  float offset = 0;                  ///< normalized time the destination starts at
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

struct AnimatorState {
  std::string name;
  uint32_t nameHash = 0;
  uint32_t fullPathHash = 0;
  std::string clip;  ///< clip name, may be empty
  float speed = 1;
  std::optional<bool> loop;                     ///< the clip's own flag when not given
  std::optional<float> length;                  ///< seconds, when there is no clip (default 1)
  std::vector<AnimatorTransition> transitions;  ///< from this state, in file order
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;  ///< from any state, in file order

  /// Index of the state whose short name or full path has this hash, or -1.
  int FindState(uint32_t hash) const;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(uint32_t hash) const;
  /// Index of the first layer with this name, or -1.
  int FindLayer(std::string_view name) const;
};

struct AnimatorControllerLoadResult {
  std::shared_ptr<const AnimatorController> controller;  ///< null when there are errors
  std::vector<std::string> errors;
};

/// Parses controller JSON; `source` names it in errors, which are also logged.
AnimatorControllerLoadResult ParseAnimatorController(std::string_view text, std::string_view source);
AnimatorControllerLoadResult LoadAnimatorController(const std::filesystem::path& file);

}  // namespace fh
