// The parts of an HTTP address that the client judges and logs requests by.
//
//   fh::HostOf("https://User@CDN.example.org:8443/a")   -> "cdn.example.org"
//   fh::RedactUrl("http://user:secret@host/x")          -> "http://host/x"
//
// Read from the text alone (no name lookup). Redirects are allowed or refused by HostOf's answer
// in every back end of the client.
#pragma once

#include <string>
#include <string_view>

namespace fh {

/// The host of an absolute URL in lower case (an IPv6 address keeps its brackets); "" when it
/// has none. A user name or password before an "@" is no part of it.
std::string HostOf(std::string_view url);

/// The URL for log lines: a user name or password in the authority is cut out.
std::string RedactUrl(std::string_view url);

}  // namespace fh
