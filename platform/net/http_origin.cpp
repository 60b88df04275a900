/*
 * Splits an address into scheme, host and port, and writes them back as text. The parts are put in
 * one form (lower case, port filled in, brackets off), so two origins can be compared field by
 * field. Whatever does not fit ends the reading with nullopt, never with a partial result.
 */
#include "platform/net/http_origin.h"

#include <cctype>
#include <charconv>

namespace fh {

namespace {

// The cast is needed: a negative char, as UTF-8 bytes can be, is undefined input for isalnum.
bool IsHostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string HttpOrigin::Text() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<HttpOrigin> ParseOrigin(std::string_view url) {
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  HttpOrigin origin;
  origin.scheme = Lower(url.substr(0, sep));
  if (origin.scheme == "http") {
    origin.port = 80;
  } else if (origin.scheme == "https") {
    origin.port = 443;
  } else {
    return std::nullopt;
  }
  std::string_view rest = url.substr(sep + 3);
  const std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));

  std::string_view host, port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    if (host.empty() || host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return std::nullopt;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
    for (char c : host) {
      if (!IsIpv6Char(c)) return std::nullopt;
    }
  } else {
    // Splits at the first colon, so "a:1:2" leaves "1:2" as the port, which the number check below
    // refuses.
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return std::nullopt;
    for (char c : host) {
      if (!IsHostNameChar(c)) return std::nullopt;
    }
  }
  // Empty here means no port was written, so the scheme's default stays. The number must use up
  // all characters: "80x" fails, as do "0" and "65536".
  if (!port.empty()) {
    int number = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
      return std::nullopt;
    origin.port = number;
  }
  origin.host = Lower(host);
  return origin;
}

}  // namespace fh
