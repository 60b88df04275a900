/*
 * Runs an Animator over one JSON controller and two small clips, and checks which state each layer
 * is in after hand-picked time steps. The fixture parses controller and clips anew for each of its
 * tests; a test builds its own Animator from them, sets parameters or calls Play, calls Update,
 * then reads back states, triggers, events or curve writes. Order matters: a parameter takes
 * effect in the next Update, while Play switches at once. The last test skips the Animator and
 * pins the error list of the controller parser.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fh {
namespace {

// A menu-like controller: a base layer driven by a trigger, a bool, an exit time, an int and a
// float, and an any-state transition; an overlay layer with its own weight.
constexpr const char* kController = R"({
  "parameters": [
    { "name": "Hide", "type": "trigger" },
    { "name": "Scene", "type": "bool", "default": false },
    { "name": "Mood", "type": "int", "default": 2 },
    { "name": "Speed", "type": "float", "default": 0.5 },
    { "name": "Panic", "type": "trigger" }
  ],
  "layers": [
    { "name": "Base Layer", "defaultState": "Idle",
      "states": [
        { "name": "Idle", "clip": "idle", "loop": true },
        { "name": "Hidden", "length": 2 },
        { "name": "Walk", "length": 1, "loop": true },
        { "name": "Pop", "length": 0.5 },
        { "name": "Sad" },
        { "name": "Run" },
        { "name": "Scared" }
      ],
      "transitions": [
        { "from": "Any State", "to": "Scared", "conditions": [ { "parameter": "Panic" } ], "duration": 0.25 },
        { "from": "Idle", "to": "Hidden", "conditions": [ { "parameter": "Hide" } ] },
        { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Scene", "mode": "equals", "value": true } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Scene", "mode": "equals", "value": false } ],
          "hasExitTime": true, "exitTime": 0.5 },
        { "from": "Hidden", "to": "Pop", "hasExitTime": true, "exitTime": 1 },
        { "from": "Pop", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
        { "from": "Idle", "to": "Sad", "conditions": [ { "parameter": "Mood", "mode": "less", "value": 1 } ] },
        { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "greater", "value": 2.5 } ] }
      ] },
    { "name": "Face", "weight": 0.5, "defaultState": "Blink",
      "states": [ { "name": "Blink", "clip": "blink", "loop": true } ] }
  ]
})";

// googletest constructs a new fixture for each test, so nothing set in one test reaches the next.
// The Animator is a local of the test body and is handed the address of clips; it is destroyed
// before the fixture, so that address stays valid for its whole life.
struct Fixture : ::testing::Test {
  Fixture() {
    // The streamed text is evaluated only when the expectation fails. The check for empty errors
    // covers a null clip that came without a message, where front() would be undefined.
    auto parse = [](const char* text, const char* name) {
      auto r = ParseClip(text, name);
      EXPECT_TRUE(r.clip) << (r.errors.empty() ? "" : r.errors.front());
      return r.clip;
    };
    // Position x climbs from 0 to 10 over one second, so its value is ten times the local time: 5
    // at 0.5 s. "Step" sits mid-pass, away from the loop's ends.
    clips["idle"] = parse(R"({ "length": 1, "loop": true,
        "curves": [ { "property": "localPosition.x", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 10 } ] } ],
        "events": [ { "time": 0.5, "function": "Step" } ] })",
                          "idle.json");
    // The single key makes x a constant 20, whatever the time. The event at time 0 is due on the
    // very first update, and the "Eye" curve adds a child path and a bool value.
    clips["blink"] = parse(R"({ "length": 2, "loop": true,
        "curves": [ { "property": "localPosition.x", "keys": [ { "time": 0, "value": 20 } ] },
                    { "path": "Eye", "property": "active", "keys": [ { "time": 0, "value": false } ] } ],
        "events": [ { "time": 0, "function": "Blink" } ] })",
                           "blink.json");
    // The clip names in the controller, "idle" and "blink", are the keys used for the library
    // above; the two must stay equal.
    auto r = ParseAnimatorController(kController, "menu.controller.json");
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
    controller = r.controller;
  }
  // Turns the state info back into a readable name by asking it about each state of that layer in
  // the controller. The layer index is used unchecked, so it must be one the controller has.
  std::string State(const Animator& a, int layer = 0) const {
    const AnimatorStateInfo info = a.GetCurrentStateInfo(layer);
    for (const AnimatorState& s : controller->layers[size_t(layer)].states)
      if (info.IsName(s.name)) return s.name;
    // No state in the controller is called "?", so a miss can't equal an expected name.
    return "?";
  }
  ClipLibrary clips;
  std::shared_ptr<const AnimatorController> controller;
};

// Also pins that a state entered by a transition starts at 0: the 0.25 s that left Idle are not
// credited to Hidden.
TEST_F(Fixture, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator a(controller, &clips);
  EXPECT_EQ(State(a), "Idle");
  a.SetTrigger("Hide");
  EXPECT_TRUE(a.IsTriggerSet("Hide"));
  a.Update(0.25f);
  EXPECT_EQ(State(a), "Hidden");
  EXPECT_FALSE(a.IsTriggerSet("Hide"));
  // Hidden (2 s) leaves by its exit time into Pop (0.5 s), which goes back to Idle.
  a.Update(1.75f);
  // 1.75 of 2 s is 0.875, short of the exit time 1. Had the first 0.25 s counted, Hidden would
  // already be over. The steps are binary fractions, so the sums are exact.
  EXPECT_EQ(State(a), "Hidden");
  a.Update(0.25f);
  EXPECT_EQ(State(a), "Pop");
  a.Update(0.5f);
  EXPECT_EQ(State(a), "Idle");
  a.Update(0.1f);  // the trigger is gone: Idle stays
  EXPECT_EQ(State(a), "Idle");
}

// The way back from Walk needs both the condition and the exit time. The test first holds the one
// back, then the other.
TEST_F(Fixture, ABoolHoldsAndExitTimeWaitsForItsFraction) {
  Animator a(controller, &clips);
  a.SetBool("Scene", true);
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Walk");
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Walk");  // still true: no way back
  EXPECT_TRUE(a.GetBool("Scene"));
  // Satisfies the condition while Walk is 0.1 s in, so from here the exit time alone keeps the
  // state.
  a.SetBool("Scene", false);
  a.Update(0.2f);  // 0.3 into Walk: before its exit time of 0.5
  EXPECT_EQ(State(a), "Walk");
  // Now 0.6 s into a 1 s state, past the fraction 0.5, and Scene is still false: both demands are
  // met.
  a.Update(0.3f);
  EXPECT_EQ(State(a), "Idle");
}

// Both comparisons are strict: each threshold is tested with the value equal to it, which must not
// fire, and with one beyond it, which must.
TEST_F(Fixture, IntAndFloatConditionsCompareWithTheirThresholds) {
  Animator a(controller, &clips);
  EXPECT_EQ(a.GetInteger("Mood"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
  a.SetFloat("Speed", 2.5f);  // not greater than 2.5
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Idle");
  // 0 is less than 1, so Idle goes to Sad; the default mood of 2 had kept that transition shut.
  a.SetInteger("Mood", 0);
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Sad");
  // Sad has no transition out, so Play brings the layer back. Mood must be raised before the next
  // Update, or Idle would fall into Sad again.
  a.Play("Idle");
  // Equal to the threshold of "less than 1", so Sad stays out of reach and the speed of 3 decides.
  a.SetInteger("Mood", 1);
  a.SetFloat("Speed", 3);
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Run");
}

// Scene and Panic both open a way out of Idle at the same update; the outcome shows which list is
// searched first.
TEST_F(Fixture, AnyStateGoesFirstAndHoldsTheTransitionFlagForItsDuration) {
  Animator a(controller, &clips);
  a.SetBool("Scene", true);
  a.SetTrigger("Panic");
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Scared");  // any-state before Idle's own transitions
  EXPECT_TRUE(a.IsInTransition(0));
  // Set again while Scared is current. Nothing may consume it, which the end of the test checks.
  a.SetTrigger("Panic");
  a.Update(0.2f);
  EXPECT_TRUE(a.IsInTransition(0));
  // 0.2 + 0.05 reaches the duration of 0.25. The 0.1 s of the update that took the transition do
  // not count, or the flag would have dropped at 0.3 in the step before.
  a.Update(0.05f);
  EXPECT_FALSE(a.IsInTransition(0));
  a.Update(0.1f);  // Scared is current: the any-state transition does not re-enter it
  EXPECT_TRUE(a.IsTriggerSet("Panic"));
  EXPECT_FALSE(a.IsInTransition(0));
}

// A trigger belongs to the animator, not to the state that was current when it was set: it waits
// until a state with a fitting transition is reached.
TEST_F(Fixture, PlaySwitchesAtOnceAndATriggerSetTheSameFrameMeetsTheNewState) {
  Animator a(controller, &clips);
  a.SetTrigger("Hide");
  a.Play("Walk");
  EXPECT_EQ(State(a), "Walk");
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Walk");  // Walk has no Hide transition: the trigger waits
  EXPECT_TRUE(a.IsTriggerSet("Hide"));
  a.Play("Base Layer.Idle", 0, 0);  // full path works as well as the short name
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Hidden");
  EXPECT_FALSE(a.IsTriggerSet("Hide"));
}

// Covers the lookups by name: short name, "Layer.State" path, hash and layer index.
TEST_F(Fixture, StateInfoAnswersToBothNamesAndPlayKeepsARunningState) {
  Animator a(controller, &clips);
  a.Update(0.25f);
  AnimatorStateInfo info = a.GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Face.Idle"));
  EXPECT_EQ(info.shortNameHash, AnimatorHash("Idle"));
  EXPECT_TRUE(info.loop);
  // The state gives no length of its own, so this 1 s is the clip's; 0.25 s played is then a
  // normalized time of 0.25.
  EXPECT_FLOAT_EQ(info.length, 1);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  // Without a start time Play leaves a running state alone; with an explicit 0, as below, it
  // rewinds the same state.
  a.Play("Idle");  // already playing: not restarted
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0.25f);
  a.Play("Idle", 0, 0);  // from its very start
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0);
  a.Play("Blink");  // layer -1: the first layer that has it
  EXPECT_TRUE(a.GetCurrentStateInfo(1).IsName("Face.Blink"));
  // An unknown state name changes nothing: the base layer keeps playing Idle.
  a.Play("Nowhere");
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(a.GetLayerIndex("Face"), 1);
  EXPECT_EQ(a.GetLayerIndex("Hands"), -1);
  // Stable across runs and builds: the published FNV-1a values.
  EXPECT_EQ(AnimatorHash(""), 0x811c9dc5u);
  // One round of FNV-1a: the start value 0x811c9dc5 is xored with 0x61, the byte of 'a', then
  // multiplied by 0x01000193 in 32 bits. Multiplying first would give another value.
  EXPECT_EQ(AnimatorHash("a"), 0xe40c292cu);
}

// Hidden is a good probe because it leaves by exit time after 2 s: unscaled, the 100 s update
// would carry it far past that.
TEST_F(Fixture, SpeedScalesTimeAndZeroFreezes) {
  Animator a(controller, &clips);
  a.speed = 0;
  a.SetTrigger("Hide");
  a.Update(0.1f);
  a.Play("Hidden");
  a.Update(100);
  EXPECT_EQ(State(a), "Hidden");
  EXPECT_FLOAT_EQ(a.GetCurrentStateInfo(0).normalizedTime, 0);
  a.speed = 2;
  // 1 s at speed 2 gives a normalized time of 2 / 2 = 1, exactly the exit time, which counts as
  // reached.
  a.Update(1);  // 2 s of a 2 s state
  EXPECT_EQ(State(a), "Pop");
}

// Keeps the writes as a list, so that the order of layers and curves is checked along with the
// values.
struct Recorder : ClipBinding {
  std::vector<std::string> writes;
  void Apply(const CurveKey& key, const ClipValue& value, float weight) override {
    // Handles numbers and bools; a sprite name would make std::get<bool> throw. The number is cut
    // to an integer, so test values should be whole.
    std::string v = std::holds_alternative<float>(value) ? std::to_string(int(std::get<float>(value)))
                                                         : (std::get<bool>(value) ? "on" : "off");
    // Path and property are joined without a separator, hence "Eyeactive". The weight is shown in
    // percent: 0.5 becomes 50.
    writes.push_back(key.path + ToString(key.property).data() + "=" + v + "@" +
                     std::to_string(int(weight * 100)));
  }
};

// The weight is passed to the binding next to the unscaled value: blending is the binding's work,
// not the animator's.
TEST_F(Fixture, LayerWeightsScaleOutputAndSilenceEvents) {
  Animator a(controller, &clips);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
  a.SetLayerWeight(0, 0.2f);  // the base layer always weighs 1
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
  std::vector<std::string> events;
  auto record = [&](const ClipEvent& e) { events.push_back(e.function); };
  // Both ends of the first update count: "Blink" lies at 0 and "Step" at exactly 0.5. The base
  // layer reports before the overlay.
  a.Update(0.5f, record);
  EXPECT_EQ(events, (std::vector<std::string>{"Step", "Blink"}));
  Recorder rec;
  a.Apply(rec);
  EXPECT_EQ(rec.writes,
            (std::vector<std::string>{"localPosition.x=5@100", "localPosition.x=20@50", "Eyeactive=off@50"}));

  // Blink would pass its event at 2.0 s during the next update, so the missing entry is due to the
  // weight and not to the timing.
  a.SetLayerWeight(1, 0);
  events.clear();
  // Idle runs from 0.5 to 2.5 s. The start was reported before and is left out, which leaves 1.5
  // and 2.5.
  a.Update(2.0f, record);  // Idle passes Step twice; the silent layer reports nothing
  EXPECT_EQ(events, (std::vector<std::string>{"Step", "Step"}));
  rec.writes.clear();
  a.Apply(rec);
  // What remains is the x curve of Idle; the overlay's two curves are no longer written.
  EXPECT_EQ(rec.writes.size(), 1u);
}

// Calls back into the animator in the middle of its own Update. The state chosen by the handler
// must stand at the end of that update.
TEST_F(Fixture, AnEventHandlerMayPlayAnotherState) {
  Animator a(controller, &clips);
  a.SetTrigger("Hide");
  std::vector<std::string> events;
  // Idle's "Step" event plays Walk; Idle's Hide transition must not fire over it this frame.
  a.Update(0.75f, [&](const ClipEvent& e) {
    events.push_back(e.function);
    if (e.function == "Step") a.Play("Walk");
  });
  EXPECT_EQ(State(a), "Walk");
  // Tells the right result from a lucky one: had Idle gone to Hidden before the handler's Play,
  // the state would also be Walk, but the trigger would be used up.
  EXPECT_TRUE(a.IsTriggerSet("Hide"));
  // The change on the base layer does not cut short the overlay, which still reports its own
  // event.
  EXPECT_EQ(events, (std::vector<std::string>{"Step", "Blink"}));
}

// A wrong name or a wrong type is harmless: setters do nothing, and getters give false or 0.
TEST_F(Fixture, UnknownParametersAreIgnored) {
  Animator a(controller, &clips);
  a.SetTrigger("Nope");
  a.SetBool("Hide", true);  // a trigger, not a bool
  EXPECT_FALSE(a.GetBool("Nope"));
  EXPECT_FALSE(a.IsTriggerSet("Hide"));
  // Scene is a bool; reading it as an integer gives 0 rather than a converted value.
  EXPECT_EQ(a.GetInteger("Scene"), 0);
  a.Update(0.1f);
  EXPECT_EQ(State(a), "Idle");
}

TEST(AnimatorController, ValidationNamesTheFileTheStateAndTheField) {
  // The text breaks many rules at once, because the parser is expected to gather all errors in one
  // run instead of stopping at the first.
  const auto r = ParseAnimatorController(R"({
    "parameters": [ { "name": "Go", "type": "trigger" }, { "name": "N", "type": "int" }, { "name": "X", "type": "vector" } ],
    "layers": [ { "name": "Base Layer", "defaultState": "Missing",
      "states": [ { "name": "Idle", "speed": "fast" }, { "name": "Idle" }, { "name": "Walk", "loop": 1 } ],
      "transitions": [
        { "from": "Idle", "to": "Gone", "conditions": [ { "parameter": "Go" } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "N", "mode": "greater", "value": 1.5 } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Nope" } ] },
        { "from": "Idle", "to": "Walk" } ] } ] })",
                                         "menu.json");
  EXPECT_FALSE(r.controller);
  // The order is part of the check: parameters, states, default state, transitions. The transition
  // number is its place in the layer's whole list, not among those of its state, so Idle's second
  // one is number 3.
  const std::vector<std::string> expected = {
      "menu.json: parameter 'X': field 'type': must be \"trigger\", \"bool\", \"float\" or \"int\"",
      "menu.json: layer 'Base Layer', state 'Idle': field 'speed': must be a number",
      "menu.json: layer 'Base Layer', state 'Idle': field 'name': another state of the layer has this name",
      "menu.json: layer 'Base Layer', state 'Walk': field 'loop': must be true or false",
      "menu.json: layer 'Base Layer': field 'defaultState': there is no state 'Missing'",
      "menu.json: layer 'Base Layer', state 'Idle', transition 0 (to 'Gone'): field 'to': there is no state "
      "'Gone'",
      "menu.json: layer 'Base Layer', state 'Walk', transition 1 (to 'Idle'): field 'conditions[0].value': "
      "must be an "
      "integer",
      "menu.json: layer 'Base Layer', state 'Walk', transition 2 (to 'Idle'): field "
      "'conditions[0].parameter': there "
      "is no parameter 'Nope'",
      "menu.json: layer 'Base Layer', state 'Idle', transition 3 (to 'Walk'): field 'conditions': a "
      "transition "
      "without an exit time needs at least one condition",
  };
  EXPECT_EQ(r.errors, expected);
  // Valid JSON of the wrong shape, a layer list without layers and an unreadable path must each
  // end in an error message too.
  EXPECT_FALSE(ParseAnimatorController("[1, 2]", "list.json").errors.empty());
  EXPECT_FALSE(ParseAnimatorController(R"({ "layers": [] })", "empty.json").errors.empty());
  EXPECT_FALSE(LoadAnimatorController("/nonexistent/menu.json").errors.empty());
}

}  // namespace
}  // namespace fh
