/*
 * Routes permission questions from the static calls to one replaceable back end, while the denial
 * set and the request log stay in the engine's Permissions service. The desktop back end reads
 * that set through its owner, so SetDenied takes effect at the next Has. IsDenied reads the set
 * directly, whichever back end is installed.
 */
#include "platform/device/permissions.h"

#include "platform/core/log.h"

namespace fh {

// Desktop: granted unless the run's setting denies it; a request changes nothing (there is no
// dialog to answer).
class Permissions::DesktopBackend : public PermissionBackend {
 public:
  explicit DesktopBackend(const Permissions& owner) : owner_(owner) {}
  bool Has(std::string_view permission) override { return !owner_.IsDenied(permission); }
  void Request(std::string_view) override {}

 private:
  // Stays valid because the owner itself holds this back end in backend_.
  const Permissions& owner_;
};

Permissions::Permissions(Engine&) : backend_(std::make_unique<DesktopBackend>(*this)) {}
Permissions::~Permissions() = default;

Permissions& Permissions::Current() { return Engine::Current().Service<Permissions>(); }

bool Permissions::HasUserAuthorizedPermission(std::string_view permission) {
  return Current().backend_->Has(permission);
}

void Permissions::RequestUserPermission(std::string_view permission) {
  Permissions& p = Current();
  // Logged before the back end is asked; repeated requests become separate entries.
  p.requests_.emplace_back(permission);
  Log::Info("Permission requested: " + std::string(permission));
  p.backend_->Request(permission);
}

void Permissions::SetDenied(std::string_view permission, bool denied) {
  if (denied) {
    denied_.emplace(permission);
  } else if (auto it = denied_.find(permission); it != denied_.end()) {
    denied_.erase(it);
  }
}

bool Permissions::IsDenied(std::string_view permission) const { return denied_.contains(permission); }

void Permissions::SetBackend(std::unique_ptr<PermissionBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<DesktopBackend>(*this);
}

}  // namespace fh
