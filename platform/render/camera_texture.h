// CameraTexture: a texture that shows the live picture of a camera feed.
//
//   auto feed = fh::DeviceCameras::Current().OpenFeed(name, {9999, 9999});   // platform/device
//   auto live = fh::CameraTexture::Create(std::move(feed));
//   live->Play();
//   material.mainTexture = live->Texture();   // its pixels change while it plays
//
// A feed (`CameraFeed`) is where pictures come from: a device camera, whose capture runs on a
// thread of its own inside the platform, or a virtual camera (a still picture, a moving test
// pattern). The frame loop never waits for a feed: once per frame, in the engine's Input phase, a
// playing CameraTexture takes the newest complete frame the feed holds, if a new one arrived since
// the last, and copies it into its texture (which the render back end then uploads once). Frames
// that arrived in between are skipped, never queued.
//
// Sizes are pixels of the feed's frames; before the first frame they are the size the feed
// negotiated with its device (the texture is black until then). `videoRotationAngle` is the
// clockwise turn, in degrees, that makes the picture upright; `videoVerticallyMirrored` says the
// rows arrive bottom first. A feed that fails (a device unplugged, a read error) logs once, stops
// delivering frames and the texture keeps its last picture.
//
// Main thread only (the feed's own thread never touches the texture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace fh {

class Engine;

/// One picture from a feed: RGBA pixels, top row first.
struct CameraFrame {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  /// Clockwise degrees that make the picture upright (0, 90, 180 or 270).
  int rotation = 0;
  bool verticallyMirrored = false;
};

/// A source of camera pictures. Implementations live in platform/device.
class CameraFeed {
 public:
  virtual ~CameraFeed() = default;
  /// The device's name as listed.
  virtual std::string DeviceName() const = 0;
  /// Starts delivering frames; false (logged) when the device cannot be opened.
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  /// The size frames will have, known once started (0 x 0 before).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  /// Moves the newest complete frame into `out` and returns true, if one arrived since the last
  /// call; false otherwise (and `out` is left alone). Never blocks.
  virtual bool TakeNewest(CameraFrame& out) = 0;
};

class CameraTexture {
 public:
  /// A stopped live texture on `feed` (which may be null: a texture that never plays).
  static std::shared_ptr<CameraTexture> Create(std::unique_ptr<CameraFeed> feed);
  ~CameraTexture();
  CameraTexture(const CameraTexture&) = delete;
  CameraTexture& operator=(const CameraTexture&) = delete;

  /// Starts the feed and the per-frame refresh; false (logged) when the feed cannot start.
  bool Play();
  /// Stops the feed; the texture keeps its last picture.
  void Stop();
  bool IsPlaying() const { return playing_; }

  /// Replaces the feed (switching device); stops first. Call Play() to show the new one.
  void SetFeed(std::unique_ptr<CameraFeed> feed);
  std::string DeviceName() const;

  /// Pixel size of the picture: the last frame's, else what the feed negotiated, else 16 x 16.
  int Width() const;
  int Height() const;
  int VideoRotationAngle() const { return rotation_; }
  bool VideoVerticallyMirrored() const { return mirrored_; }
  /// True when the last refresh brought a new frame.
  bool DidUpdateThisFrame() const { return updated_; }
  /// Frames copied into the texture so far.
  uint64_t FramesShown() const { return framesShown_; }

  /// The texture the picture is drawn into (the same object for the whole life of this one).
  const TexturePtr& Texture() const { return texture_; }

  /// Takes the feed's newest frame into the texture now (the engine does this once a frame).
  void Refresh();

 private:
  explicit CameraTexture(std::unique_ptr<CameraFeed> feed);
  void Unhook();

  std::unique_ptr<CameraFeed> feed_;
  TexturePtr texture_;
  CameraFrame frame_;
  bool playing_ = false;
  bool updated_ = false;
  int rotation_ = 0;
  bool mirrored_ = false;
  uint64_t framesShown_ = 0;
  Engine* engine_ = nullptr;
  int systemId_ = 0;
};

using CameraTexturePtr = std::shared_ptr<CameraTexture>;

}  // namespace fh
