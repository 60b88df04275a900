// GatedLink: every link that leaves the app from the parents' area (store pages, rating pages,
// the support and problem-report mails, the privacy page) goes to the desktop (its browser, or
// its mail client for "mailto:") only after a pass of the parental gate.
//
//   GatedLink::Open(url, "Redirect To Privacy Page");  // asks the gate; opens after a pass
//   GatedLink::OpenNow(url);                           // for a requester that just passed the gate
//
// Only http, https and mailto addresses leave; anything else (a store scheme from downloaded data,
// a file path) is refused with an error line that names the scheme and nothing is asked. `event`,
// when not empty, is reported to event tracking once the link has been opened.
#pragma once

#include <string>

namespace Vantor {

struct GatedLink {
  /// http, https or mailto, with no control characters.
  static bool IsAllowed(const std::string& url);
  /// Asks the gate (callback mode); after a pass opens `url` and logs `event`. False when refused.
  static bool Open(const std::string& url, const std::string& event = {});
  /// Opens `url` now (the caller has just seen the gate pass). False when refused or not opened.
  static bool OpenNow(const std::string& url, const std::string& event = {});
};

}  // namespace Vantor
