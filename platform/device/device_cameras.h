// DeviceCameras: the cameras of the device, listed by name, and their live feeds.
//
//   for (const fh::WebCamDevice& d : fh::DeviceCameras::devices()) Log::Info(d.name);
//   auto live = fh::CameraTexture::Create(fh::DeviceCameras::Current().OpenFeed(name, {9999, 9999}));
//
// Two kinds of camera, peers behind CameraFeed (platform/render/camera_texture.h):
//   device cameras   on Linux the video capture devices /dev/video0 .. /dev/video63 through
//                    libv4l2, which converts whatever the device sends to RGB. The list is read
//                    once, at the first question. A feed captures on a thread of its own; the frame
//                    loop only ever takes the newest whole frame from it.
//   virtual cameras  for headless runs, tests and machines without a camera: a still picture or a
//                    moving test pattern (VirtualCameraDef). Once any are set (UseVirtualCameras),
//                    they are the whole list; an empty list means "the device has no camera".
//
// A requested size is a wish: a device camera gives the size it offers nearest to it, so
// 9999 x 9999 asks for the largest it has. Virtual cameras have their picture's size.
// `isFrontFacing` is true only where the device says so (V4L2 devices do not: false).
//
// Failures (a device that cannot be opened, a picture that does not load) are logged with the
// device's name or the file and give no feed (OpenFeed returns null). Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera_texture.h"
#include "platform/render/render_backend.h"

namespace fh {

struct WebCamDevice {
  std::string name;
  bool isFrontFacing = false;
};

enum class VirtualCameraKind { Still, Pattern };

/// A camera that makes its own pictures.
struct VirtualCameraDef {
  std::string name = "Virtual camera";
  VirtualCameraKind kind = VirtualCameraKind::Pattern;
  /// Still: the picture it shows (see DeviceCameras::LoadStill for a file).
  TexturePtr picture;
  /// Pattern: the size of its frames in pixels.
  int width = 1280;
  int height = 720;
  bool frontFacing = false;
  /// What the camera reports with every frame (see CameraFrame).
  int rotation = 0;
  bool verticallyMirrored = false;
};

class DeviceCameras : public EngineService {
 public:
  explicit DeviceCameras(Engine& engine);
  ~DeviceCameras() override;

  /// The running engine's cameras (made on first use).
  static DeviceCameras& Current();
  /// The cameras now, in the order the device lists them.
  static std::vector<WebCamDevice> devices();

  /// Replaces the list by these virtual cameras (an empty list: no camera at all).
  void UseVirtualCameras(std::vector<VirtualCameraDef> cameras);
  /// Back to the device's own cameras (read again at the next question).
  void UseDeviceCameras();

  /// A stopped feed for the camera named `name`; null (logged) for an unknown name.
  std::unique_ptr<CameraFeed> OpenFeed(std::string_view name, IntSize requested);

  /// A still picture for a virtual camera from a PNG or JPEG file; null (logged) when it does not
  /// load.
  static TexturePtr LoadStill(const std::filesystem::path& file);

 private:
  struct DeviceEntry {
    WebCamDevice info;
    std::filesystem::path node;
  };
  void EnsureListed();

  bool virtual_ = false;
  bool listed_ = false;
  std::vector<VirtualCameraDef> virtualCameras_;
  std::vector<DeviceEntry> deviceCameras_;
};

}  // namespace fh
