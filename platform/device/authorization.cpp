/*
 * Answers authorization requests in a later Input phase. Each request shares one bool between the
 * caller's AuthorizationRequest and the pending list; the Input system sets those flags and
 * empties the list. A set flag means answered, not granted: HasUserAuthorization asks Permissions
 * for the outcome.
 */
#include "platform/device/authorization.h"

#include "platform/core/log.h"
#include "platform/device/permissions.h"

namespace fh {

std::string_view PermissionFor(UserAuthorization authorization) {
  return authorization == UserAuthorization::Microphone ? Permission::kMicrophone : Permission::kCamera;
}

Authorization::Authorization(Engine& engine) : engine_(engine) {
  system_ = engine.AddSystem(Phase::Input, [this] {
    for (auto& d : pending_) *d = true;
    pending_.clear();
  });
}

// The system's lambda captures this, so it must not outlive the service.
Authorization::~Authorization() { engine_.RemoveSystem(system_); }

Authorization& Authorization::Current() { return Engine::Current().Service<Authorization>(); }

AuthorizationRequest Authorization::RequestUserAuthorization(UserAuthorization authorization) {
  auto done = std::make_shared<bool>(false);
  Current().pending_.push_back(done);
  Log::Infof("Authorization requested: {}", PermissionFor(authorization));
  return AuthorizationRequest(done);
}

bool Authorization::HasUserAuthorization(UserAuthorization authorization) {
  return Permissions::HasUserAuthorizedPermission(PermissionFor(authorization));
}

}  // namespace fh
