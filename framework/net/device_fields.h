// DeviceFields: what the forms sent to the maker's servers say about the device.
//
// The forms keep their "system" and "device" fields (the servers may read them), but a children's
// app tells no server which machine it runs on: "system" is only the operating system family
// ("Linux", "Android", "Windows", ...; never a release, kernel or host name) and "device" only the
// kind of device ("desktop", "phone or tablet"); never a model, a serial or an identifier.
//
//   form.Add("system", Vantor::DeviceFields::System());   // "Linux"
//   form.Add("device", Vantor::DeviceFields::Device());   // "desktop"
#pragma once

#include <string>

namespace Vantor {

struct DeviceFields {
  static std::string System();
  static std::string Device();
};

}  // namespace Vantor
