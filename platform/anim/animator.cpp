/*
 * Runs a controller's state machines: each layer has one current state, a clock in seconds and a
 * transition countdown, and the layers share one set of parameter values. The constructor resolves
 * clips, lengths and loop flags once, then Rebind sets the starting values. Update moves the
 * clocks, reports events and fires transitions; Apply then samples the resulting states without
 * changing them. State changes go through Enter, whether they come from Play, a transition or
 * Rebind, so its entry counter shows Update when a handler has switched the state.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>  // Required for: std::floor, std::fmod

#include "platform/core/log.h"
#include "platform/core/math.h"  // Required for: Clamp01

namespace fh {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const uint32_t h = AnimatorHash(name);
  return h == fullPathHash || h == shortNameHash;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller, const ClipLibrary* clips)
    : controller_(std::move(controller)) {
  // The layers and their states are built in the controller's order, so one index serves both the
  // shared definition and the run data here.
  layers_.resize(controller_->layers.size());
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = controller_->layers[l];
    for (const AnimatorState& s : layer.states) {
      StateRun run;
      if (!s.clip.empty()) {
        const auto it = clips ? clips->find(s.clip) : ClipLibrary::const_iterator();
        if (clips && it != clips->end())
          run.clip = it->second;
        else
          Log::Warningf("Animator {}: layer '{}', state '{}': clip '{}' is not loaded", controller_->name,
                        layer.name, s.name, s.clip);
      }
      // A clip of zero length is passed over here, since the length is later used as a divisor.
      // With such a clip and no length on the state, the state lasts 1 s.
      run.length = run.clip && run.clip->length > 0 ? run.clip->length : s.length.value_or(1.0f);
      // The state's own loop setting wins over the clip's; with neither, the state does not loop.
      run.loop = s.loop.value_or(run.clip ? run.clip->loop : false);
      layers_[l].states.push_back(std::move(run));
    }
  }
  Rebind();
}

void Animator::Rebind() {
  // The parameter's type decides which union member is live. Reads elsewhere must use the same
  // member, which Param and the switch in Holds ensure.
  values_.resize(controller_->parameters.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = controller_->parameters[i];
    switch (p.type) {
      case AnimatorParameterType::Trigger:
        values_[i].b = false;
        break;
      case AnimatorParameterType::Bool:
        values_[i].b = p.defaultBool;
        break;
      case AnimatorParameterType::Float:
        values_[i].f = p.defaultFloat;
        break;
      case AnimatorParameterType::Int:
        values_[i].i = p.defaultInt;
        break;
    }
  }
  for (size_t l = 0; l < layers_.size(); ++l) {
    // Weights set through SetLayerWeight are discarded here in favour of the controller's.
    layers_[l].weight = l == 0 ? 1.0f : controller_->layers[l].weight;
    Enter(layers_[l], controller_->layers[l].defaultState, 0);
  }
}

// [Parameters]

int Animator::Param(uint32_t hash, AnimatorParameterType type, std::string_view what) const {
  // The returned index is valid for both controller_->parameters and values_. Callers must test
  // for -1 before indexing.
  const int i = controller_->FindParameter(hash);
  if (i < 0) {
    Log::Warningf("Animator {}: {}: no such parameter (hash {})", controller_->name, what, hash);
    return -1;
  }
  if (controller_->parameters[size_t(i)].type != type) {
    Log::Warningf("Animator {}: {}: parameter '{}' has another type", controller_->name, what,
                  controller_->parameters[size_t(i)].name);
    return -1;
  }
  return i;
}

void Animator::SetTrigger(uint32_t hash) {
  if (int i = Param(hash, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(uint32_t hash) {
  if (int i = Param(hash, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[size_t(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool v) {
  if (int i = Param(AnimatorHash(name), AnimatorParameterType::Bool, name); i >= 0) values_[size_t(i)].b = v;
}
void Animator::SetFloat(std::string_view name, float v) {
  if (int i = Param(AnimatorHash(name), AnimatorParameterType::Float, name); i >= 0) values_[size_t(i)].f = v;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (int i = Param(AnimatorHash(name), AnimatorParameterType::Int, name); i >= 0) values_[size_t(i)].i = v;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Param(AnimatorHash(name), AnimatorParameterType::Bool, name);
  return i >= 0 && values_[size_t(i)].b;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Param(AnimatorHash(name), AnimatorParameterType::Float, name);
  return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Param(AnimatorHash(name), AnimatorParameterType::Int, name);
  return i >= 0 ? values_[size_t(i)].i : 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Param(AnimatorHash(name), AnimatorParameterType::Trigger, name);
  return i >= 0 && values_[size_t(i)].b;
}

// [Layers and states]

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[size_t(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount()) return;  // the base layer always weighs 1
  layers_[size_t(layer)].weight = Clamp01(weight);
}

bool Animator::HasState(int layer, uint32_t hash) const {
  return layer >= 0 && layer < layerCount() && controller_->layers[size_t(layer)].FindState(hash) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Play(AnimatorHash(state), layer, normalizedTime);
}

void Animator::Play(uint32_t hash, int layer, float normalizedTime) {
  if (layer < 0) {
    // The loop ends at the first match because layer stops being negative. Without a match it
    // stays -1 and falls into the error below.
    for (int l = 0; l < layerCount() && layer < 0; ++l)
      if (HasState(l, hash)) layer = l;
  }
  const int state =
      layer >= 0 && layer < layerCount() ? controller_->layers[size_t(layer)].FindState(hash) : -1;
  if (state < 0) {
    Log::Errorf("Animator {}: Play: layer {} has no state with hash {}", controller_->name, layer, hash);
    return;
  }
  LayerRun& run = layers_[size_t(layer)];
  // Cleared before the early return below, so playing the current state again also ends a running
  // transition while its clock continues.
  run.transitionLeft = 0;
  // kKeepTime is minus infinity, so it must be replaced by a real time before Enter multiplies it
  // by the length.
  if (normalizedTime == kKeepTime) {
    if (run.state == state) return;
    normalizedTime = 0;
  }
  Enter(run, state, normalizedTime);
}

void Animator::Enter(LayerRun& run, int state, float normalizedTime) {
  run.state = state;
  // Converts passes to seconds: 0.25 in a state of 2 s starts at 0.5 s.
  run.time = double(normalizedTime) * run.states[size_t(state)].length;
  run.fresh = true;
  // Counted even when the state is entered again, so a restart of the same state is noticed as
  // well as a switch.
  ++run.entries;
}

float Animator::Normalized(const LayerRun& run) const {
  return float(run.time / run.states[size_t(run.state)].length);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const LayerRun& run = layers_[size_t(layer)];
  const AnimatorState& s = controller_->layers[size_t(layer)].states[size_t(run.state)];
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.nameHash;
  info.normalizedTime = Normalized(run);
  info.length = run.states[size_t(run.state)].length;
  info.loop = run.states[size_t(run.state)].loop;
  info.speed = s.speed;
  return info;
}

const Clip* Animator::GetCurrentClip(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  const LayerRun& run = layers_[size_t(layer)];
  return run.states[size_t(run.state)].clip.get();
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[size_t(layer)].transitionLeft > 0;
}

// [Update]

bool Animator::Holds(const AnimatorTransition& t, const LayerRun& run, double prevN, double newN) const {
  if (t.hasExitTime) {
    const bool loop = run.states[size_t(run.state)].loop;
    bool reached;
    // An exit time of 1 or more counts total passes even on a loop: 2.5 needs two and a half
    // passes. A state that does not loop stays past its exit time, so conditions met later can
    // still fire.
    if (!loop || t.exitTime >= 1)
      reached = newN >= t.exitTime;
    else
      reached = newN - std::floor(newN) >= t.exitTime || std::floor(newN) > std::floor(prevN);
    if (!reached) return false;
  }
  // All conditions must hold. An empty list passes, leaving the exit time, if there is one, as the
  // sole gate.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[size_t(c.parameter)];
    switch (controller_->parameters[size_t(c.parameter)].type) {
      case AnimatorParameterType::Trigger:
        if (!v.b) return false;
        break;
      case AnimatorParameterType::Bool:
        // Fails when the match result disagrees with the mode. Value true, wanted true, mode
        // NotEquals: the match is true, Equals is false, so the condition fails.
        if ((v.b == c.boolValue) != (c.mode == AnimatorConditionMode::Equals)) return false;
        break;
      case AnimatorParameterType::Float:
        // Modes other than Greater are tested as Less. Both are strict, so a value equal to the
        // threshold satisfies neither.
        if (c.mode == AnimatorConditionMode::Greater ? !(v.f > c.floatValue) : !(v.f < c.floatValue))
          return false;
        break;
      case AnimatorParameterType::Int: {
        bool ok = false;
        switch (c.mode) {
          case AnimatorConditionMode::Equals:
            ok = v.i == c.intValue;
            break;
          case AnimatorConditionMode::NotEquals:
            ok = v.i != c.intValue;
            break;
          case AnimatorConditionMode::Greater:
            ok = v.i > c.intValue;
            break;
          case AnimatorConditionMode::Less:
            ok = v.i < c.intValue;
            break;
          case AnimatorConditionMode::Trigger:
            break;
        }
        if (!ok) return false;
        break;
      }
    }
  }
  return true;
}

void Animator::Update(float dt, const EventHandler& onEvent) {
  // A negative dt counts as zero time for the state clocks.
  const double step = std::max(0.0f, dt) * double(speed);
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    const AnimatorLayer& layer = controller_->layers[l];
    const AnimatorState& state = layer.states[size_t(run.state)];
    // This and state refer to the state at the start of the step. They are out of date once a
    // handler calls Play, so the layer is abandoned in that case.
    const StateRun& sr = run.states[size_t(run.state)];
    const double from = run.time;
    run.time += step * state.speed;
    // Tells CollectEvents to include the starting instant on the first step after an entry, so an
    // event at time 0 is not lost. The flag is used up even when the layer's weight is 0.
    const bool includeStart = run.fresh;
    run.fresh = false;
    if (onEvent && sr.clip && run.weight > 0) {
      std::vector<const ClipEvent*> crossed;
      // The buffer is taken out of the member while handlers run, so a nested Update cannot
      // overwrite the list being walked. Swapping it back keeps its capacity for the next layer or
      // frame.
      crossed.swap(crossed_);
      crossed.clear();
      sr.clip->CollectEvents(from, run.time, sr.loop ? ClipWrapMode::Loop : ClipWrapMode::Once, includeStart,
                             crossed);
      const uint32_t entries = run.entries;
      for (const ClipEvent* e : crossed) {
        onEvent(*e);
        // The remaining events belong to the state that was left.
        if (run.entries != entries) break;
      }
      crossed_.swap(crossed);
      // The newly entered state keeps its start time and fresh flag until the next update.
      if (run.entries != entries) continue;
    }
    if (run.transitionLeft > 0) {
      // Counts plain dt, not scaled by the animator's or state's speed. The update that brings it
      // to 0 still skips the tests, so the next transition can fire one update later at the
      // earliest.
      run.transitionLeft = std::max(0.0f, run.transitionLeft - dt);
      continue;
    }
    const double prevN = from / sr.length, newN = run.time / sr.length;
    const AnimatorTransition* fired = nullptr;
    for (const AnimatorTransition& t : layer.anyState)
      if ((t.to != run.state || t.canTransitionToSelf) && Holds(t, run, prevN, newN)) {
        fired = &t;
        break;
      }
    if (!fired)
      for (const AnimatorTransition& t : state.transitions)
        if (Holds(t, run, prevN, newN)) {
          fired = &t;
          break;
        }
    if (!fired) continue;
    // Parameters are shared between layers, so a trigger consumed here is already clear when later
    // layers are tested in this same update.
    for (const AnimatorCondition& c : fired->conditions)
      if (controller_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
        values_[size_t(c.parameter)].b = false;
    // The offset is in passes, like Play's time: 0.5 into a state of 2 s starts at 1 s. Time left
    // over from this step is not carried across.
    Enter(run, fired->to, fired->offset);
    run.transitionLeft = fired->duration;
  }
}

void Animator::Apply(ClipBinding& binding) const {
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& run = layers_[l];
    const StateRun& sr = run.states[size_t(run.state)];
    // Skipped layers write nothing, so values from earlier layers stand. Only the current state is
    // sampled, even during a transition; the state that was left is not blended in.
    if (!sr.clip || run.weight <= 0) continue;
    sr.clip->Sample(sr.clip->LocalTime(run.time, sr.loop ? ClipWrapMode::Loop : ClipWrapMode::ClampForever),
                    binding, l == 0 ? 1.0f : run.weight);
  }
}

}  // namespace fh
