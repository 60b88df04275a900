/*
 * Finds the V4L2 capture devices and reads RGB pictures from one of them on a background thread.
 * Start opens the node, settles the format and only then launches Capture, which converts each
 * picture with Rgb24ToRgba and swaps it into newest_, where TakeNewest picks it up. mutex_ guards
 * newest_ and hasNew_; the descriptor and the sizes need no lock because they change only while no
 * capture thread runs.
 */
#include "platform/device/v4l2_camera.h"

#include <fcntl.h>
#include <libv4l2.h>  // Required for: v4l2_open, v4l2_ioctl, v4l2_read (format conversion to RGB)
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/log.h"

namespace fh {

namespace {

// A signal can interrupt the call, so EINTR repeats it; other errors return with errno set for the
// caller's log line.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do {
    r = v4l2_ioctl(fd, request, arg);
  } while (r == -1 && errno == EINTR);
  return r;
}

// capabilities covers the whole physical device, device_caps just the opened node. Without the
// distinction, a webcam's metadata node would be listed as a second camera.
bool CapturesVideo(const v4l2_capability& cap) {
  const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

class V4l2Camera final : public CameraFeed {
 public:
  V4l2Camera(V4l2Device device, IntSize requested) : device_(std::move(device)), requested_(requested) {}
  ~V4l2Camera() override { Stop(); }

  std::string DeviceName() const override { return device_.name; }

  bool Start() override {
    // A capture thread that ended on an error is still joinable, so Stop must run before Start can
    // open the device again.
    if (thread_.joinable()) return true;
    fd_ = v4l2_open(device_.node.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) {
      Log::Errorf("Camera \"{}\": cannot open {}: {}", device_.name, device_.node.string(),
                  std::strerror(errno));
      return false;
    }
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = uint32_t(std::clamp(requested_.width, 1, kMaxTextureSide));
    fmt.fmt.pix.height = uint32_t(std::clamp(requested_.height, 1, kMaxTextureSide));
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may adjust the request and still report success, so the pixel format is checked
    // again and the size below is taken from its answer.
    if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
      Log::Errorf("Camera \"{}\": cannot capture RGB pictures: {}", device_.name, std::strerror(errno));
      Close();
      return false;
    }
    width_ = int(fmt.fmt.pix.width);
    height_ = int(fmt.fmt.pix.height);
    // Rows can be padded: 638 pixels take 1914 bytes, but the driver may report 1920. The maximum
    // also covers a reported 0.
    stride_ = std::max<int>(int(fmt.fmt.pix.bytesperline), width_ * 3);
    imageSize_ = std::max<size_t>(fmt.fmt.pix.sizeimage, size_t(stride_) * size_t(height_));
    if (width_ < 1 || height_ < 1 || width_ > kMaxTextureSide || height_ > kMaxTextureSide) {
      Log::Errorf("Camera \"{}\": the device offers {}x{}, which cannot be shown", device_.name, width_,
                  height_);
      Close();
      return false;
    }
    Log::Infof("Camera \"{}\": {}x{}", device_.name, width_, height_);
    // An earlier Stop leaves this true, which would end the new thread at once.
    stop_ = false;
    thread_ = std::thread([this] { Capture(); });
    return true;
  }

  void Stop() override {
    stop_ = true;
    // Joined before Close, since Capture may still be waiting on or reading from the descriptor.
    if (thread_.joinable()) thread_.join();
    Close();
  }

  int Width() const override { return fd_ >= 0 ? width_ : 0; }
  int Height() const override { return fd_ >= 0 ? height_ : 0; }

  bool TakeNewest(CameraFrame& out) override {
    std::lock_guard lock(mutex_);
    if (!hasNew_) return false;
    // Swapping avoids a copy and leaves the caller's old buffer in newest_, from where Capture
    // gets it back for reuse.
    std::swap(out.pixels, newest_);
    out.width = width_;
    out.height = height_;
    out.rotation = 0;
    out.verticallyMirrored = false;
    hasNew_ = false;
    return true;
  }

 private:
  void Close() {
    if (fd_ >= 0) v4l2_close(fd_);
    fd_ = -1;
  }

  // The capture thread: waits for a frame (at most 30 ms, so a stop or a camera switch waits no longer),
  // reads it, converts it and swaps it in as the newest.
  void Capture() {
    std::vector<uint8_t> raw(imageSize_);
    std::vector<Color32> rgba(size_t(width_) * size_t(height_));
    while (!stop_) {
      fd_set fds;
      // select overwrites the set and, on Linux, the timeout, so both are built anew on each pass.
      FD_ZERO(&fds);
      FD_SET(fd_, &fds);
      timeval tv{0, 30000};
      const int ready = select(fd_ + 1, &fds, nullptr, nullptr, &tv);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) {
        Log::Errorf("Camera \"{}\": waiting for a picture failed: {}", device_.name, std::strerror(errno));
        return;
      }
      if (ready == 0) continue;
      const ssize_t n = v4l2_read(fd_, raw.data(), raw.size());
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n < 0 || !Rgb24ToRgba(std::span(raw.data(), size_t(n)), width_, height_, stride_, rgba)) {
        Log::Errorf("Camera \"{}\": reading a picture failed: {}", device_.name,
                    n < 0 ? std::strerror(errno) : "short frame");
        return;
      }
      // Locked only after reading and converting, so TakeNewest waits for no more than a swap and
      // a resize.
      std::lock_guard lock(mutex_);
      // Pictures aren't queued: one that nobody took is replaced here.
      newest_.swap(rgba);
      rgba.resize(size_t(width_) * size_t(height_));
      hasNew_ = true;
    }
  }

  V4l2Device device_;
  IntSize requested_;
  int fd_ = -1;
  int width_ = 0, height_ = 0, stride_ = 0;
  size_t imageSize_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Color32> newest_;
  bool hasNew_ = false;
};

}  // namespace

bool Rgb24ToRgba(std::span<const uint8_t> raw, int width, int height, int stride, std::vector<Color32>& out) {
  if (width < 1 || height < 1 || stride < width * 3) return false;
  // The last row may lack its padding: 638x480 with a stride of 1920 needs 1920 * 479 + 1914 =
  // 921594 bytes, not 921600.
  if (raw.size() < size_t(stride) * size_t(height - 1) + size_t(width) * 3) return false;
  out.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = raw.data() + size_t(y) * size_t(stride);
    Color32* dst = out.data() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) dst[x] = {src[3 * x], src[3 * x + 1], src[3 * x + 2], 255};
  }
  return true;
}

std::vector<V4l2Device> ListV4l2Devices() {
  std::vector<V4l2Device> out;
  std::map<std::string, int> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string node = "/dev/video" + std::to_string(i);
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
    // Numbers can have gaps, so a node that doesn't open is skipped and the scan goes on.
    if (fd < 0) continue;
    v4l2_capability cap{};
    const bool ok = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 && CapturesVideo(cap);
    ::close(fd);
    if (!ok) continue;
    // The length is bounded by the array, in case the driver's name fills it without a terminator.
    std::string name(reinterpret_cast<const char*>(cap.card),
                     strnlen(reinterpret_cast<const char*>(cap.card), sizeof(cap.card)));
    if (name.empty()) name = node;
    // Feeds are opened by name, so repeats are numbered: two devices named "Cam" become "Cam" and
    // "Cam (2)".
    if (const int n = ++seen[name]; n > 1) name += " (" + std::to_string(n) + ")";
    out.push_back({name, node});
  }
  return out;
}

std::unique_ptr<CameraFeed> MakeV4l2Camera(const V4l2Device& device, IntSize requested) {
  return std::make_unique<V4l2Camera>(device, requested);
}

}  // namespace fh
