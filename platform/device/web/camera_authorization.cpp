// The browser's consent for the camera and the microphone.
//
// Camera: Request asks the page's getUserMedia for video, which shows the browser's question
// (only now: when the booth opens, never at the start). The request is done once the browser
// answered, and Has is true after a "yes" (the stream then waits for the booth's feed, see
// browser_camera.h). A "no", a browser without cameras or a page that may not ask reads as
// refused: the booth's usual path for a denied camera.
//
// Microphone: the question comes when the microphone is first used (the button first held, see
// platform/audio/page_audio.h), so Request is answered at the next frame without asking
// and Has stays true until the browser says no.
//
// Either way the run's own settings (Permissions::SetDenied) still deny.
#include "platform/device/camera_authorization.h"

#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's media devices

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/microphone_authorization.h"
#include "platform/device/permissions.h"

namespace fh {

namespace {

// clang-format off
EM_JS(void, fh_media_ask_camera, (), {
  var media = Module["fhMedia"] || (Module["fhMedia"] = {});
  if (media.camera === "asking") return;
  if (media.cameraStream && media.cameraStream.active) return;
  if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) { media.camera = "denied"; return; }
  media.camera = "asking";
  navigator.mediaDevices.getUserMedia({video: {facingMode: "user"}, audio: false}).then(function(stream) {
    media.camera = "granted";
    media.cameraStream = stream;
  }, function(e) {
    media.camera = "denied";
    console.warn("Camera refused: " + ((e && e.name) || e));
  });
});

// 0: not asked yet, 1: asking, 2: granted, 3: denied.
EM_JS(int, fh_media_state, (int camera), {
  var media = Module["fhMedia"] || {};
  var state = camera ? media.camera : media.microphone;
  return state === "asking" ? 1 : state === "granted" ? 2 : state === "denied" ? 3 : 0;
});
// clang-format on

constexpr int kAsking = 1, kGranted = 2, kDenied = 3;

}  // namespace

bool AuthorizationRequest::isDone() const {
  return valid_ && Time::frameCount > askedAt_ && fh_media_state(1) != kAsking &&
         fh_media_state(0) != kAsking;
}

AuthorizationRequest CameraAuthorization::Request() {
  Log::Info("Camera authorization requested");
  if (!Permissions::Current().IsDenied(Permission::kCamera)) fh_media_ask_camera();
  return AuthorizationRequest(Time::frameCount);
}

bool CameraAuthorization::Has() {
  return !Permissions::Current().IsDenied(Permission::kCamera) && fh_media_state(1) == kGranted;
}

AuthorizationRequest MicrophoneAuthorization::Request() {
  Log::Info("Microphone authorization requested");
  return AuthorizationRequest(Time::frameCount);
}

bool MicrophoneAuthorization::Has() {
  return !Permissions::Current().IsDenied(Permission::kMicrophone) && fh_media_state(0) != kDenied;
}

}  // namespace fh
