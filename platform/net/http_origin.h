// HttpOrigin: the scheme, host and port an address reaches.
//
// Addresses are read strictly, so that this reading and any transport's agree about where a
// request goes: the scheme is http or https; the host is letters, digits, dots and hyphens, or an
// IPv6 address in brackets; an optional port of 1 to 65535 follows; then the end, "/", "?" or "#".
// A user name or password ("user@host"), a back slash, a percent sign or any other character in
// the authority makes the address unreadable (nullopt) rather than guessed at. Scheme and host are
// kept in lower case; without a port the scheme's own (80, 443) is taken.
//
//   ParseOrigin("https://Maker.example/market?x=1")  -> {"https", "maker.example", 443}
//   ParseOrigin("http://maker.example:8080")         -> {"http", "maker.example", 8080}
//   ParseOrigin("http://me@maker.example/")          -> nullopt
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fh {

struct HttpOrigin {
  std::string scheme;
  std::string host;
  int port = 0;

  /// "http://127.0.0.1:8080" (IPv6 hosts in brackets); the port always written.
  std::string Text() const;
  friend bool operator==(const HttpOrigin&, const HttpOrigin&) = default;
};

std::optional<HttpOrigin> ParseOrigin(std::string_view url);

}  // namespace fh
