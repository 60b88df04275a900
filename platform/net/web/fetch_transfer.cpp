// The HTTP client's browser back end: transfers on the page's fetch, polled by the frame loop.
//
// Each request is one fetch with an AbortController. Its JavaScript side only gathers what
// arrives (status, header fields, body chunks, how it ended) in a table under the request's id;
// `HttpClient::Poll` takes it from there once a frame, so the front (http_client.cpp) sees the
// same lines, bytes and endings as from libcurl and fails in the same words. Nothing calls into
// the module from JavaScript.
//
// What the browser decides, and this back end follows:
//   - No cookies or credentials go out ("omit") and no referrer; the browser's HTTP cache is not
//     used ("no-store"), so an If-None-Match of the caller reaches the server and its 304 comes
//     back as a 304.
//   - Redirects are not followed: the browser would go to a new address before saying where, and
//     every address a request reaches must be admitted first (http_request_guard.h). A redirect
//     ends the request with an error, as the browser hides that answer. (The response's final
//     address is still checked against the admitted origins, should a browser follow anyway.)
//   - A cross-origin server must allow the page's origin (CORS), and the entity tag is readable
//     only when the server exposes it (Access-Control-Expose-Headers: ETag). The app's own
//     server serves the page from its origin, where neither applies.
//   - Header names arrive in lower case. There is no separate connection time-out (the whole
//     request's time-out holds). A network failure before any answer counts as unreachable.
//   - Wait cannot block in a page: it polls once.
//
// [SECTION] The page's side
// [SECTION] Transfer
// [SECTION] HttpClient
#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's fetch

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/detail/http_transfer.h"
#include "platform/net/http_client.h"
#include "platform/net/http_origin.h"
#include "platform/net/http_request_guard.h"
#include "platform/net/http_url.h"

namespace fh {

using detail::HttpEnd;

//-----------------------------------------------------------------------------
// [SECTION] The page's side
//-----------------------------------------------------------------------------

namespace {

// How a fetch ended, as the page's side reports it (0 while it runs).
enum FetchEnd : int {
  kRunning = 0,
  kComplete = 1,
  kOversized = 2,
  kCutShort = 3,
  kTimedOut = 4,
  kUnreachable = 5,
  kFailed = 6,
  kRedirected = 7,  // stopped at a redirect (maxRedirects = 0)
};

// Starts a fetch; returns its id. `headers` holds "name\nvalue\n" pairs; `bodyLength` < 0: no body.
// clang-format off
EM_JS(int, fh_fetch_start, (const char* method, const char* url, const char* headers, const char* body,
                            int bodyLength, double timeoutMs, double cap, int follow), {
  var table = Module["fhFetches"] || (Module["fhFetches"] = {next: 1, live: {}});
  var id = table.next++;
  var f = {head: null, chunks: [], pending: 0, received: 0, end: 0, why: "", finalUrl: "",
           controller: new AbortController(), timer: 0, timedOut: false};
  table.live[id] = f;
  var finish = function(end, why) {
    if (f.end) return;
    f.end = end;
    f.why = why || "";
    if (f.timer) clearTimeout(f.timer);
  };
  var list = UTF8ToString(headers).split("\n");
  var fields = [];
  for (var i = 0; i + 1 < list.length; i += 2) fields.push([list[i], list[i + 1]]);
  var init = {method: UTF8ToString(method), headers: fields, signal: f.controller.signal, cache: "no-store",
              credentials: "omit", referrerPolicy: "no-referrer", redirect: "manual"};
  if (bodyLength >= 0) init.body = HEAPU8.slice(body, body + bodyLength);
  if (timeoutMs > 0) {
    f.timer = setTimeout(function() { f.timedOut = true; f.controller.abort(); }, timeoutMs);
  }
  var failed = function(e) {
    var why = String((e && e.message) || e);
    if (f.timedOut) finish(4, "no answer within " + Math.round(timeoutMs) + " ms");
    else if (f.end) return;
    else if (f.head === null) finish(5, "network error (" + why + ")");
    else finish(3, why);
  };
  try {
    fetch(UTF8ToString(url), init).then(function(response) {
      if (response.type === "opaqueredirect") { finish(7, ""); return; }
      var head = "HTTP/1.1 " + response.status + (response.statusText ? " " + response.statusText : "") + "\n";
      response.headers.forEach(function(value, name) { head += name + ": " + value + "\n"; });
      f.head = head;
      f.finalUrl = response.url;
      var announced = Number(response.headers.get("content-length"));
      if (announced > cap) { finish(2, ""); f.controller.abort(); return; }
      if (!response.body) { finish(1, ""); return; }
      var reader = response.body.getReader();
      var pump = function() {
        return reader.read().then(function(part) {
          if (f.end) return;
          if (part.done) { finish(1, ""); return; }
          f.received += part.value.length;
          if (f.received > cap) { finish(2, ""); f.controller.abort(); return; }
          f.chunks.push(part.value);
          f.pending += part.value.length;
          return pump();
        });
      };
      return pump();
    }).catch(failed);
  } catch (e) {
    finish(6, String((e && e.message) || e));
  }
  return id;
});

// The status line and header fields once they arrived ("" before); `out` null asks for the length.
EM_JS(int, fh_fetch_head, (int id, char* out, int capacity), {
  var f = Module["fhFetches"].live[id];
  if (!f || f.head === null) return 0;
  if (out) stringToUTF8(f.head, out, capacity);
  return lengthBytesUTF8(f.head) + 1;
});

// The address of the final response (after redirects), as `fh_fetch_head` hands it out.
EM_JS(int, fh_fetch_final_url, (int id, char* out, int capacity), {
  var f = Module["fhFetches"].live[id];
  if (!f) return 0;
  if (out) stringToUTF8(f.finalUrl, out, capacity);
  return lengthBytesUTF8(f.finalUrl) + 1;
});

// Body bytes waiting to be taken.
EM_JS(int, fh_fetch_pending, (int id), {
  var f = Module["fhFetches"].live[id];
  return f ? f.pending : 0;
});

// Moves the waiting body bytes (exactly `fh_fetch_pending` of them) to `out`.
EM_JS(void, fh_fetch_take, (int id, char* out), {
  var f = Module["fhFetches"].live[id];
  if (!f) return;
  var at = out;
  for (var i = 0; i < f.chunks.length; ++i) {
    HEAPU8.set(f.chunks[i], at);
    at += f.chunks[i].length;
  }
  f.chunks = [];
  f.pending = 0;
});

// How the fetch ended (FetchEnd).
EM_JS(int, fh_fetch_end, (int id), {
  var f = Module["fhFetches"].live[id];
  return f ? f.end : 6;
});

// The reason of a failed ending; `out` null asks for the length.
EM_JS(int, fh_fetch_why, (int id, char* out, int capacity), {
  var f = Module["fhFetches"].live[id];
  if (!f) return 0;
  if (out) stringToUTF8(f.why, out, capacity);
  return lengthBytesUTF8(f.why) + 1;
});

// Stops a fetch that still runs and forgets it.
EM_JS(void, fh_fetch_release, (int id), {
  var f = Module["fhFetches"] && Module["fhFetches"].live[id];
  if (!f) return;
  if (f.timer) clearTimeout(f.timer);
  if (!f.end) { f.end = 6; f.controller.abort(); }
  delete Module["fhFetches"].live[id];
});
// clang-format on

// A string the page's side hands out through a (id, out, capacity) call.
template <class Call>
std::string TakeString(int id, Call call) {
  const int length = call(id, nullptr, 0);
  if (length <= 1) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  call(id, text.data(), length);
  text.resize(static_cast<std::size_t>(length) - 1);
  return text;
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Transfer
//-----------------------------------------------------------------------------

struct HttpRequest::Transfer {
  HttpRequest* request;
  std::vector<Transfer*>* active;  // the client's list of running transfers
  int id = 0;
  std::size_t maxResponseBytes = 0;
  int maxRedirects = 0;
  std::vector<HttpOrigin> reachable;  // where redirects may lead (the guard's answer)
  bool headRead = false;

  Transfer(HttpRequest* r, std::vector<Transfer*>* list) : request(r), active(list) {
    active->push_back(this);
  }

  ~Transfer() {
    if (id) fh_fetch_release(id);
    std::erase(*active, this);
    request->transfer_ = nullptr;
  }

  // Takes what arrived since the last frame; ends (and frees) the transfer when it is over.
  void Pump() {
    HttpRequest& r = *request;
    if (!headRead) {
      const std::string head = TakeString(id, fh_fetch_head);
      if (!head.empty()) {
        headRead = true;
        if (head.size() > detail::kMaxHeaderBytes) return Finish(HttpEnd::HeadersTooLarge, {});
        std::string_view rest = head;
        while (!rest.empty()) {
          const std::size_t eol = rest.find('\n');
          r.ReadHeaderLine(rest.substr(0, eol));
          rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        }
        // The browser hands out the decoded body, whose length a Content-Encoding changes.
        if (r.responseHeaders_.Has("Content-Encoding")) r.expected_ = -1;
        if (auto refused = RefusedRedirect(TakeString(id, fh_fetch_final_url)))
          return Finish(refused->first, refused->second);
      }
    }
    if (const int pending = fh_fetch_pending(id); pending > 0) {
      std::string chunk(static_cast<std::size_t>(pending), '\0');
      fh_fetch_take(id, chunk.data());
      if (!r.AppendBody(chunk, maxResponseBytes)) return Finish(HttpEnd::Oversized, {});
    }
    switch (fh_fetch_end(id)) {
      case kRunning:
        return;
      case kComplete:
        return Finish(HttpEnd::Complete, {});
      case kOversized:
        return Finish(HttpEnd::Oversized, {});
      case kCutShort:
        return Finish(HttpEnd::CutShort, TakeString(id, fh_fetch_why));
      case kTimedOut:
        return Finish(HttpEnd::TimedOut, TakeString(id, fh_fetch_why));
      case kUnreachable:
        return Finish(HttpEnd::Unreachable, TakeString(id, fh_fetch_why));
      case kRedirected:
        // The browser does not say where a redirect leads, so it cannot be admitted.
        return Finish(maxRedirects > 0 ? HttpEnd::RedirectRefused : HttpEnd::TooManyRedirects, {});
      default:
        return Finish(HttpEnd::Failed, TakeString(id, fh_fetch_why));
    }
  }

  // A response that came from elsewhere than the request's address must come from an allowed host.
  std::optional<std::pair<HttpEnd, std::string>> RefusedRedirect(const std::string& finalUrl) const {
    if (finalUrl.empty() || finalUrl == request->url_) return std::nullopt;
    if (request->url_.starts_with("https:") && !finalUrl.starts_with("https:"))
      return std::pair(HttpEnd::RedirectFromHttps, "to " + RedactUrl(finalUrl));
    const std::optional<HttpOrigin> origin = ParseOrigin(finalUrl);
    if (!origin || std::find(reachable.begin(), reachable.end(), *origin) == reachable.end())
      return std::pair(HttpEnd::RedirectRefused, origin ? origin->Text() : HostOf(finalUrl));
    return std::nullopt;
  }

  void Finish(HttpEnd how, const std::string& why) {
    request->End(how, why, maxResponseBytes, maxRedirects);
    delete this;
  }
};

HttpRequest::~HttpRequest() { delete transfer_; }

//-----------------------------------------------------------------------------
// [SECTION] HttpClient
//-----------------------------------------------------------------------------

struct HttpClient::Impl {
  std::vector<HttpRequest::Transfer*> active;

  ~Impl() {
    while (!active.empty()) {
      HttpRequest::Transfer* t = active.back();
      HttpRequest& r = *t->request;
      r.body_.clear();
      r.error_ = "HTTP client shut down";
      r.done_ = true;
      delete t;  // leaves `active`
    }
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()), guard_(std::make_unique<HttpRequestGuard>()) {}
HttpClient::~HttpClient() = default;

std::size_t HttpClient::Active() const { return impl_->active.size(); }

// The browser keeps and closes its own connections.
void HttpClient::CloseIdleConnections() {}

std::string HttpClient::Start(HttpRequest& r, HttpRequestDef& def, std::vector<HttpOrigin> reachable) {
  auto* t = new HttpRequest::Transfer(&r, &impl_->active);
  r.transfer_ = t;
  t->maxResponseBytes = def.maxResponseBytes;
  t->maxRedirects = def.maxRedirects;
  t->reachable = std::move(reachable);

  std::string body;
  std::string contentType;
  if (auto* form = std::get_if<HttpForm>(&def.body)) {
    body = EncodeForm(*form);
    contentType = kFormContentType;
  } else if (auto* bytes = std::get_if<HttpBytes>(&def.body)) {
    body = std::move(bytes->data);
    contentType = bytes->contentType.empty() ? "application/octet-stream" : bytes->contentType;
  }
  // The front refused CR, LF and NUL in names and values, so a line break separates them safely.
  std::string fields;
  for (const HttpHeader& h : def.headers) fields += h.name + "\n" + h.value + "\n";
  if (def.method == HttpMethod::Post && !def.headers.Has("Content-Type")) {
    fields += "Content-Type\n" + (contentType.empty() ? std::string(kFormContentType) : contentType) + "\n";
  }
  const double timeoutMs = def.timeoutSeconds > 0 ? std::min(def.timeoutSeconds, 86400.0) * 1000.0 : 0.0;
  const bool post = def.method == HttpMethod::Post;
  t->id = fh_fetch_start(std::string(ToString(def.method)).c_str(), r.url_.c_str(), fields.c_str(),
                         body.data(), post ? static_cast<int>(body.size()) : -1, timeoutMs,
                         static_cast<double>(def.maxResponseBytes), t->maxRedirects > 0 ? 1 : 0);
  return {};
}

void HttpClient::Poll() {
  // Pump may end a transfer, which leaves the list.
  const std::vector<HttpRequest::Transfer*> running = impl_->active;
  for (HttpRequest::Transfer* t : running) {
    if (std::find(impl_->active.begin(), impl_->active.end(), t) != impl_->active.end()) t->Pump();
  }
}

bool HttpClient::Wait(int) {
  Poll();
  return !impl_->active.empty();
}

}  // namespace fh
