// SystemUrlLauncher: the device's own way of opening an address (the desktop's default browser,
// mail client or store), for fh::Application::SetUrlLauncher.
//
// Only addresses that fh::Application::OpenURL let through reach it. The address goes to the
// system's opener as one argument (on Linux SDL runs xdg-open without a shell), so no character in
// it can change what runs. Returns false when the system has no opener or it could not start.
// Main thread only.
#pragma once

#include "platform/core/application.h"

namespace fh {

UrlLauncher SystemUrlLauncher();

}  // namespace fh
