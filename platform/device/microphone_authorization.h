// MicrophoneAuthorization: the platform's own consent to record sound, beside the runtime
// permission (Permissions, "android.permission.RECORD_AUDIO").
//
//   fh::AuthorizationRequest r = fh::MicrophoneAuthorization::Request();
//   co_await fh::Until([r] { return r.isDone(); });
//   if (fh::MicrophoneAuthorization::Has()) EnableMicButton();
//
// As CameraAuthorization (camera_authorization.h): a request is answered from the next frame on.
// On the desktop the answer is "granted" unless the microphone permission is denied by the run's
// setting (Permissions::SetDenied, the app's `--deny microphone`), read afresh at every Has(), so
// the permission and the authorization of one device always agree. Main thread only.
#pragma once

#include "platform/device/camera_authorization.h"

namespace fh {

class MicrophoneAuthorization {
 public:
  static AuthorizationRequest Request();
  static bool Has();
};

}  // namespace fh
