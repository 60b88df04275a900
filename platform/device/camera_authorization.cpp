/*
 * Ties a request's completion to the frame counter and reads consent from the denial set in
 * Permissions.
 */
#include "platform/device/camera_authorization.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/permissions.h"

namespace fh {

// Asked on frame 7, a request is done from frame 8; a default-made one never is, as valid_ stays
// false.
bool AuthorizationRequest::isDone() const { return valid_ && Time::frameCount > askedAt_; }

AuthorizationRequest CameraAuthorization::Request() {
  Log::Info("Camera authorization requested");
  return AuthorizationRequest(Time::frameCount);
}

bool CameraAuthorization::Has() { return !Permissions::Current().IsDenied(Permission::kCamera); }

}  // namespace fh
