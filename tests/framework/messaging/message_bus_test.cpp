/*
 * Exercises the messaging layer end to end: scenes written as JSON text are loaded into a harness,
 * messages or actuators are triggered, and the outcome is read back from the journal returned by
 * Calls(). Recorder components write that journal when an action in the scene data names one of
 * their operations, so an expected line such as "a1:ping" proves the whole path from sender to
 * target. The journal and the Recorder time flag outlive a single test, so the base fixture resets
 * both. Game time moves when a test steps the harness, which lets delays be checked without real
 * waiting.
 */
#include <gtest/gtest.h>

#include "framework/messaging/action_util.h"
#include "framework/messaging/actuators.h"
#include "framework/messaging/event_caller.h"
#include "framework/messaging/message_event.h"
#include "framework/messaging/message_system.h"
#include "framework/register_types.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "tests/framework/support/recorder.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Vantor::MessageSystem;
using Lines = std::vector<std::string>;

// The harness is a member of the derived fixtures, so it already exists when SetUp runs; the types
// are registered after that and before a test body loads its first scene.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFrameworkTypes();
    // The result is dropped: the call is made for its effect, before any scene names the Recorder
    // type.
    Recorder::StaticType();
    Calls().clear();
    // With the flag on, journal lines end in "@" and the game time; tests that compare whole lines
    // without a time rely on it being off.
    Recorder::withTime = false;
  }
  // The flag is static, so a test that turned it on would otherwise change the journal format for
  // code that runs after it.
  void TearDown() override { Recorder::withTime = false; }
};

class MessageBus : public BusTest {
 protected:
  Harness h;
};

// Listeners "A" (twice, labels a1 and a2) and "B"; the listener without an Id takes its object's name.
constexpr const char* kListeners = R"({"objects": [
  {"name": "Rec", "components": [{"type": "Recorder", "label": "a1"}, {"type": "Recorder", "label": "a2"},
                                 {"type": "Recorder", "label": "b"}, {"type": "Recorder", "label": "named"}]},
  {"name": "L1", "components": [{"type": "MessageEvent", "Id": "A",
     "_onMessage": [{"target": "Rec", "component": "Recorder", "op": "Ping"}]}]},
  {"name": "L2", "components": [{"type": "MessageEvent", "Id": "B",
     "_onMessage": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "B"}]}]},
  {"name": "Door", "components": [{"type": "MessageEvent",
     "_onMessage": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "door"}]}]},
  {"name": "L3", "components": [{"type": "MessageEvent", "Id": "A",
     "_onMessage": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "second"}]}]}
]})";

// Listeners L1 and L3 share the Id "A" and fire in the order the scene lists them. An action names
// just an object and a component type, so with four Recorders on "Rec" the call lands on the first
// one, which is why the expected lines start with a1.
TEST_F(MessageBus, NamedMessagesFireEveryListenerWithThatIdInEnableOrder) {
  auto errors = h.LoadSceneText(kListeners);
  ASSERT_TRUE(errors.empty()) << errors.front();
  MessageSystem::Send("A");
  EXPECT_EQ(Calls(), (Lines{"a1:ping", "a1:second"}));
  Calls().clear();
  MessageSystem::Send("Door");
  MessageSystem::Send("a");       // ids are case-sensitive
  MessageSystem::Send("Nobody");  // no listener: no effect, no error
  EXPECT_EQ(Calls(), (Lines{"a1:door"}));
  EXPECT_EQ(h.Count(LogKind::Error), 0);
}

// Covers both ways to silence a listener: switching off the component and deactivating its object.
TEST_F(MessageBus, DisabledListenersHearNothingAndAreNotReplayedWhenEnabled) {
  h.LoadSceneText(kListeners);
  GameObject* l2Object = GameObject::Find("L2");
  auto* l2 = l2Object->GetComponent<Vantor::MessageEvent>();
  l2->setEnabled(false);
  MessageSystem::Send("B");
  l2->setEnabled(true);
  EXPECT_TRUE(Calls().empty());
  l2Object->SetActive(false);
  MessageSystem::Send("B");
  EXPECT_TRUE(Calls().empty());
  l2Object->SetActive(true);
  MessageSystem::Send("B");
  // One line for three sends: the two missed messages were not queued, and two rounds of disabling
  // and enabling did not leave the listener subscribed twice.
  EXPECT_EQ(Calls(), (Lines{"a1:B"}));
}

TEST_F(MessageBus, SendRecordsMessageDataAndSenderAndTwoArgumentSendKeepsTheSender) {
  GameObject* go = GameObject::Create("S");
  auto* sender = go->AddComponent<Recorder>();
  // The payload is built as a std::string on purpose. A bare literal would be stored in the
  // std::any as a const char*, and the any_cast below would throw.
  MessageSystem::Send(sender, "First", std::string("payload"));
  EXPECT_EQ(MessageSystem::Message(), "First");
  EXPECT_EQ(std::any_cast<std::string>(MessageSystem::Data()), "payload");
  EXPECT_EQ(MessageSystem::Sender(), sender);
  // A send without a sender replaces the message and clears the data, but leaves the recorded
  // sender as it was. Code that reads Sender() after such a send sees the previous one.
  MessageSystem::Send("Second");
  EXPECT_EQ(MessageSystem::Message(), "Second");
  EXPECT_FALSE(MessageSystem::Data().has_value());
  EXPECT_EQ(MessageSystem::Sender(), sender);
  DestroyImmediate(go);
  EXPECT_EQ(MessageSystem::Sender(), nullptr);  // a destroyed sender reads as absent
}

// A delivery runs over the handlers present when its Send began. "outer" starts with handlers 1
// and 2; handler 1 then removes 2, adds the late one and sends "inner", which goes to 1 and late.
// When "inner" is finished, "outer" carries on and still reaches 2, but not late.
TEST_F(MessageBus, HandlersChangedDuringADeliveryCountFromTheNextMessageAndNestedSendsCompleteFirst) {
  Lines seen;
  int late = 0;
  int second = 0;
  // The lambda captures second by reference because its id is assigned further down; by the time
  // "outer" is sent the value is set.
  int first = MessageSystem::Subscribe([&](const std::string& m) {
    seen.push_back("1:" + m);
    if (m == "outer") {
      MessageSystem::Unsubscribe(second);  // still called for this message
      MessageSystem::Subscribe([&](const std::string& n) {
        seen.push_back("late:" + n);
        ++late;
      });
      MessageSystem::Send("inner");
      // The recorded message is not restored after a nested send, so a handler that needs its own
      // message should use its argument and not Message().
      seen.push_back("after inner, Message=" + MessageSystem::Message());
    }
  });
  second = MessageSystem::Subscribe([&](const std::string& m) { seen.push_back("2:" + m); });
  MessageSystem::Send("outer");
  EXPECT_EQ(seen, (Lines{"1:outer", "1:inner", "late:inner", "after inner, Message=inner", "2:outer"}));
  seen.clear();
  MessageSystem::Unsubscribe(first);
  MessageSystem::Send("next");
  // Handler 2 was removed during "outer" and handler 1 just now, which leaves the late one. It has
  // run for "inner" and "next", hence the count of 2.
  EXPECT_EQ(seen, (Lines{"late:next"}));
  EXPECT_EQ(late, 2);
}

// Contrast with the previous test: a handler that is unsubscribed mid-delivery still gets the
// current message, while a listener whose object has been destroyed does not, although it was
// present when the send began.
TEST_F(MessageBus, AListenerDestroyedDuringADeliveryIsSkipped) {
  // Subscribed before the scene's listeners, so it runs first and removes L3 mid-delivery.
  MessageSystem::Subscribe([](const std::string&) {
    if (GameObject* l3 = GameObject::Find("L3")) DestroyImmediate(l3);
  });
  h.LoadSceneText(kListeners);
  MessageSystem::Send("A");
  EXPECT_EQ(Calls(), (Lines{"a1:ping"}));
}

// -- Actuators -------------------------------------------------------------------------------------

TEST_F(MessageBus, MessageActuatorSendsItsObjectNameAsItselfAndActuatorFiresItsList) {
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "Bell", "components": [{"type": "MessageActuator"}, {"type": "Actuator",
       "_action": [{"target": "Bell", "component": "MessageActuator", "op": "Send"}]}]},
    {"name": "Ear", "components": [{"type": "MessageEvent", "Id": "Bell",
       "_onMessage": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "rang"}]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* bell = GameObject::Find("Bell");
  // Activate is called by name, as scene data would do it. The Actuator runs its list, which calls
  // Send on the MessageActuator; that sends "Bell", the name of its object, and the listener on
  // "Ear" makes the Recorder write "rang".
  ASSERT_TRUE(CallOperation(*bell->GetComponent<Vantor::Actuator>(), "Activate"));
  EXPECT_EQ(Calls(), (Lines{"r:rang"}));
  // The sender is the MessageActuator component, not its game object and not the Actuator that set
  // it off.
  EXPECT_EQ(MessageSystem::Sender(), bell->GetComponent<Vantor::MessageActuator>());
}

// Quarter-second frames, so that game time lands exactly on the delays.
class TimedBus : public BusTest {
 protected:
  // 0.25 has an exact binary form, so summed frames carry no rounding error and fire times can be
  // compared as text.
  Harness h{HarnessDef{.dt = 0.25f}};
};

TEST_F(TimedBus, TimeActuatorFiresOncePerCallAfterItsDelayAndNotAfterDeactivation) {
  Recorder::withTime = true;
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "T", "components": [{"type": "TimeActuator",
       "_event": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "fire"}]}]},
    {"name": "Off", "components": [{"type": "TimeActuator",
       "_event": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "never"}]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* t = GameObject::Find("T")->GetComponent<Vantor::TimeActuator>();
  t->StartTimer(2);
  GameObject* off = GameObject::Find("Off");
  off->GetComponent<Vantor::TimeActuator>()->StartTimer(1);
  h.Step(2);  // 0.5 s
  // A second call does not reset the first countdown, both run side by side: one started at 0 and
  // fires at 2.00, the other started at 0.5 and fires at 2.50.
  t->StartTimer(2);
  // This timer was due at 1 s; deactivating its object at 0.5 s drops it.
  off->SetActive(false);
  h.StepSeconds(3);
  EXPECT_EQ(Calls(), (Lines{"r:fire@2.00", "r:fire@2.50"}));
}

TEST_F(MessageBus, ActionUtilCallsBackOnEveryMatchingActionOfTheFirstActuatorFound) {
  h.LoadSceneText(R"({"objects": [{"name": "Actor", "children": [
      {"name": "Body", "children": [{"name": "Deep", "components": [{"type": "ActionActuator"}]}]},
      {"name": "Side", "components": [{"type": "ActionActuator"}]}]},
    {"name": "Plain"}]})");
  int calls = 0;
  // The search goes depth first: "Deep" lies inside the first child and is found before "Side",
  // although "Side" is nearer to the root. The callback stays attached to that one actuator, and
  // Execute returns false when the object has none.
  EXPECT_TRUE(Vantor::ActionUtil::Execute(GameObject::Find("Actor"), "jump", [&] { ++calls; }));
  EXPECT_FALSE(Vantor::ActionUtil::Execute(GameObject::Find("Plain"), "jump", [&] { ++calls; }));
  auto* deep = GameObject::Find("Actor/Body/Deep")->GetComponent<Vantor::ActionActuator>();
  auto* side = GameObject::Find("Actor/Side")->GetComponent<Vantor::ActionActuator>();
  deep->Activate("jump");
  deep->Activate("Jump");
  side->Activate("jump");
  deep->Activate("jump");
  // The two "jump" calls on Deep count. "Jump" fails on letter case, and Side was never hooked up.
  EXPECT_EQ(calls, 2);

  auto* proxy = GameObject::Find("Plain")->AddComponent<Vantor::DelegateProxy>();
  proxy->Activate();  // no subscriber: nothing
  int id = proxy->Subscribe([&] { ++calls; });
  proxy->Activate();
  proxy->Unsubscribe(id);
  proxy->Activate();
  EXPECT_EQ(calls, 3);
}

// -- EventCaller -------------------------------------------------------------------------------------

constexpr const char* kCaller = R"({"objects": [
  {"name": "Rec", "components": [{"type": "Recorder"}]},
  {"name": "C", "components": [{"type": "EventCaller", "Events": [
    {"Name": "zero", "CalledEvent": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "0"}]},
    {"Name": "", "CalledEvent": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "1"}]},
    {"Name": "two", "CalledEvent": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "2"}]},
    {"CalledEvent": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "unnamed"}]}]}]}]})";

TEST_F(MessageBus, EventCallerFiresInTurnAndByIndexAndRefusesUnnamedEntries) {
  auto errors = h.LoadSceneText(kCaller);
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* c = GameObject::Find("C")->GetComponent<Vantor::EventCaller>();
  // The removed entry is the one without a Name key, which would otherwise take its turn at index
  // 3.
  c->Events.pop_back();  // three named entries
  // LastCalled works as the index of the next event to fire, and it wraps after the last one: 0,
  // 1, 2, then 0 again.
  for (int i = 0; i < 4; ++i) c->CallNext();
  EXPECT_EQ(Calls(), (Lines{"r:0", "r:1", "r:2", "r:0"}));

  Calls().clear();
  // With this flag CallEvent(1) sets LastCalled to 1, the index just fired and not the one after
  // it. CallNext therefore fires 1 again and moves on to 2.
  c->CallEventIsSetLastCalled = true;
  c->CallEvent(1);
  c->CallNext();
  EXPECT_EQ(Calls(), (Lines{"r:1", "r:1"}));
  EXPECT_EQ(c->LastCalled, 2);

  Calls().clear();
  // Both indexes lie outside 0 to 2 and are ignored.
  c->CallEvent(-1);
  c->CallEvent(3);
  c->LastCalled = 7;  // a bad value from data starts over
  c->CallNext();
  EXPECT_EQ(Calls(), (Lines{"r:0"}));
  EXPECT_EQ(c->LastCalled, 1);
}

TEST_F(MessageBus, UnnamedCallableEventLogsAndFiresNothingAndEmptyCallerIsIgnored) {
  h.LoadSceneText(kCaller);
  auto* c = GameObject::Find("C")->GetComponent<Vantor::EventCaller>();
  // Index 3 is the entry without a Name key: it is in range, yet it is refused with a log line.
  c->CallEvent(3);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(h.LogContains("Event doesn't have a name"));
  // With no entries there is no valid index at all, so both calls must return before they touch
  // the list.
  c->Events.clear();
  c->CallNext();
  c->CallEvent(0);
  EXPECT_TRUE(Calls().empty());
}

// -- StartEventFromAnotherObject ---------------------------------------------------------------------

TEST_F(MessageBus, TapsOnTheObjectRestartEachTimeAndClickOnceAfterTheLastTap) {
  Recorder::withTime = true;
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "Button", "components": [{"type": "StartEventFromAnotherObject", "RestartBeforeClick": true,
      "OnClick": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "click"}],
      "Restart": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "restart"}]}]},
    {"name": "Elsewhere"}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GestureService& touch = Input::Current().gestures();
  uint64_t under = GameObject::Find("Button")->instanceId();
  // The picker captures under by reference, so assigning a new id later redirects the following
  // taps to another object.
  touch.setPicker([&](Vec2, CameraId, uint32_t) { return PickResult{under}; });
  // Press and release each get a frame of their own.
  auto tap = [&] {
    touch.FingerDown(0, {10, 10});
    h.Step();
    touch.FingerUp(0);
    h.Step();
  };
  tap();
  tap();  // within 0.1 s of the first: the first click is cancelled
  under = GameObject::Find("Elsewhere")->instanceId();
  tap();  // not ours
  h.StepSeconds(0.5);
  // Two taps give two restarts and a single click. This is an ASSERT because the lines below index
  // into the journal.
  ASSERT_EQ(Calls().size(), 3u) << ::testing::PrintToString(Calls());
  EXPECT_EQ(Calls()[0].substr(0, 9), "r:restart");
  EXPECT_EQ(Calls()[1].substr(0, 9), "r:restart");
  EXPECT_EQ(Calls()[2].substr(0, 7), "r:click");
  // "r:restart@" is 10 characters long and "r:click@" is 8, so the rest of each line is the time.
  const double secondTap = std::stod(Calls()[1].substr(10));
  const double click = std::stod(Calls()[2].substr(8));
  // The click can come at a frame boundary after the delay has run out, hence a tolerance of one
  // frame.
  EXPECT_NEAR(click - secondTap, 0.1, h.dt() + 1e-6);
}

}  // namespace
}  // namespace fh::test
