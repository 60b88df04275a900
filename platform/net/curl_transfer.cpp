// The HTTP client's desktop back end: transfers on libcurl's multi interface, redirects followed
// here (each admitted by the request guard before a connection to it opens) and time-outs on
// fh::Clock.
//
// [SECTION] Limits
// [SECTION] Transfer: one running request's libcurl state and callbacks
// [SECTION] HttpClient
#include <curl/curl.h>  // Required for: easy handles, the multi interface that does the I/O

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/net/detail/http_transfer.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request_guard.h"

namespace fh {

using detail::kMaxHeaderBytes;

//-----------------------------------------------------------------------------
// [SECTION] Limits
//-----------------------------------------------------------------------------

namespace {

// Limits up to a day; libcurl takes 0 as "none".
long Milliseconds(double seconds) {
  return seconds > 0 ? std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0)) : 0L;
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
  int redirectsFollowed = 0;
  HttpRequestGuard* guard = nullptr;  // the client's
  std::vector<HttpOrigin> reachable;  // where redirects may lead
  std::string currentUrl;             // the address of the current hop
  std::string refusedRedirect;        // why the guard stopped a redirect
  // Time-outs on fh::Clock, so that a test's clock decides them (libcurl's, on the real clock,
  // stay as a backstop with the same values).
  ClockTime startedAt{};
  ClockTime hopStartedAt{};
  double timeoutSeconds = 0;
  double connectTimeoutSeconds = 0;
  std::size_t headerBytes = 0;
  bool refusedLogged = false;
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
    if (result == CURLE_OK && FollowRedirect()) return;
    // An answer whose status line gives no valid status (100-599) is not a success.
    if (result == CURLE_OK && (r.status_ < 100 || r.status_ > 599)) result = CURLE_WEIRD_SERVER_REPLY;

    const bool bodyless = r.status_ < 200 || r.status_ == 204 || r.status_ == 304;
    std::string error;
    if (!refusedRedirect.empty()) {
      error = refusedRedirect;
    } else if (result == CURLE_OK) {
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
    } else {
      error = Detail(result);
    }
    // A transport failure leaves a partial body that must not pass for the resource.
    if (result != CURLE_OK || (!error.empty() && r.status_ < 400)) r.body_.clear();

    const bool logged = refusedLogged;
    r.error_ = std::move(error);
    r.unreachable_ = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                     result == CURLE_COULDNT_CONNECT;
    r.done_ = true;
    if (!r.error_.empty() && !logged)
      Log::Warningf("HTTP {} {} failed: {}", ToString(r.method_), RedactUrl(r.url_), r.error_);
    delete this;
  }

  // A 3xx answer with a Location, while redirects are followed: sends the same transfer on to
  // the new address once the guard lets it, and returns true; false when the answer stands (no
  // redirect, or a refused one in `refusedRedirect`).
  bool FollowRedirect() {
    HttpRequest& r = *request;
    const int status = r.status_;
    if (maxRedirects <= 0 ||
        !(status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
      return false;
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    if (redirectsFollowed >= maxRedirects) {
      refusedRedirect = "more than " + std::to_string(maxRedirects) + " redirects";
      return false;
    }
    const HttpRequestGuard::Admission admission =
        guard->AdmitRedirect(r.method_, r.url_, location, reachable);
    if (!admission.refusal.empty()) {
      refusedRedirect = admission.refusal;
      refusedLogged = admission.logged;
      return false;
    }
    currentUrl = location;
    ++redirectsFollowed;
    curl_multi_remove_handle(multi, easy);
    curl_easy_setopt(easy, CURLOPT_URL, currentUrl.c_str());
    // As browsers do: a 303, and a 301 or 302 of a POST, go on as a GET without the body.
    if (status == 303 || (r.method_ == HttpMethod::Post && (status == 301 || status == 302)))
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    errorBuffer[0] = '\0';
    hopStartedAt = Clock::UtcTimeCoarse();
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      refusedRedirect = "redirect to " + RedactUrl(currentUrl) + " could not be started";
      return false;
    }
    return true;
  }

  // Ends the transfer with a time-out when fh::Clock has passed one of its limits; true if so.
  bool TimedOut(ClockTime now) {
    const double total = std::chrono::duration<double>(now - startedAt).count();
    std::string why;
    if (timeoutSeconds > 0 && total >= timeoutSeconds) {
      why = "no complete answer within " + Seconds(timeoutSeconds);
    } else if (connectTimeoutSeconds > 0) {
      curl_off_t connected = 0;
      curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
      const double hop = std::chrono::duration<double>(now - hopStartedAt).count();
      if (connected == 0 && hop >= connectTimeoutSeconds)
        why = "no connection within " + Seconds(connectTimeoutSeconds);
    }
    if (why.empty()) return false;
    std::snprintf(errorBuffer, sizeof errorBuffer, "%s", why.c_str());
    Finish(CURLE_OPERATION_TIMEDOUT);
    return true;
  }

  static std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
  }

  static std::string CutShort(const HttpRequest& r) {
    return "response cut short: received " + std::to_string(r.received_) + " of " +
           std::to_string(r.expected_) + " bytes";
  }

  std::string Detail(CURLcode result) const {
    return errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
  }
};

HttpRequest::~HttpRequest() { delete transfer_; }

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

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()), guard_(std::make_unique<HttpRequestGuard>()) {}
HttpClient::~HttpClient() = default;

std::size_t HttpClient::Active() const { return impl_->active.size(); }

void HttpClient::CloseIdleConnections() {
  if (!impl_->active.empty() || !impl_->multi) return;
  // The connection cache belongs to the multi handle.
  curl_multi_cleanup(impl_->multi);
  impl_->multi = curl_multi_init();
}

std::string HttpClient::Start(HttpRequest& r, HttpRequestDef& def, std::vector<HttpOrigin> reachable) {
  if (!impl_->multi) return "HTTP client could not start";

  CURL* easy = curl_easy_init();
  if (!easy) return "out of memory";
  auto* t = new HttpRequest::Transfer(&r, impl_->multi, &impl_->active);
  r.transfer_ = t;
  t->easy = easy;
  t->maxResponseBytes = def.maxResponseBytes;
  t->maxRedirects = def.maxRedirects;
  t->guard = guard_.get();
  t->reachable = std::move(reachable);
  t->currentUrl = r.url_;
  t->startedAt = t->hopStartedAt = Clock::UtcTimeCoarse();
  t->timeoutSeconds = def.timeoutSeconds;
  t->connectTimeoutSeconds = def.connectTimeoutSeconds;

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

  curl_easy_setopt(easy, CURLOPT_URL, t->currentUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy from the environment
  // Redirects are followed here, not by libcurl, so that the guard sees each address before a
  // connection to it is opened (FollowRedirect).
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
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
    return "HTTP client could not start the request";
  }
  return {};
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
  const ClockTime now = Clock::UtcTimeCoarse();
  const std::vector<HttpRequest::Transfer*> unfinished = impl_->active;
  for (HttpRequest::Transfer* t : unfinished) {
    // Finish of an earlier one never ends another, so every pointer is still live.
    t->TimedOut(now);
  }
}

bool HttpClient::Wait(int timeoutMs) {
  if (impl_->active.empty()) return false;
  curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
  Poll();
  return !impl_->active.empty();
}

}  // namespace fh
