#pragma once

namespace fh {
/// Declares the device services' types to the registry.
void RegisterAppDeviceTypes();
}  // namespace fh
