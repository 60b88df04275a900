// HttpClient in the browser build, until requests go through the browser's fetch: every request
// ends at once, unreachable, as with no network, so that the app's offline paths (cached
// catalogue, no store) run. The libcurl client is http_client.cpp; this file replaces it there.

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace fh {

struct HttpRequest::Transfer {};

struct HttpClient::Impl {};

HttpRequest::~HttpRequest() { delete transfer_; }

float HttpRequest::Progress() const {
  if (done_) return 1.0f;
  return expected_ > 0 ? std::min(1.0f, float(received_) / float(expected_)) : 0.0f;
}

void HttpRequest::ReadHeaderLine(std::string_view) { lastFieldKept_ = false; }

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Main() {
  static HttpClient client;
  return client;
}

HttpRequestPtr HttpClient::Send(HttpRequestDef def) {
  HttpRequestPtr request(new HttpRequest(def.method, std::move(def.url)));
  request->error_ = "no HTTP in this browser build";
  request->unreachable_ = true;
  request->done_ = true;
  Log::Warningf("HTTP request failed: {}", request->error_);
  return request;
}

void HttpClient::Poll() {}
bool HttpClient::Wait(int) { return false; }
std::size_t HttpClient::Active() const { return 0; }

}  // namespace fh
