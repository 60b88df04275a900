// Permissions: the runtime permissions the app holds on the device (microphone, camera, storage).
//
//   if (fh::Permissions::HasUserAuthorizedPermission(fh::Permission::kMicrophone)) Record();
//   else fh::Permissions::RequestUserPermission(fh::Permission::kMicrophone);
//
// Names are the Android permission names; other platforms map them to their own authorizations.
// A request asks the user and returns at once: the answer arrives later (on a device, through
// the system dialog), so callers check again on the user's next action. Nothing here blocks.
//
// The desktop back end grants every permission unless a setting denies it (`SetDenied`, for a
// run that plays a device without a microphone, or a user who refused). Requests are recorded,
// oldest first (`requests()`), whatever the back end answers. A device back end replaces the
// desktop one with SetBackend.
//
// The state belongs to the running engine (a new Engine starts with every permission granted
// and no denial settings). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace fh {

namespace Permission {
inline constexpr std::string_view kMicrophone = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view kCamera = "android.permission.CAMERA";
inline constexpr std::string_view kExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace Permission

/// How a platform answers permission questions.
class PermissionBackend {
 public:
  virtual ~PermissionBackend() = default;
  virtual bool Has(std::string_view permission) = 0;
  /// Shows the platform's request (if it has one); the answer is seen by a later Has.
  virtual void Request(std::string_view permission) = 0;
};

class Permissions : public EngineService {
 public:
  explicit Permissions(Engine& engine);
  ~Permissions() override;

  /// The running engine's permissions (made on first use).
  static Permissions& Current();

  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);

  /// Desktop setting: `denied` makes the permission refused (also when requested); false grants
  /// it again. Has no effect on a device back end.
  void SetDenied(std::string_view permission, bool denied);
  bool IsDenied(std::string_view permission) const;
  /// Replaces the back end; null restores the desktop one.
  void SetBackend(std::unique_ptr<PermissionBackend> backend);
  /// Every permission requested so far, oldest first.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  class DesktopBackend;
  std::set<std::string, std::less<>> denied_;
  std::unique_ptr<PermissionBackend> backend_;
  std::vector<std::string> requests_;
};

}  // namespace fh
