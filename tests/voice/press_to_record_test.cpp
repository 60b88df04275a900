// The press-to-record button: the recorder beside it records while a finger is held on it.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "tests/scenes/play_fixture.h"
#include "voice/voice_recorder.h"

namespace fh::test {
namespace {

class PressToRecord : public PlayFixture {};

TEST_F(PressToRecord, HoldingTheButtonSetsTheRecordersFlagAndLettingGoOverItClearsIt) {
  RegisterAllTypes();
  LoadSceneText(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Button", "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "rectest"}, {"type": "easy"}]}]})");
  h.Step();
  VoiceRecorder& recorder = *Find("Button")->GetComponent<VoiceRecorder>();
  Play("frame 0 down 0 " + at(Vec3{0, 0, 0}) + "\nframe 20 up 0");
  h.Step(5);
  EXPECT_TRUE(recorder._rec);
  FinishScript();
  EXPECT_FALSE(recorder._rec);

  // A touch that starts beside the button does not record.
  Play("frame 0 down 0 " + at(Vec3{3, 0, 0}) + "\nframe 5 up 0");
  h.Step(3);
  EXPECT_FALSE(recorder._rec);
  FinishScript();
}

// On a screen-space button (whose fingers never reach the world's touches) the button's handler
// passes its press and release on, as the shipped microphone button does, and the bound lists
// follow at once. A finger slid off the button still ends the hold when it lifts; an off button
// takes no press.
TEST_F(PressToRecord, OnAScreenButtonThePressAndItsReleaseWorkTheRecorder) {
  RegisterAllTypes();
  Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 800, .height = 600}));
  LoadSceneText(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Log", "components": [{"type": "CallRecorder"}]},
    {"name": "Screen", "components": [{"type": "Canvas", "referenceResolution": [800, 600]}], "children": [
      {"name": "Mic", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
        {"type": "UI.Button"}, {"type": "rectest"},
        {"type": "PressHandler", "PointerDown": [{"target": "Screen/Mic", "component": "easy", "op": "Press"}],
                                 "PointerUp": [{"target": "Screen/Mic", "component": "easy", "op": "Release"}]},
        {"type": "easy", "Pressed": [{"target": "Log", "component": "CallRecorder", "op": "Note", "arg": "pressed"}],
                         "Released": [{"target": "Log", "component": "CallRecorder", "op": "Note", "arg": "released"}]}]}]}]})");
  h.Step();
  GameObject& mic = Find("Screen")->transform().Find("Mic")->gameObject();
  VoiceRecorder& recorder = *mic.GetComponent<VoiceRecorder>();
  const Vec2 middle = *Input::Current().ScreenPointOf("Screen/Mic");

  Input::Current().FeedMouse(PointerAction::Down, middle);
  h.Step();
  EXPECT_TRUE(recorder._rec);
  EXPECT_EQ(Drain(), std::vector<std::string>{"pressed"});
  Input::Current().FeedMouse(PointerAction::Move, middle + Vec2{300, 200});
  h.Step();
  EXPECT_TRUE(recorder._rec) << "still held";
  Input::Current().FeedMouse(PointerAction::Up, middle + Vec2{300, 200});
  h.Step();
  EXPECT_FALSE(recorder._rec) << "lifted off the button";
  EXPECT_EQ(Drain(), std::vector<std::string>{"released"});

  mic.GetComponent<Button>()->interactable = false;
  Input::Current().FeedMouse(PointerAction::Down, middle);
  h.Step();
  EXPECT_FALSE(recorder._rec);
  EXPECT_TRUE(Drain().empty());
  Input::Current().FeedMouse(PointerAction::Up, middle);
  h.Step();
}

}  // namespace
}  // namespace fh::test
