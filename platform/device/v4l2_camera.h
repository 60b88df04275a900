// V4L2 cameras: the video capture devices of a Linux machine (see DeviceCameras).
//
// Listing opens each /dev/videoN node briefly and keeps those that capture video, by the name the
// driver gives (a second device of the same name gets " (2)" after it). A feed opens its node
// through libv4l2, asks for RGB24 at the requested size (the driver answers with the nearest it
// has) and captures on a thread of its own with a short select() timeout, so stopping never waits
// long. The thread converts each frame to RGBA and keeps only the newest; the main thread takes
// it without waiting for the device. A read error ends the capture with one error line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/camera_texture.h"
#include "platform/render/render_backend.h"

namespace fh {

struct V4l2Device {
  std::string name;
  std::filesystem::path node;
};

/// The capture devices present now; none on a machine without cameras (or without /dev/video*).
std::vector<V4l2Device> ListV4l2Devices();

std::unique_ptr<CameraFeed> MakeV4l2Camera(const V4l2Device& device, IntSize requested);

/// One captured RGB24 frame (`stride` bytes a row, the last row may end after its pixels) to
/// RGBA in `out`; false for a frame shorter than its size says or a stride below width * 3.
bool Rgb24ToRgba(std::span<const uint8_t> raw, int width, int height, int stride, std::vector<Color32>& out);

}  // namespace fh
