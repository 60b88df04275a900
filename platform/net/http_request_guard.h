// HttpRequestGuard: the checks every request passes before any I/O, whatever back end carries it.
//
// A back end of HttpClient calls `Admit` before it sends a request and `AdmitRedirect` before it
// follows a redirect, and opens no connection when either refuses:
//   - the address is an absolute http or https URL with a host;
//   - header names are HTTP tokens and values hold no CR, LF or NUL (a stored value, an entity
//     tag say, must not smuggle in headers of its own);
//   - only a POST carries a body;
//   - where the request may go (http_origin.h): with `allowedOrigins` set, the first address and
//     every redirect must reach one of those origins; without, the first address may be anything
//     and redirects stay on its origin. A redirect from https to http is always refused, and so
//     is an address whose origin cannot be read.
//
// An origin refusal is logged once per origin for the guard's life (a document naming a stranger's
// host for every picture says so once, not once per picture); the request fails with its reason
// every time. Other refusals are the caller's to log.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_origin.h"
#include "platform/net/http_request.h"

namespace fh {

/// The URL for log lines and errors: a user name or password in the authority is cut out.
std::string RedactUrl(std::string_view url);

class HttpRequestGuard {
 public:
  struct Admission {
    /// Empty when the request may go; otherwise why not.
    std::string refusal;
    /// Whether the refusal was already logged here.
    bool logged = false;
    /// The origins the request's redirects may reach.
    std::vector<HttpOrigin> reachable;
  };

  Admission Admit(const HttpRequestDef& def);
  /// Before following a redirect of a request (`method`, first address `url`) to `to` (absolute):
  /// an empty refusal when it may be followed.
  Admission AdmitRedirect(HttpMethod method, std::string_view url, std::string_view to,
                          const std::vector<HttpOrigin>& reachable);

 private:
  // Logs the first refusal of each origin; true when it was logged now or before.
  bool LogRefusal(const std::string& origin, HttpMethod method, std::string_view url, const std::string& why);
  std::set<std::string> refusedOrigins_;
};

}  // namespace fh
