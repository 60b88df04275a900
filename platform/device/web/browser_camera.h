// BrowserCamera: the device camera of the web build, through the page's getUserMedia.
//
// The browser names no camera before the user allowed one, so the list is a single front-facing
// "Camera" wherever the page can ask for video at all (none otherwise: the app's no-camera
// path). The question itself is asked by CameraAuthorization::Request, when the booth opens
// (web/camera_authorization.cpp); a feed then plays the stream it got. Without that answer a feed
// asks again on Start (the browser answers at once what the user answered before).
//
// A started feed shows the stream in a hidden video element and takes its newest picture through
// a canvas once a frame, when the video has a new one. Stop ends the stream's tracks, so the
// camera's light goes off when the booth closes. Pictures stay in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_cameras.h"

namespace fh {

/// The cameras the page may ask for: one, or none where the browser has no getUserMedia.
std::vector<WebCamDevice> ListBrowserCameras();
/// A stopped feed of the browser's camera; `requested` is the size asked for (an ideal).
std::unique_ptr<CameraFeed> MakeBrowserCamera(const std::string& name, IntSize requested);

}  // namespace fh
