// Animator controllers: JSON text parsed into a controller. An accepted controller must only
// point at states and parameters that exist, and an animator must run on it: every trigger set,
// bools flipped, a few seconds of updates.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"

namespace {

// With three states, from may run from -1 to 2 but to only from 0 to 2, so a transition can lack a
// source index but never a target. The casts to int keep the comparison signed; against an
// unsigned size, -1 would turn into a huge number and fail.
void CheckTransition(const fh::AnimatorController& c, const fh::AnimatorLayer& layer,
                     const fh::AnimatorTransition& t) {
  FH_FUZZ_CHECK(t.from >= -1 && t.from < int(layer.states.size()));
  FH_FUZZ_CHECK(t.to >= 0 && t.to < int(layer.states.size()));
  for (const auto& cond : t.conditions)
    FH_FUZZ_CHECK(cond.parameter >= 0 && cond.parameter < int(c.parameters.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  auto result = fh::ParseAnimatorController(fh::fuzz::AsText(data, size), "fuzz.json");
  // Exactly one outcome is allowed: a controller without errors, or errors without a controller.
  FH_FUZZ_CHECK(!result.controller == !result.errors.empty());
  if (!result.controller) return 0;
  const fh::AnimatorController& c = *result.controller;
  for (const auto& layer : c.layers) {
    FH_FUZZ_CHECK(!layer.states.empty());
    // Needs the non-empty check above, since no index fits an empty list.
    FH_FUZZ_CHECK(layer.defaultState >= 0 && layer.defaultState < int(layer.states.size()));
    for (const auto& t : layer.anyState) CheckTransition(c, layer, t);
    for (const auto& s : layer.states) {
      for (const auto& t : s.transitions) CheckTransition(c, layer, t);
    }
  }

  fh::Animator animator(result.controller);
  // Over the three rounds bools go true, false, true, floats -0.5, 0.5, 1.5, and integers -1, 0,
  // 1, so conditions meet values on both sides of zero.
  for (int round = 0; round < 3; ++round) {
    for (const auto& p : c.parameters) {
      switch (p.type) {
        case fh::AnimatorParameterType::Trigger:
          animator.SetTrigger(p.hash);
          break;
        case fh::AnimatorParameterType::Bool:
          animator.SetBool(p.name, round % 2 == 0);
          break;
        case fh::AnimatorParameterType::Float:
          animator.SetFloat(p.name, float(round) - 0.5f);
          break;
        case fh::AnimatorParameterType::Int:
          animator.SetInteger(p.name, round - 1);
          break;
      }
    }
    // Thirty steps of 1/30 s give each round about one second to react before the parameters
    // change again.
    for (int frame = 0; frame < 30; ++frame) animator.Update(1.0f / 30.0f);
  }
  return 0;
}
