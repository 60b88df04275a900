// Children at the parental gate, played by seeded drivers on the virtual clock. Each press takes a
// quarter of a second; a press while the gate is shut is a press of the parents' button, so every
// driver closes and reopens the gate as it goes. Used by the safety tests (short runs) and by the
// gate benchmark (the figures in the README).
//
//   RandomKeys         any key of the keypad at random: a digit, confirm or close
//   SameKey            one digit over and over (its own for each seed), each followed by confirm
//   CopyFirstDigit     the first digit on the card, then confirm
//   CopyAnyShownDigit  a digit on the card at random, then confirm
//
// The three last ones press close now and then (one press in twelve, as often as RandomKeys).
// While the gate is cooling down every press is ignored, so a run jumps the clock to the end of
// the cool-down (a whole number of presses) instead of pressing through it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/register_types.h"
#include "menu/register_types.h"
#include "parents/math_unlocker.h"
#include "parents/parents_button_controller.h"
#include "parents/register_types.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/text.h"
#include "platform/ui/register_types.h"
#include "tests/support/harness.h"

namespace fh::test {

enum class GateDriver { RandomKeys, SameKey, CopyFirstDigit, CopyAnyShownDigit };

inline const char* GateDriverName(GateDriver driver) {
  switch (driver) {
    case GateDriver::RandomKeys:
      return "random keys";
    case GateDriver::SameKey:
      return "same key";
    case GateDriver::CopyFirstDigit:
      return "copy the first digit";
    case GateDriver::CopyAnyShownDigit:
      return "copy any shown digit";
  }
  return "?";
}

struct GateRun {
  /// Seconds from the first press to the pass; negative when the gate held until the limit.
  double secondsToPass = -1;
  /// Confirms whose copied digit was the answer (must stay 0).
  long long copiedRight = 0;
  long long confirms = 0;
};

inline constexpr double kGatePressSeconds = 0.25;

// The gate with its three labels and lock message, and the parents' button that opens it.
inline const char* kGateDriverScene = R"({"objects": [
  {"name": "Gate", "components": [{"type": "MathUnlocker", "Actor": "Gate/Window", "_lockMessage": "Gate/Window/Lock",
     "StartText": "Gate/Window/Start", "PuzzleText": "Gate/Window/Puzzle", "AnswerText": "Gate/Window/Answer"}],
   "children": [{"name": "Window", "active": false, "children": [
     {"name": "Start", "components": [{"type": "Text"}]},
     {"name": "Puzzle", "components": [{"type": "Text"}]},
     {"name": "Answer", "components": [{"type": "Text"}]},
     {"name": "Lock", "active": false}]}]},
  {"name": "Parents", "components": [{"type": "ParentsButtonController"}]}]})";

/// Plays one child with `driver` from `seed` until the gate passes or `limitSeconds` go by.
inline GateRun DriveGate(GateDriver driver, std::uint64_t seed, double limitSeconds) {
  using Vantor::MathUnlocker;
  Harness h({.dt = static_cast<float>(kGatePressSeconds)});
  RegisterUiTypes();
  RegisterFrameworkTypes();
  RegisterMenuTypes();
  RegisterParentsTypes();
  h.engine().scenes().Register("ForParents", [] {});
  h.LoadSceneText(kGateDriverScene, "Menu");
  auto* parents = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  Random::InitState(static_cast<int>(seed * 7919 + 1));
  Pcg32 child(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(driver));
  const int sameKey = static_cast<int>(child.Next() % 10);

  GateRun run;
  bool passed = false;
  const int handler = MathUnlocker::OnComplete().Add([&] { passed = true; });
  const double start = Time::realtimeSinceStartup;
  bool digitNext = true;  // the drivers that aim alternate a digit and confirm
  while (!passed && Time::realtimeSinceStartup - start < limitSeconds) {
    if (const double left = MathUnlocker::CooldownLeft(); left > 0) {
      Time::realtimeSinceStartup += std::ceil(left / kGatePressSeconds) * kGatePressSeconds;
      h.Step();
      continue;
    }
    MathUnlocker* gate = MathUnlocker::Instance();
    const std::uint32_t roll = child.Next();
    if (!MathUnlocker::IsShow()) {
      parents->Open();
    } else if (driver == GateDriver::RandomKeys) {
      const int key = static_cast<int>(roll % 12);  // 0-9 digits, 10 confirm, 11 close
      if (key < 10) {
        gate->Set(key);
      } else if (key == 10) {
        ++run.confirms;
        gate->Ok();
      } else {
        gate->Close();
      }
    } else if (roll % 12 == 11) {
      gate->Close();
    } else if (!digitNext) {
      ++run.confirms;
      const bool copiedTheAnswer = driver != GateDriver::SameKey && gate->_answer == gate->_members[1];
      if (copiedTheAnswer) ++run.copiedRight;
      gate->Ok();
      digitNext = true;
    } else {
      int digit = sameKey;
      if (driver != GateDriver::SameKey) {
        std::vector<int> shown;
        for (const std::string* label : {&gate->StartText->text, &gate->AnswerText->text}) {
          for (char c : *label) {
            if (c >= '0' && c <= '9') shown.push_back(c - '0');
          }
        }
        digit = driver == GateDriver::CopyFirstDigit ? shown.front() : shown[(roll >> 8) % shown.size()];
      }
      gate->Set(digit);
      digitNext = false;
    }
    h.Step();
  }
  MathUnlocker::OnComplete().Remove(handler);
  if (passed) run.secondsToPass = Time::realtimeSinceStartup - start;
  return run;
}

}  // namespace fh::test
