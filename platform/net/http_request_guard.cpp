/*
 * Decides whether a request, and then a redirect of it, may go ahead, and gives the reason when it
 * may not. Admit stops at the first check that fails; the origins it collects are what
 * AdmitRedirect expects as `reachable`. The only state kept between calls is the set of origins
 * already logged, which both share.
 */
#include "platform/net/http_request_guard.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace fh {

namespace {

std::optional<std::string> CheckUrl(std::string_view url) {
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos) return "not an absolute http or https URL";
  const std::string_view scheme = url.substr(0, sep);
  if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) {
    return "unsupported URL scheme \"" + std::string(scheme) + "\" (only http and https)";
  }
  if (sep + 3 == url.size()) return "URL has no host";
  return std::nullopt;
}

bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::optional<std::string> CheckHeaders(const HttpHeaders& headers) {
  for (const HttpHeader& h : headers) {
    if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), IsTokenChar)) {
      return "invalid header name \"" + h.name + "\"";
    }
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    if (h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return "invalid value of header \"" + h.name + "\"";
    }
  }
  return std::nullopt;
}

bool Reaches(const std::vector<HttpOrigin>& reachable, const HttpOrigin& origin) {
  return std::find(reachable.begin(), reachable.end(), origin) != reachable.end();
}

}  // namespace

std::string RedactUrl(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
}

HttpRequestGuard::Admission HttpRequestGuard::Admit(const HttpRequestDef& def) {
  Admission a;
  if (auto e = CheckUrl(def.url)) {
    a.refusal = *e;
    return a;
  }
  if (auto e = CheckHeaders(def.headers)) {
    a.refusal = *e;
    return a;
  }
  if (!std::holds_alternative<std::monostate>(def.body) && def.method != HttpMethod::Post) {
    a.refusal = "only a POST may carry a body";
    return a;
  }
  const std::optional<HttpOrigin> origin = ParseOrigin(def.url);
  if (!def.allowedOrigins) {
    if (origin) a.reachable.push_back(*origin);
    return a;  // an unreadable origin: the transport decides, and no redirect is followed
  }
  // Only the origin of each entry counts, not its path. Entries that cannot be read are skipped,
  // so a list that is empty or wholly unreadable admits nothing.
  for (const std::string& base : *def.allowedOrigins) {
    if (auto o = ParseOrigin(base); o && !Reaches(a.reachable, *o)) a.reachable.push_back(*o);
  }
  if (!origin || !Reaches(a.reachable, *origin)) {
    // Unreadable addresses share this one name, and so a single log line between them.
    const std::string name = origin ? origin->Text() : "an unreadable address";
    a.refusal = name + " is not one of the allowed servers";
    a.logged = LogRefusal(name, def.method, def.url, a.refusal);
  }
  return a;
}

HttpRequestGuard::Admission HttpRequestGuard::AdmitRedirect(HttpMethod method, std::string_view url,
                                                            std::string_view to,
                                                            const std::vector<HttpOrigin>& reachable) {
  Admission a;
  // `to` gets no CheckUrl first: a relative or non-http target fails here as unreadable. Only the
  // origin refusal below sets `logged`; the result's own `reachable` stays empty.
  const std::optional<HttpOrigin> origin = ParseOrigin(to);
  if (!origin) {
    a.refusal = "redirect to " + RedactUrl(to) + " refused (not an http or https address with a plain host)";
  } else if (origin->scheme == "http" && EqualsIgnoreCase(url.substr(0, 6), "https:")) {
    a.refusal = "redirect from https to " + RedactUrl(to) + " refused";
  } else if (!Reaches(reachable, *origin)) {
    a.refusal = "redirect to " + origin->Text() + " refused";
    a.logged = LogRefusal(origin->Text(), method, url, a.refusal);
  }
  return a;
}

bool HttpRequestGuard::LogRefusal(const std::string& origin, HttpMethod method, std::string_view url,
                                  const std::string& why) {
  // insert reports false for an origin already in the set, which skips the log line. The key is
  // the full origin text, so the same host on another port or scheme is logged separately.
  if (!refusedOrigins_.insert(origin).second) return true;
  Log::Warningf("HTTP {} {} failed: {} (later requests to {} are refused without a log line)",
                ToString(method), RedactUrl(url), why, origin);
  return true;
}

}  // namespace fh
