// LogText: outside text made safe for a one-line log entry. Printable ASCII stays as it is; a
// backslash, control characters (a decoded "%0a" among them) and every other byte become "\xNN",
// so a request can neither end a log line early nor forge the next one.
//
//   maker::LogText("/a\nmaker-server: GET /b 200")   // "/a\x0amaker-server: GET /b 200"
#pragma once

#include <string>
#include <string_view>

namespace maker {

std::string LogText(std::string_view text);

}  // namespace maker
