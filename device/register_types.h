// Registers the device-service and screen-adaptation components with the type registry.
#pragma once

namespace fh {

void RegisterDeviceServicesTypes();

}  // namespace fh
