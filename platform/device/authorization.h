// Authorization: the platform's user authorizations for the microphone and the camera, asked for
// and answered later, the way phones do it.
//
//   auto request = fh::Authorization::RequestUserAuthorization(fh::UserAuthorization::Microphone);
//   co_await fh::Until([&] { return request.isDone(); });
//   if (fh::Authorization::HasUserAuthorization(fh::UserAuthorization::Microphone)) ...
//
// A request completes in the Input phase of the frame after the one it was made in (a phone shows
// its dialog in between). On the desktop every authorization is granted unless the run denies it:
// the denial is the same setting as the runtime permission's (Permissions::SetDenied with the
// Android name, e.g. the app's `--deny microphone`), so the permission and the authorization of
// one device always agree. Nothing is stored.
//
// The state belongs to the running engine. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace fh {

enum class UserAuthorization { WebCam = 1, Microphone = 2 };

/// The runtime permission name that goes with an authorization.
std::string_view PermissionFor(UserAuthorization authorization);

/// A pending or completed request; a default-made one counts as done.
class AuthorizationRequest {
 public:
  AuthorizationRequest() = default;
  bool isDone() const { return !done_ || *done_; }

 private:
  friend class Authorization;
  explicit AuthorizationRequest(std::shared_ptr<bool> done) : done_(std::move(done)) {}
  std::shared_ptr<bool> done_;
};

class Authorization : public EngineService {
 public:
  explicit Authorization(Engine& engine);
  ~Authorization() override;

  static Authorization& Current();

  static AuthorizationRequest RequestUserAuthorization(UserAuthorization authorization);
  static bool HasUserAuthorization(UserAuthorization authorization);

 private:
  Engine& engine_;
  // Requests waiting for the next Input phase.
  std::vector<std::shared_ptr<bool>> pending_;
  int system_ = 0;
};

}  // namespace fh
