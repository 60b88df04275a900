/*
 * Lists cameras and opens one by name, from either the virtual definitions or the device's own
 * list; virtual_ decides which for both devices() and OpenFeed. The device list is filled on
 * demand by EnsureListed, from the browser under Emscripten or V4L2 on Linux other than Android.
 * On other platforms it stays empty.
 */
#include "platform/device/device_cameras.h"

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/device/virtual_camera.h"
#if defined(__EMSCRIPTEN__)
#include "platform/device/web/browser_camera.h"
#else
#include "platform/device/v4l2_camera.h"
#endif

namespace fh {

namespace {
// A camera picture larger than this is refused (a still file of any size could be given).
constexpr size_t kMaxStillBytes = size_t(64) << 20;
}  // namespace

DeviceCameras::DeviceCameras(Engine&) {}
DeviceCameras::~DeviceCameras() = default;

DeviceCameras& DeviceCameras::Current() { return Engine::Current().Service<DeviceCameras>(); }

std::vector<WebCamDevice> DeviceCameras::devices() {
  DeviceCameras& c = Current();
  std::vector<WebCamDevice> out;
  if (c.virtual_) {
    for (const auto& v : c.virtualCameras_) out.push_back({v.name, v.frontFacing});
    return out;
  }
  c.EnsureListed();
  for (const auto& d : c.deviceCameras_) out.push_back(d.info);
  return out;
}

void DeviceCameras::UseVirtualCameras(std::vector<VirtualCameraDef> cameras) {
  virtual_ = true;
  virtualCameras_ = std::move(cameras);
}

void DeviceCameras::UseDeviceCameras() {
  virtual_ = false;
  virtualCameras_.clear();
  listed_ = false;
}

void DeviceCameras::EnsureListed() {
  if (listed_) return;
  // Set even if nothing is found, so an empty result is not asked for again until UseDeviceCameras
  // clears the flag.
  listed_ = true;
  deviceCameras_.clear();
#if defined(__EMSCRIPTEN__)
  // Browser cameras are opened by name, so their node stays empty.
  for (auto& d : ListBrowserCameras()) deviceCameras_.push_back({d, {}});
#elif defined(__linux__) && !defined(__ANDROID__)
  for (auto& d : ListV4l2Devices()) deviceCameras_.push_back({{d.name, false}, d.node});
#endif
}

// The first camera with the name wins. Virtual cameras ignore the requested size.
std::unique_ptr<CameraFeed> DeviceCameras::OpenFeed(std::string_view name, IntSize requested) {
  if (virtual_) {
    for (const auto& v : virtualCameras_) {
      if (v.name == name) return MakeVirtualCamera(v);
    }
  } else {
    // Needed here too, as a feed may be opened before devices() was ever called.
    EnsureListed();
    for (const auto& d : deviceCameras_) {
#if defined(__EMSCRIPTEN__)
      if (d.info.name == name) return MakeBrowserCamera(d.info.name, requested);
#elif defined(__linux__) && !defined(__ANDROID__)
      if (d.info.name == name) return MakeV4l2Camera({d.info.name, d.node}, requested);
#endif
    }
  }
  // Reached only when no name matched; a null from a maker is returned above without this message.
  Log::Errorf("Camera \"{}\": no such camera", name);
  return nullptr;
}

TexturePtr DeviceCameras::LoadStill(const std::filesystem::path& file) {
  auto bytes = Files::ReadBytes(file, kMaxStillBytes);
  if (!bytes) return nullptr;
  return Texture::Decode(std::span<const uint8_t>(*bytes), file.string());
}

}  // namespace fh
