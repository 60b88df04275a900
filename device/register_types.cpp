#include "device/register_types.h"

namespace fh {

void RegisterDeviceServicesTypes() {
  // The screen-adaptation components join here as they are built.
}

}  // namespace fh
