#include "platform/device/system_url_launcher.h"

#include <SDL2/SDL.h>  // Required for: SDL_OpenURL

namespace fh {

UrlLauncher SystemUrlLauncher() {
  return [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

}  // namespace fh
