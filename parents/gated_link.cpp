/*
 * Checks an outgoing link, asks the parental gate and opens the link after a pass. Open hands the
 * gate a callback that ends in OpenNow, which checks again because requesters can also call it
 * directly.
 */
#include "parents/gated_link.h"

#include <cctype>

#include "framework/tracking/event_tracker.h"
#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/log.h"

namespace Vantor {
namespace {

std::string Scheme(const std::string& url) {
  // A text without a colon has no scheme and is therefore refused; "HTTPS:" is lowered to "https"
  // and accepted.
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool GatedLink::IsAllowed(const std::string& url) {
  const std::string scheme = Scheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  for (char c : url) {
    // The cast lets bytes from 0x80 up, as in UTF-8 text, pass; as signed chars they would be
    // negative and count as below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return fh::Application::IsUrlAllowed(url);
}

bool GatedLink::Open(const std::string& url, const std::string& event) {
  if (!IsAllowed(url)) {
    fh::Log::Errorf("GatedLink: a link of the scheme \"{}\" is not opened", Scheme(url));
    return false;
  }
  // Captured by value, since the gate may run the callback long after this call has returned. True
  // means only that the gate was asked.
  MathUnlocker::ShowGlobal([url, event] { OpenNow(url, event); });
  return true;
}

bool GatedLink::OpenNow(const std::string& url, const std::string& event) {
  if (!IsAllowed(url)) {
    fh::Log::Errorf("GatedLink: a link of the scheme \"{}\" is not opened", Scheme(url));
    return false;
  }
  const bool opened = fh::Application::OpenURL(url);
  if (!event.empty()) EventTracker::Log(event);
  return opened;
}

}  // namespace Vantor
