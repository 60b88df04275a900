// The HTTP client's desktop back end: transfers on libcurl's multi interface.
//
// [SECTION] Transfer: one running request's libcurl state and callbacks
// [SECTION] HttpClient
#include <curl/curl.h>  // Required for: easy handles, the multi interface that does the I/O

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/detail/http_transfer.h"
#include "platform/net/http_client.h"
#include "platform/net/http_url.h"

namespace fh {

using detail::HttpEnd;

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
    if (t->headerBytes > detail::kMaxHeaderBytes) {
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
    const std::size_t length = size * count;
    if (!t->request->AppendBody({data, length}, t->maxResponseBytes)) {
      t->oversized = true;
      return 0;  // anything but `length` makes libcurl abort with CURLE_WRITE_ERROR
    }
    return length;
  }

  // Turns libcurl's result into the request's outcome, then frees the transfer.
  void Finish(CURLcode result) {
    HttpRequest& r = *request;
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (code > 0) r.status_ = static_cast<int>(code);

    HttpEnd how = HttpEnd::Failed;
    std::string why;
    if (result == CURLE_OK) {
      how = HttpEnd::Complete;
    } else if (oversized || result == CURLE_FILESIZE_EXCEEDED) {
      how = HttpEnd::Oversized;
    } else if (headersTooLarge) {
      how = HttpEnd::HeadersTooLarge;
    } else if (result == CURLE_PARTIAL_FILE) {
      how = HttpEnd::CutShort;
      why = Detail(result);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      how = HttpEnd::TimedOut;
      why = Detail(result);
    } else if (!refusedRedirect.empty()) {
      how = HttpEnd::RedirectRefused;
      why = refusedRedirect;
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL && r.url_.starts_with("https:")) {
      how = HttpEnd::RedirectFromHttps;
      why = Detail(result);
    } else if (result == CURLE_TOO_MANY_REDIRECTS) {
      how = HttpEnd::TooManyRedirects;
    } else {
      const bool unreachable = result == CURLE_COULDNT_RESOLVE_HOST ||
                               result == CURLE_COULDNT_RESOLVE_PROXY || result == CURLE_COULDNT_CONNECT;
      how = unreachable ? HttpEnd::Unreachable : HttpEnd::Failed;
      why = Detail(result);
    }
    r.End(how, why, maxResponseBytes, maxRedirects);
    delete this;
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

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

std::size_t HttpClient::Active() const { return impl_->active.size(); }

std::string HttpClient::Start(HttpRequest& r, HttpRequestDef& def) {
  if (!impl_->multi) return "HTTP client could not start";
  CURL* easy = curl_easy_init();
  if (!easy) return "out of memory";
  auto* t = new HttpRequest::Transfer(&r, impl_->multi, &impl_->active);
  r.transfer_ = t;
  t->easy = easy;
  t->maxResponseBytes = def.maxResponseBytes;
  t->maxRedirects = def.maxRedirects;
  t->redirectHosts = std::move(def.redirectHosts);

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
}

bool HttpClient::Wait(int timeoutMs) {
  if (impl_->active.empty()) return false;
  curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
  Poll();
  return !impl_->active.empty();
}

}  // namespace fh
