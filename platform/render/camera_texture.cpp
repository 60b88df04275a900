/*
 * Copies the newest picture of a camera feed into one lasting texture. Play starts the feed and
 * hooks Refresh into the engine's Input phase; Refresh then pulls, checks and shows at most one
 * frame per call. Stop halts the feed but leaves the hook in place, so Refresh does nothing while
 * stopped, and the destructor removes it.
 */
#include "platform/render/camera_texture.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fh {

namespace {
// What a texture that has not seen a frame yet reports, as a device camera does before it runs.
constexpr int kUnknownSide = 16;
}  // namespace

std::shared_ptr<CameraTexture> CameraTexture::Create(std::unique_ptr<CameraFeed> feed) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<CameraTexture>(new CameraTexture(std::move(feed)));
}

CameraTexture::CameraTexture(std::unique_ptr<CameraFeed> feed)
    : feed_(std::move(feed)),
      texture_(Texture::Create({.width = kUnknownSide, .height = kUnknownSide, .fill = {0, 0, 0, 255}})) {}

CameraTexture::~CameraTexture() {
  Stop();
  // The engine's callback captures `this`, so it must be gone before the members are.
  Unhook();
}

bool CameraTexture::Play() {
  if (playing_) return true;
  if (!feed_) {
    Log::Error("CameraTexture: no camera to play");
    return false;
  }
  if (!feed_->Start()) return false;
  playing_ = true;
  // Hooked once: a Play after a Stop reuses the registration. With no engine running, the caller
  // has to call Refresh.
  if (!engine_ && Engine::Exists()) {
    engine_ = &Engine::Current();
    systemId_ = engine_->AddSystem(Phase::Input, [this] { Refresh(); });
  }
  return true;
}

void CameraTexture::Stop() {
  if (!playing_) return;
  playing_ = false;
  updated_ = false;
  if (feed_) feed_->Stop();
}

void CameraTexture::Unhook() {
  // The engine may already be gone (a texture kept past the end of a run).
  if (engine_ && Engine::Exists() && &Engine::Current() == engine_) engine_->RemoveSystem(systemId_);
  engine_ = nullptr;
  systemId_ = 0;
}

void CameraTexture::SetFeed(std::unique_ptr<CameraFeed> feed) {
  // Must come before the swap, so that the old feed is the one stopped.
  Stop();
  feed_ = std::move(feed);
}

std::string CameraTexture::DeviceName() const { return feed_ ? feed_->DeviceName() : std::string(); }

int CameraTexture::Width() const {
  // The frame count survives SetFeed, so the old picture's size holds until the new feed delivers.
  if (framesShown_ > 0) return texture_->Width();
  if (feed_ && feed_->Width() > 0) return feed_->Width();
  return kUnknownSide;
}

int CameraTexture::Height() const {
  if (framesShown_ > 0) return texture_->Height();
  if (feed_ && feed_->Height() > 0) return feed_->Height();
  return kUnknownSide;
}

void CameraTexture::Refresh() {
  // Cleared first, so every early return below reports no new frame.
  updated_ = false;
  if (!playing_ || !feed_ || !feed_->TakeNewest(frame_)) return;
  // Widened before multiplying, so large sides cannot overflow int.
  const size_t expected = size_t(frame_.width) * size_t(frame_.height);
  if (frame_.width < 1 || frame_.height < 1 || frame_.pixels.size() != expected) {
    Log::Errorf("CameraTexture: camera \"{}\" sent a broken frame ({}x{}, {} pixels)", feed_->DeviceName(),
                frame_.width, frame_.height, frame_.pixels.size());
    return;
  }
  if (texture_->Width() != frame_.width || texture_->Height() != frame_.height) {
    if (!texture_->Reset(frame_.width, frame_.height)) return;
  }
  texture_->SetPixels(frame_.pixels);
  rotation_ = frame_.rotation;
  mirrored_ = frame_.verticallyMirrored;
  updated_ = true;
  ++framesShown_;
}

}  // namespace fh
