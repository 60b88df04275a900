/*
 * Mirrors the camera counterpart: a request only notes its frame, and consent is looked up in the
 * denial set of Permissions.
 */
#include "platform/device/microphone_authorization.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/permissions.h"

namespace fh {

AuthorizationRequest MicrophoneAuthorization::Request() {
  Log::Info("Microphone authorization requested");
  return AuthorizationRequest(Time::frameCount);
}

bool MicrophoneAuthorization::Has() { return !Permissions::Current().IsDenied(Permission::kMicrophone); }

}  // namespace fh
