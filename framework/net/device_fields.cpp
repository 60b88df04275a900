/*
 * Fills two form fields from the running platform.
 */
#include "framework/net/device_fields.h"

#include "platform/core/application.h"

namespace Vantor {

std::string DeviceFields::System() { return std::string(fh::Application::PlatformName()); }

std::string DeviceFields::Device() {
  switch (fh::Application::platform()) {
    case fh::RuntimePlatform::Android:
    case fh::RuntimePlatform::IPhone:
      return "mobile";
    // Whatever is not listed above, a newly supported platform included, counts as a desktop.
    default:
      return "desktop";
  }
}

}  // namespace Vantor
