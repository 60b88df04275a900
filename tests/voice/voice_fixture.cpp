/*
 * Plays the child's part in the dress-up scene: a generated WAV file becomes the microphone, and
 * mouse events on the button start and end a recording. Speech makes the samples, Speak installs
 * them, Say holds the button and UntilIdle steps the scene until the toy has finished. The
 * accessors look their objects up in the current scene on each call, so a room must be open first.
 */
#include "tests/voice/voice_fixture.h"

#include <fstream>

#include "platform/audio/audio_source_component.h"
#include "platform/audio/file_microphone.h"
#include "platform/audio/microphone.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "tests/platform/audio/sound_fixtures.h"

namespace fh::test {

std::vector<float> Speech(double hz, double seconds, double silence) {
  // Speech(300, 1.2) gives 57600 samples of tone and, with the default silence, 48000 zeros: 2.2 s
  // in all.
  std::vector<float> s = Sine(hz, 48000, int(seconds * 48000), 1, 0.5f);
  s.resize(s.size() + std::size_t(silence * 48000), 0.0f);
  return s;
}

void VoiceFixture::Speak(const std::vector<float>& speech) {
  const auto file = sounds.path() / ("speech" + std::to_string(spoken++) + ".wav");
  auto bytes = MakeWav(speech, 1, 48000, WavSample::Float32);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto mic = CreateFileMicrophone(file);
  ASSERT_TRUE(mic);
  Microphone::Current().SetBackend(std::move(mic));
}

void VoiceFixture::OpenRoom() { Open("Dressup"); }

void VoiceFixture::Press() {
  auto at = Input::Current().ScreenPointOf("Screen/MicButton");
  ASSERT_TRUE(at);
  Input::Current().FeedMouse(PointerAction::Down, *at);
  h.Step();
}

void VoiceFixture::Release() {
  Input::Current().FeedMouse(PointerAction::Up, *Input::Current().ScreenPointOf("Screen/MicButton"));
  h.Step();
}

void VoiceFixture::Say(double seconds) {
  Press();
  // Press has already stepped one frame with the button down. At a dt of 1/60 s, Say(1.0)
  // therefore steps 59/60 s more.
  h.StepSeconds(seconds - h.dt());
  Release();
}

bool VoiceFixture::UntilIdle(double seconds) {
  // After the release the recording runs on while _isPlayed is still false, so one flag alone
  // could end the wait too early.
  return h.StepUntil([&] { return !character().Speaking && !toy()._isPlayed && !toy()._rec; },
                     int(seconds / h.dt()));
}

VoiceToyController& VoiceFixture::toy() { return *At("Voice").GetComponent<VoiceToyController>(); }
VoiceRecorder& VoiceFixture::recorder() { return *At("Screen/MicButton").GetComponent<VoiceRecorder>(); }
Character& VoiceFixture::character() { return *Character::Instance(); }
bool VoiceFixture::ButtonOn() { return At("Screen/MicButton").GetComponent<Button>()->IsInteractable(); }

// The mixer's pitch factor: a child at 300 Hz brought to the character's 400 Hz reads about 1.33.
float VoiceFixture::BigPitch() {
  float v = 0;
  EXPECT_TRUE(Resources::Load<AudioMixer>("Mixers/Voice")->GetFloat("BigPitch", v));
  return v;
}

std::shared_ptr<AudioClip> VoiceFixture::VoiceClip() {
  return At("Voice").GetComponent<AudioSourceComponent>()->Clip();
}

}  // namespace fh::test
