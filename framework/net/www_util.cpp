/*
 * Builds GET and form POST requests, sends them and provides waits for their end. The CachedWWW
 * overloads and Create all finish in Send, which fills in the allowed origins and has the running
 * engine poll the HTTP client in its Input phase. Caching runs through the caller: Version copies
 * the entity tag of a successful response into a string, and passing that string to CachedWWW
 * later sends it as If-None-Match. Wait can time out, while WaitForRequest waits for as long as
 * the request takes.
 */
#include "framework/net/www_util.h"

#include <algorithm>
#include <utility>

#include "framework/config/build_config_util.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/http_origin.h"
#include "platform/net/http_request_guard.h"

namespace Vantor {

namespace {

constexpr const char* kIfNoneMatch = "If-None-Match";
// The platform hands response header names over in upper case.
constexpr const char* kEntityTag = "ETAG";
// A pass of Wait with a start-of-download callback: two waits, one frame's time counted.
constexpr double kFirstPause = 0.05;
constexpr double kSecondPause = 0.1;
// Bytes after which a download counts as started.
constexpr std::size_t kStartedBytes = 2048;

fh::HttpRequestDef FormPost(const std::string& url, const fh::HttpForm& form) {
  fh::HttpRequestDef def;
  def.method = fh::HttpMethod::Post;
  def.url = url;
  def.body = form;
  return def;
}

}  // namespace

HeaderMap FormHeaders(const fh::HttpForm& /*form*/) {
  return {{"Content-Type", std::string(fh::kFormContentType)}};
}

HttpPolling::HttpPolling(fh::Engine& engine) {
  engine.AddSystem(fh::Phase::Input, [] { fh::HttpClient::Main().Poll(); });
}

// Bases that do not parse are left out, and of several with the same origin only the first stays,
// so the list may be shorter than the set of servers.
std::vector<std::string> WWWUtil::ServerOrigins() {
  std::vector<std::string> bases;
  std::vector<fh::HttpOrigin> seen;
  for (Server server :
       {Server::ParentsData, Server::Subscription, Server::Marketplace, Server::Advertisement}) {
    const std::string base = BuildConfigUtil::ServerBase(server);
    const std::optional<fh::HttpOrigin> origin = fh::ParseOrigin(base);
    if (!origin || std::find(seen.begin(), seen.end(), *origin) != seen.end()) continue;
    seen.push_back(*origin);
    bases.push_back(base);
  }
  return bases;
}

bool WWWUtil::IsServerAddress(std::string_view url) {
  const std::optional<fh::HttpOrigin> origin = fh::ParseOrigin(url);
  if (!origin) return false;
  for (const std::string& base : ServerOrigins()) {
    if (fh::ParseOrigin(base) == origin) return true;
  }
  return false;
}

fh::HttpRequestPtr WWWUtil::Send(fh::HttpRequestDef def) {
  if (fh::Engine::Exists()) fh::Engine::Current().Service<HttpPolling>();
  // Replaces any list already in `def`, so a caller cannot widen it.
  def.allowedOrigins = ServerOrigins();
  return fh::HttpClient::Main().Send(std::move(def));
}

fh::HttpRequestPtr WWWUtil::CachedWWW(const std::string& url, const std::string& version,
                                      const HeaderMap& header) {
  fh::HttpRequestDef def;
  def.method = fh::HttpMethod::Get;
  def.url = url;
  if (!version.empty()) def.headers.Set(kIfNoneMatch, version);
  for (const auto& [name, value] : header) def.headers.Set(name, value);
  return Send(std::move(def));
}

fh::HttpRequestPtr WWWUtil::CachedWWW(const std::string& url, const fh::HttpForm& form,
                                      const std::string& version) {
  fh::HttpRequestDef def = FormPost(url, form);
  if (!version.empty()) def.headers.Set(kIfNoneMatch, version);
  for (const auto& [name, value] : FormHeaders(form)) def.headers.Set(name, value);
  return Send(std::move(def));
}

bool WWWUtil::IsStorableTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kMaxTagBytes) return false;
  // Bytes above 0x7e fail whether char is signed or not: 0xE9 reads as -23 or 233. Line breaks
  // fail too, so a kept tag fits on one header line.
  return std::all_of(tag.begin(), tag.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

void WWWUtil::Version(const fh::HttpRequestPtr& request, std::string& version) {
  if (!request || !request->Ok()) return;
  const auto headers = request->ResponseHeadersUpper();
  auto it = headers.find(kEntityTag);
  if (it == headers.end()) return;
  if (IsStorableTag(it->second)) {
    version = it->second;
    return;
  }
  fh::Log::Warningf("WWWUtil: the entity tag from {} is not kept ({} bytes; at most {} printable characters)",
                    fh::RedactUrl(request->Url()), it->second.size(), kMaxTagBytes);
  // The body is new content that the old tag does not describe; with the tag cleared, the next
  // CachedWWW sends no If-None-Match from it. Without a body the old tag stays.
  if (!request->Bytes().empty()) version.clear();
}

fh::HttpRequestPtr WWWUtil::Create(const std::string& url, const fh::HttpForm& form, HeaderMap& header) {
  // Form headers overwrite entries of the same name in the caller's own map.
  for (auto& [name, value] : FormHeaders(form)) header[name] = value;
  fh::HttpRequestDef def = FormPost(url, form);
  for (const auto& [name, value] : header) def.headers.Set(name, value);
  return Send(std::move(def));
}

fh::Routine WWWUtil::Wait(fh::HttpRequestPtr request, float time, std::function<void()> error,
                          std::function<void()> startDownload) {
  if (!request) co_return;
  bool reported = false;
  while (!request->Done()) {
    // Once a byte has arrived the limit no longer applies. With `time` 1 and steady frames of 0.25
    // s, the fifth check calls `error`, provided nothing came. The request itself is not
    // cancelled, and one that ends in failure leaves the loop without `error`.
    if (time <= 0 && request->BytesReceived() == 0) {
      if (error) error();
      co_return;
    }
    time -= fh::Time::deltaTime;
    if (!startDownload) {
      co_await fh::EndOfFrame();
      continue;
    }
    co_await fh::WaitForSeconds(kFirstPause);
    // Checked even if the request finished during the pause; a download of 2048 bytes or fewer
    // never calls `startDownload`.
    if (!reported && request->BytesReceived() > kStartedBytes) {
      reported = true;
      startDownload();
    }
    co_await fh::WaitForSeconds(kSecondPause);
  }
}

fh::detail::WaitAwaiter WaitForRequest(fh::HttpRequestPtr request) {
  if (fh::Engine::Exists()) fh::Engine::Current().Service<HttpPolling>();
  // The lambda shares ownership, keeping the request alive during the wait; a null request counts
  // as done.
  return fh::Until([r = std::move(request)] { return !r || r->Done(); });
}

}  // namespace Vantor
