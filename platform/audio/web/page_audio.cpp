// The page's sound: resumed at the first touch, and the microphone asked for when first used.
//
// SDL's own resume listens once to touchstart, which browsers do not count as a user's gesture
// (a touch counts when it ends); and SDL stops the touch's emulated mouse events, so on a tablet
// the sound would never start. These listeners stay until the sound runs.
#include "platform/audio/page_audio.h"

#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's audio

namespace fh::detail {

namespace {

// clang-format off
EM_JS(void, fh_audio_resume_on_gesture, (), {
  if (Module["fhAudioUnlock"]) return;
  var events = ["pointerup", "touchend", "mousedown", "keydown", "click"];
  var unlock = function() {
    var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
    if (!ctx) return;
    if (ctx.state === "running") {
      events.forEach(function(e) { removeEventListener(e, unlock, true); });
      return;
    }
    ctx.resume().then(function() {
      if (ctx.state === "running") events.forEach(function(e) { removeEventListener(e, unlock, true); });
    }, function() {});
  };
  Module["fhAudioUnlock"] = unlock;
  events.forEach(function(e) { addEventListener(e, unlock, true); });
});

// The microphone's answer: Module["fhMedia"].microphone is "asking", "granted" or "denied"
// (web/media_consent.cpp of the device back ends reads it).
EM_JS(void, fh_audio_ask_microphone, (), {
  var media = Module["fhMedia"] || (Module["fhMedia"] = {});
  if (media.microphone === "asking" || media.microphone === "granted") return;
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { media.microphone = "denied"; return; }
  media.microphone = "asking";
  navigator.mediaDevices.getUserMedia({audio: true, video: false}).then(function(stream) {
    // SDL holds its own stream; this one only carried the question.
    stream.getTracks().forEach(function(t) { t.stop(); });
    media.microphone = "granted";
  }, function(e) {
    media.microphone = "denied";
    console.warn("Microphone refused: " + ((e && e.name) || e));
  });
});
// clang-format on

}  // namespace

void OutputOpened() { fh_audio_resume_on_gesture(); }
void CaptureOpened() { fh_audio_ask_microphone(); }

}  // namespace fh::detail
