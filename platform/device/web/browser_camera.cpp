#include "platform/device/web/browser_camera.h"

#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's camera

#include <algorithm>

#include "platform/core/log.h"

namespace fh {

namespace {

// The page's camera state lives in Module["fhMedia"]: `camera` is "asking", "granted" or
// "denied"; `cameraStream` the stream that the question brought (web/camera_authorization.cpp).
// clang-format off
EM_JS(int, fh_camera_available, (), {
  return (navigator.mediaDevices && navigator.mediaDevices.getUserMedia) ? 1 : 0;
});

// Starts a feed: plays the granted stream, or asks for one. Returns the feed's id.
EM_JS(int, fh_camera_start, (int width, int height), {
  var media = Module["fhMedia"] || (Module["fhMedia"] = {});
  media.feeds = media.feeds || {next: 1, live: {}};
  var id = media.feeds.next++;
  var video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.setAttribute("playsinline", "");
  var feed = {video: video, canvas: document.createElement("canvas"), stream: null, lastTime: -1, failed: false};
  media.feeds.live[id] = feed;
  var play = function(stream) {
    if (!media.feeds.live[id]) { stream.getTracks().forEach(function(t) { t.stop(); }); return; }
    feed.stream = stream;
    video.srcObject = stream;
    video.play().catch(function() {});
  };
  if (media.cameraStream && media.cameraStream.active) {
    play(media.cameraStream);
    media.cameraStream = null;  // the feed owns it now and ends it on Stop
  } else {
    navigator.mediaDevices.getUserMedia({video: {facingMode: "user", width: {ideal: width}, height: {ideal: height}},
                                         audio: false}).then(function(stream) {
      media.camera = "granted";
      play(stream);
    }, function(e) {
      media.camera = "denied";
      feed.failed = true;
      console.warn("Camera refused: " + ((e && e.name) || e));
    });
  }
  return id;
});

EM_JS(int, fh_camera_width, (int id), {
  var feed = Module["fhMedia"].feeds.live[id];
  return feed ? feed.video.videoWidth : 0;
});

EM_JS(int, fh_camera_height, (int id), {
  var feed = Module["fhMedia"].feeds.live[id];
  return feed ? feed.video.videoHeight : 0;
});

// 1: the feed failed (refused, or the camera ended).
EM_JS(int, fh_camera_failed, (int id), {
  var feed = Module["fhMedia"].feeds.live[id];
  if (!feed) return 1;
  if (feed.stream && !feed.stream.active) feed.failed = true;
  return feed.failed ? 1 : 0;
});

// Copies the video's picture, when it changed since the last call, as RGBA into `out`, which
// holds width x height pixels. Returns 1 when it did.
EM_JS(int, fh_camera_take, (int id, unsigned char* out, int width, int height), {
  var feed = Module["fhMedia"].feeds.live[id];
  if (!feed || feed.video.readyState < 2 || feed.video.currentTime === feed.lastTime) return 0;
  if (feed.video.videoWidth !== width || feed.video.videoHeight !== height) return 0;
  feed.lastTime = feed.video.currentTime;
  if (feed.canvas.width !== width) feed.canvas.width = width;
  if (feed.canvas.height !== height) feed.canvas.height = height;
  var g = feed.context || (feed.context = feed.canvas.getContext("2d", {willReadFrequently: true}));
  g.drawImage(feed.video, 0, 0, width, height);
  HEAPU8.set(g.getImageData(0, 0, width, height).data, out);
  return 1;
});

EM_JS(void, fh_camera_stop, (int id), {
  var feeds = Module["fhMedia"] && Module["fhMedia"].feeds;
  var feed = feeds && feeds.live[id];
  if (!feed) return;
  if (feed.stream) feed.stream.getTracks().forEach(function(t) { t.stop(); });
  feed.video.srcObject = null;
  delete feeds.live[id];
});
// clang-format on

class BrowserCamera : public CameraFeed {
 public:
  BrowserCamera(std::string name, IntSize requested) : name_(std::move(name)), requested_(requested) {}
  ~BrowserCamera() override { Stop(); }

  std::string DeviceName() const override { return name_; }

  bool Start() override {
    if (id_) return true;
    // A wish of 9999 x 9999 ("the largest") would make the page copy huge pictures every frame.
    id_ = fh_camera_start(std::clamp(requested_.width, 1, 1280), std::clamp(requested_.height, 1, 720));
    reported_ = false;
    return true;
  }

  void Stop() override {
    if (id_) fh_camera_stop(id_);
    id_ = 0;
  }

  int Width() const override { return id_ ? fh_camera_width(id_) : 0; }
  int Height() const override { return id_ ? fh_camera_height(id_) : 0; }

  bool TakeNewest(CameraFrame& out) override {
    if (!id_) return false;
    if (fh_camera_failed(id_)) {
      if (!reported_) Log::Warningf("Camera \"{}\": the browser gives no picture (refused or ended)", name_);
      reported_ = true;
      return false;
    }
    const int width = fh_camera_width(id_), height = fh_camera_height(id_);
    if (width <= 0 || height <= 0) return false;
    buffer_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!fh_camera_take(id_, reinterpret_cast<unsigned char*>(buffer_.data()), width, height)) return false;
    out.width = width;
    out.height = height;
    out.pixels.swap(buffer_);
    out.rotation = 0;
    out.verticallyMirrored = false;
    return true;
  }

 private:
  std::string name_;
  IntSize requested_;
  int id_ = 0;
  bool reported_ = false;
  std::vector<Color32> buffer_;
};

}  // namespace

std::vector<WebCamDevice> ListBrowserCameras() {
  if (!fh_camera_available()) return {};
  return {{"Camera", true}};
}

std::unique_ptr<CameraFeed> MakeBrowserCamera(const std::string& name, IntSize requested) {
  return std::make_unique<BrowserCamera>(name, requested);
}

}  // namespace fh
