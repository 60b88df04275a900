// CameraAuthorization: the platform's own consent to use the cameras, beside the runtime
// permission (Permissions, "android.permission.CAMERA").
//
//   fh::AuthorizationRequest r = fh::CameraAuthorization::Request();
//   co_await fh::Until([r] { return r.isDone(); });
//   if (fh::CameraAuthorization::Has()) OpenBooth();
//
// A request returns at once and is answered on a later frame (as a system dialog would be): it is
// done from the next frame on. On the desktop the answer is "granted" unless the camera permission
// is denied by the run's setting (Permissions::SetDenied, the app's `--deny camera`); the answer
// follows that setting at every Has(), so a denial lifted later grants from then on.
// Main thread only.
#pragma once

namespace fh {

/// A pending authorization request; copies share it.
class AuthorizationRequest {
 public:
  AuthorizationRequest() = default;
  explicit AuthorizationRequest(long long askedAtFrame) : askedAt_(askedAtFrame), valid_(true) {}
  /// True once the platform has answered (from the frame after the request).
  bool isDone() const;

 private:
  long long askedAt_ = 0;
  bool valid_ = false;
};

class CameraAuthorization {
 public:
  static AuthorizationRequest Request();
  static bool Has();
};

}  // namespace fh
