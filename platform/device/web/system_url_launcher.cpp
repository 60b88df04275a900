// Links in the browser open in a new tab, cut off from the app's page (noopener, no referrer), so
// the page they show can neither reach back into the app nor learn where it came from. Only
// addresses that passed fh::Application::OpenURL (the parents' gate) get here.
#include "platform/device/system_url_launcher.h"

#include <emscripten.h>  // Required for: EM_JS, the bridge to window.open

namespace fh {

namespace {

// clang-format off
EM_JS(int, fh_open_in_new_tab, (const char* url), {
  var address = UTF8ToString(url);
  // OpenURL let only web, mail and store addresses through; never one that runs in this page.
  var scheme = address.trim().split(":")[0].toLowerCase();
  if (["javascript", "data", "blob", "file", "vbscript"].indexOf(scheme) >= 0) return 0;
  // With noopener the browser hands back no window, so a blocked pop-up cannot be told apart.
  window.open(address, "_blank", "noopener,noreferrer");
  return 1;
});
// clang-format on

}  // namespace

UrlLauncher SystemUrlLauncher() {
  return [](const std::string& url) { return fh_open_in_new_tab(url.c_str()) == 1; };
}

}  // namespace fh
