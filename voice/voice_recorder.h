// rectest: the voice toy's recorder. Records the first microphone into a clip and, when told to
// stop, cuts the clip to what was recorded and plays it on the voice source.
//
//   {"type": "rectest", "Target": "Voice"}     with an AudioSource on its own object
//
// The controller (MIC_example) sets `_rec`; the recorder reacts on its next frame:
//   _rec set, not yet recording   with a microphone: records the first device, without looping,
//                                 for kSeconds at the output rate, into a fresh clip on its own
//                                 source, and `_micReady` is set. Without one: the tracking event
//                                 "Device don't have any microhone" (again on each such frame).
//   recording                     once the recording is ahead of playback by kMonitorLead frames,
//                                 its own source plays the live clip, so that the pitch analysis
//                                 on this object hears the child (the mixer's REC snapshot keeps
//                                 that source's group quiet).
//   _rec cleared, recording       the cut: n = the device's recording position; the recording ends;
//                                 if 0 < n < the clip's length, the clip "Cutted" of the first n
//                                 frames (the clip's channels, the output rate) replaces it; a full
//                                 clip (the child spoke for kSeconds) stays whole. Then `Target`
//                                 plays it.
//
// A microphone that goes away during a recording (unplugged; the button then switches off, so its
// release never arrives) or that was not there at all would leave the toy waiting for a playback
// that never comes: the recorder then logs it, drops what it had and raises `_lost`, which the
// controller takes to return to idle.
//
// The recording never leaves memory: no file, no log of its sound, nothing sent; the clips go
// with the scene.
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;

class VoiceRecorder : public Component {
  FH_COMPONENT_NAMED(VoiceRecorder, Component, "rectest")
 public:
  static constexpr int kSeconds = 10;
  /// Frames the recording must be ahead before the live clip is played for the analysis.
  static constexpr int kMonitorLead = 2048;
  static inline const std::string kNoMicrophoneEvent = "Device don't have any microhone";

  Ref<AudioSourceComponent> Target;
  bool _micReady = false;
  bool _rec = false;
  /// Set when a requested recording was lost (see the top); the controller clears it.
  bool _lost = false;

  AudioSourceComponent* source() const { return _source.get(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Cut();
  void Lose(std::string_view why);

  Ref<AudioSourceComponent> _source;
  bool requested_ = false;  // _rec was seen set since the last playback or loss
  bool monitoring_ = false;
};

}  // namespace fh
