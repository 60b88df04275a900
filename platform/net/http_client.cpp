// The HTTP client's front, shared by its back ends (detail/http_transfer.h): the checks made
// before any I/O (the request guard's), response header lines, the body's cap and the outcome of a
// request.
//
// [SECTION] Checks at the boundary
// [SECTION] HttpRequest
// [SECTION] HttpClient
#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/run_context.h"
#include "platform/net/detail/http_transfer.h"
#include "platform/net/http_request_guard.h"
#include "platform/net/http_url.h"

namespace fh {

using detail::HttpEnd;
using detail::kMaxHeaderBytes;

std::string_view ToString(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
  }
  return "?";
}

//-----------------------------------------------------------------------------
// [SECTION] Checks at the boundary
//-----------------------------------------------------------------------------

std::string HostOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  const std::size_t start = scheme + 3;
  std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    host = close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::string lower(host);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

//-----------------------------------------------------------------------------
// [SECTION] HttpRequest
//-----------------------------------------------------------------------------

float HttpRequest::Progress() const {
  if (done_) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(received_) / static_cast<float>(expected_));
}

void HttpRequest::ReadHeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or a 100 Continue): only the last one counts.
    responseHeaders_.Clear();
    body_.clear();
    received_ = 0;
    expected_ = -1;
    reason_.clear();
    lastFieldKept_ = false;
    const std::size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      int code = 0;
      const char* begin = line.data() + sp + 1;
      auto [end, ec] = std::from_chars(begin, line.data() + line.size(), code);
      if (ec == std::errc()) status_ = code;
      if (end < line.data() + line.size() && *end == ' ')
        reason_ = std::string(end + 1, line.data() + line.size());
    }
    return;
  }
  if (line.empty()) return;
  if (line[0] == ' ' || line[0] == '\t') {
    // An obsolete folded line continues the previous field, under the same checks: with a CR, LF
    // or NUL the whole field goes. A field already dropped stays dropped.
    if (!lastFieldKept_ || responseHeaders_.Empty()) return;
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
      responseHeaders_.Fields().pop_back();
      lastFieldKept_ = false;
      return;
    }
    const std::size_t text = line.find_first_not_of(" \t");
    std::string_view more = text == std::string_view::npos ? std::string_view() : line.substr(text);
    while (!more.empty() && (more.back() == ' ' || more.back() == '\t')) more.remove_suffix(1);
    if (!more.empty()) responseHeaders_.Fields().back().value += " " + std::string(more);
    return;
  }
  lastFieldKept_ = false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return;
  std::string_view name = line.substr(0, colon);
  std::string_view value = line.substr(colon + 1);
  // A field whose name is not a token, or whose value holds CR, LF or NUL, is dropped: such text
  // could never be sent back (an entity tag in If-None-Match) and must not reach callers.
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
      return;
  }
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return;
  const std::size_t first = value.find_first_not_of(" \t");
  value = first == std::string_view::npos ? std::string_view() : value.substr(first);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (EqualsIgnoreCase(name, "Content-Length")) {
    std::int64_t n = -1;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    expected_ = (ec == std::errc() && end == value.data() + value.size() && n >= 0) ? n : -1;
  }
  responseHeaders_.Add(std::string(name), std::string(value));
  lastFieldKept_ = true;
}

bool HttpRequest::AppendBody(std::string_view data, std::size_t cap) {
  if (data.size() > cap - std::min(cap, body_.size())) return false;
  body_.append(data);
  received_ = body_.size();
  return true;
}

void HttpRequest::End(HttpEnd how, std::string_view why, std::size_t maxResponseBytes, int maxRedirects) {
  // An answer whose status line gives no valid status (100-599) is not a success.
  if (how == HttpEnd::Complete && (status_ < 100 || status_ > 599)) {
    how = HttpEnd::Failed;
    why = "Weird server reply";
  }
  const bool bodyless = status_ < 200 || status_ == 204 || status_ == 304;
  const auto cutShort = [&] {
    return "response cut short: received " + std::to_string(received_) + " of " + std::to_string(expected_) +
           " bytes";
  };
  std::string error;
  switch (how) {
    case HttpEnd::Complete:
      if (!bodyless && expected_ >= 0 && received_ < static_cast<std::size_t>(expected_)) {
        error = cutShort();
      } else if (status_ >= 400) {
        error = "HTTP " + std::to_string(status_) + (reason_.empty() ? "" : " " + reason_);
      }
      break;
    case HttpEnd::Oversized:
      error = "response larger than " + std::to_string(maxResponseBytes) + " bytes";
      break;
    case HttpEnd::HeadersTooLarge:
      error = "response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
      break;
    case HttpEnd::CutShort:
      error = expected_ >= 0 ? cutShort() : "response cut short: " + std::string(why);
      break;
    case HttpEnd::TimedOut:
      error = "timed out: " + std::string(why);
      break;
    case HttpEnd::RedirectRefused:
      error = "redirect to " + (why.empty() ? std::string("an unknown host") : std::string(why)) + " refused";
      break;
    case HttpEnd::RedirectFromHttps:
      error = "redirect from https refused: " + std::string(why);
      break;
    case HttpEnd::TooManyRedirects:
      error = "more than " + std::to_string(maxRedirects) + " redirects";
      break;
    case HttpEnd::Unreachable:
    case HttpEnd::Failed:
      error = why.empty() ? std::string("transfer failed") : std::string(why);
      break;
  }
  // A transport failure leaves a partial body that must not pass for the resource.
  if (how != HttpEnd::Complete || (!error.empty() && status_ < 400)) body_.clear();

  error_ = std::move(error);
  unreachable_ = how == HttpEnd::Unreachable;
  done_ = true;
  if (!error_.empty()) Log::Warningf("HTTP {} {} failed: {}", ToString(method_), RedactUrl(url_), error_);
}

//-----------------------------------------------------------------------------
// [SECTION] HttpClient
//-----------------------------------------------------------------------------

// The run's client (run_context.h): requests still running when the run ends end with it.
HttpClient& HttpClient::Main() { return RunContext::Get<HttpClient>(); }

HttpRequestPtr HttpClient::Send(HttpRequestDef def) {
  HttpRequestPtr request(new HttpRequest(def.method, def.url));
  HttpRequest& r = *request;

  auto refuse = [&](std::string reason, bool logged = false) {
    r.error_ = std::move(reason);
    r.done_ = true;
    if (!logged) Log::Warningf("HTTP {} {} failed: {}", ToString(r.method_), RedactUrl(r.url_), r.error_);
    return request;
  };
  HttpRequestGuard::Admission admission = guard_->Admit(def);
  if (!admission.refusal.empty()) {
    Log::Assert(admission.refusal != "only a POST may carry a body",
                "HttpClient::Send: only a POST may carry a body");
    return refuse(admission.refusal, admission.logged);
  }
  def.maxRedirects = std::max(0, def.maxRedirects);
  if (std::string e = Start(r, def, std::move(admission.reachable)); !e.empty()) return refuse(std::move(e));
  return request;
}

}  // namespace fh
