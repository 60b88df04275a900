// VirtualCamera: a camera feed that makes its own pictures (see DeviceCameras).
//
// A still camera hands out its picture once after each start. A pattern camera hands out a new
// frame at every question: colour bars with a white bar that moves one step per frame, so a moving
// picture can be seen and tested without a device. Both run on the main thread; nothing waits.
#pragma once

#include <memory>

#include "platform/device/device_cameras.h"

namespace fh {

std::unique_ptr<CameraFeed> MakeVirtualCamera(const VirtualCameraDef& def);

}  // namespace fh
