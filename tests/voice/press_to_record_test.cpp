// The press-to-record button: the recorder beside it records while a finger is held on it.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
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

}  // namespace
}  // namespace fh::test
