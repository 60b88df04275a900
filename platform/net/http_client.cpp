// The HTTP client and its requests on libcurl's multi interface.
//
// [SECTION] Checks at the boundary
// [SECTION] Transfer: one running request's libcurl state and callbacks
// [SECTION] HttpRequest
// [SECTION] HttpClient
#include "platform/net/http_client.h"

#include <curl/curl.h>  // Required for: easy handles, the multi interface that does the I/O

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/run_context.h"

namespace fh {

namespace {

// A server that never ends its header section would otherwise grow the list without bound.
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

}  // namespace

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

namespace {

// The URL for log lines: a user name or password in the authority is cut out.
std::string RedactUrl(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
}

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

// Names are HTTP tokens; values may not hold CR, LF or NUL, which would split or end the field
// and let a stored value (an entity tag from a file, say) smuggle in headers of its own.
std::optional<std::string> CheckHeaders(const HttpHeaders& headers) {
  for (const HttpHeader& h : headers) {
    if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), IsTokenChar)) {
      return "invalid header name \"" + h.name + "\"";
    }
    if (h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return "invalid value of header \"" + h.name + "\"";
    }
  }
  return std::nullopt;
}

// Limits up to a day; libcurl takes 0 as "none".
long Milliseconds(double seconds) {
  return seconds > 0 ? std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0)) : 0L;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The host of an absolute URL, in lower case; "" when it has none.
std::string HostOf(const std::string& url) {
  CURLU* u = curl_url();
  std::string host;
  char* part = nullptr;
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = Lower(part);
    curl_free(part);
  }
  curl_url_cleanup(u);
  return host;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Transfer: one running request's libcurl state and callbacks
//-----------------------------------------------------------------------------

struct HttpRequest::Transfer {
  HttpRequest* request;
  CURLM* multi;
  std::vector<Transfer*>* active;  // the client's list of running transfers
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string postData;  // libcurl reads it in place while sending
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::size_t maxResponseBytes = 0;
  int maxRedirects = 0;
  std::vector<std::string> redirectHosts;  // lower case; never empty
  std::string refusedRedirect;             // the host of a redirect the policy stopped
  std::size_t headerBytes = 0;
  bool oversized = false;
  bool headersTooLarge = false;

  Transfer(HttpRequest* r, CURLM* m, std::vector<Transfer*>* list) : request(r), multi(m), active(list) {
    active->push_back(this);
  }

  ~Transfer() {
    if (easy) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headerList);
    std::erase(*active, this);
    request->transfer_ = nullptr;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    t->headerBytes += length;
    if (t->headerBytes > kMaxHeaderBytes) {
      t->headersTooLarge = true;
      return 0;
    }
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    t->request->ReadHeaderLine(line);
    return length;
  }

  // Runs before every request goes out, the first and each redirect's: a redirect may only reach
  // an allowed host (the connection may exist, but nothing has been sent on it yet).
  static int OnPrerequest(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    long redirects = 0;
    curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_COUNT, &redirects);
    if (redirects == 0) return CURL_PREREQFUNC_OK;
    char* url = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &url);
    std::string host = url ? HostOf(url) : std::string();
    if (std::find(t->redirectHosts.begin(), t->redirectHosts.end(), host) != t->redirectHosts.end()) {
      return CURL_PREREQFUNC_OK;
    }
    t->refusedRedirect = host.empty() ? "an unknown host" : host;
    return CURL_PREREQFUNC_ABORT;
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    HttpRequest& r = *t->request;
    const std::size_t length = size * count;
    if (length > t->maxResponseBytes - r.body_.size()) {
      t->oversized = true;
      return 0;  // anything but `length` makes libcurl abort with CURLE_WRITE_ERROR
    }
    r.body_.append(data, length);
    r.received_ = r.body_.size();
    return length;
  }

  // Turns libcurl's result and the response into the request's outcome, then frees the transfer.
  void Finish(CURLcode result) {
    HttpRequest& r = *request;
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (code > 0) r.status_ = static_cast<int>(code);
    // An answer whose status line gives no valid status (100-599) is not a success.
    if (result == CURLE_OK && (r.status_ < 100 || r.status_ > 599)) result = CURLE_WEIRD_SERVER_REPLY;

    const bool bodyless = r.status_ < 200 || r.status_ == 204 || r.status_ == 304;
    std::string error;
    if (result == CURLE_OK) {
      if (!bodyless && r.expected_ >= 0 && r.received_ < static_cast<std::size_t>(r.expected_)) {
        error = CutShort(r);
      } else if (r.status_ >= 400) {
        error = "HTTP " + std::to_string(r.status_) + (r.reason_.empty() ? "" : " " + r.reason_);
      }
    } else if (oversized || result == CURLE_FILESIZE_EXCEEDED) {
      error = "response larger than " + std::to_string(maxResponseBytes) + " bytes";
    } else if (headersTooLarge) {
      error = "response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
    } else if (result == CURLE_PARTIAL_FILE) {
      error = r.expected_ >= 0 ? CutShort(r) : "response cut short: " + Detail(result);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      error = "timed out: " + Detail(result);
    } else if (!refusedRedirect.empty()) {
      error = "redirect to " + refusedRedirect + " refused";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && request->url_.starts_with("https:")) {
      error = "redirect from https refused: " + Detail(result);
    } else if (result == CURLE_TOO_MANY_REDIRECTS) {
      error = "more than " + std::to_string(maxRedirects) + " redirects";
    } else {
      error = Detail(result);
    }
    // A transport failure leaves a partial body that must not pass for the resource.
    if (result != CURLE_OK || (!error.empty() && r.status_ < 400)) r.body_.clear();

    r.error_ = std::move(error);
    r.unreachable_ = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                     result == CURLE_COULDNT_CONNECT;
    r.done_ = true;
    if (!r.error_.empty())
      Log::Warningf("HTTP {} {} failed: {}", ToString(r.method_), RedactUrl(r.url_), r.error_);
    delete this;
  }

  static std::string CutShort(const HttpRequest& r) {
    return "response cut short: received " + std::to_string(r.received_) + " of " +
           std::to_string(r.expected_) + " bytes";
  }

  std::string Detail(CURLcode result) const {
    return errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
  }
};

//-----------------------------------------------------------------------------
// [SECTION] HttpRequest
//-----------------------------------------------------------------------------

HttpRequest::~HttpRequest() { delete transfer_; }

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

//-----------------------------------------------------------------------------
// [SECTION] HttpClient
//-----------------------------------------------------------------------------

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<HttpRequest::Transfer*> active;

  Impl() {
    InitCurlOnce();
    multi = curl_multi_init();
  }

  ~Impl() {
    while (!active.empty()) {
      HttpRequest::Transfer* t = active.back();
      HttpRequest& r = *t->request;
      r.body_.clear();
      r.error_ = "HTTP client shut down";
      r.done_ = true;
      delete t;  // leaves `active`
    }
    curl_multi_cleanup(multi);
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

// The run's client (run_context.h): requests still running when the run ends end with it.
HttpClient& HttpClient::Main() { return RunContext::Get<HttpClient>(); }

std::size_t HttpClient::Active() const { return impl_->active.size(); }

HttpRequestPtr HttpClient::Send(HttpRequestDef def) {
  HttpRequestPtr request(new HttpRequest(def.method, std::move(def.url)));
  HttpRequest& r = *request;

  auto refuse = [&](std::string reason) {
    r.error_ = std::move(reason);
    r.done_ = true;
    Log::Warningf("HTTP {} {} failed: {}", ToString(r.method_), RedactUrl(r.url_), r.error_);
    return request;
  };
  if (auto e = CheckUrl(r.url_)) return refuse(*e);
  if (auto e = CheckHeaders(def.headers)) return refuse(*e);
  const bool hasBody = !std::holds_alternative<std::monostate>(def.body);
  if (hasBody && def.method != HttpMethod::Post) {
    Log::Assert(false, "HttpClient::Send: only a POST may carry a body");
    return refuse("only a POST may carry a body");
  }
  if (!impl_->multi) return refuse("HTTP client could not start");

  CURL* easy = curl_easy_init();
  if (!easy) return refuse("out of memory");
  auto* t = new HttpRequest::Transfer(&r, impl_->multi, &impl_->active);
  r.transfer_ = t;
  t->easy = easy;
  t->maxResponseBytes = def.maxResponseBytes;
  t->maxRedirects = std::max(0, def.maxRedirects);
  for (const std::string& host : def.redirectHosts) t->redirectHosts.push_back(Lower(host));
  if (t->redirectHosts.empty()) t->redirectHosts.push_back(HostOf(r.url_));

  // Request headers, in the caller's order; an empty value is sent as such ("Name;").
  std::string contentType;
  if (auto* form = std::get_if<HttpForm>(&def.body)) {
    t->postData = EncodeForm(*form);
    contentType = kFormContentType;
  } else if (auto* bytes = std::get_if<HttpBytes>(&def.body)) {
    t->postData = std::move(bytes->data);
    contentType = bytes->contentType.empty() ? "application/octet-stream" : bytes->contentType;
  }
  auto append = [&](const std::string& line) {
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  };
  for (const HttpHeader& h : def.headers) append(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  if (def.method == HttpMethod::Post && !def.headers.Has("Content-Type")) {
    append("Content-Type: " + (contentType.empty() ? std::string(kFormContentType) : contentType));
  }
  // libcurl would otherwise hold larger posts back for a "100 Continue" that many servers never send.
  if (!def.headers.Has("Expect")) append("Expect:");

  curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Never from https down to http.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, r.url_.starts_with("https:") ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpRequest::Transfer::OnPrerequest);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, t);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy from the environment
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t->maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(t->maxRedirects));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(def.timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(def.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
  if (def.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postData.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postData.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    delete t;
    return refuse("HTTP client could not start the request");
  }
  return request;
}

void HttpClient::Poll() {
  if (impl_->active.empty()) return;
  int running = 0;
  const CURLMcode rc = curl_multi_perform(impl_->multi, &running);
  if (rc != CURLM_OK) Log::Errorf("HTTP client: {}", curl_multi_strerror(rc));
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    // The message is only valid until its handle leaves the multi handle, which Finish does.
    const CURLcode result = msg->data.result;
    reinterpret_cast<HttpRequest::Transfer*>(priv)->Finish(result);
  }
}

bool HttpClient::Wait(int timeoutMs) {
  if (impl_->active.empty()) return false;
  curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
  Poll();
  return !impl_->active.empty();
}

}  // namespace fh
