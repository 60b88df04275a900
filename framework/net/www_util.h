// WWWUtil: HTTP requests that can be answered from the caller's cache, and a routine that watches
// a running request.
//
// Conditional request protocol (the caller owns the cache: bodies, tags, when to refresh):
//   1. look up the entity tag stored for the resource ("" on the first download);
//   2. send it with CachedWWW: the request carries it in "If-None-Match", so the server answers
//      with the full body and a new tag, or 304 (Not Modified, no body) when the tag still matches;
//   3. once done: if the request succeeded with bytes, store the body; then call Version to take
//      over the new tag (an answer without an ETag keeps the old one).
//
//   std::string tag = cache.TagOf("catalogue");
//   auto req = WWWUtil::CachedWWW(url, form, tag);
//   co_await WaitForRequest(req);
//   if (req->Ok() && !req->Bytes().empty()) cache.Store(req->Bytes());
//   WWWUtil::Version(req, tag);
//
// Requests go out through HttpClient::Main(); the first request made while an engine runs hooks
// that client's Poll into the engine's Input phase (HttpPolling), so requests advance once per
// frame. Failures (refused address, transport error, timeout, cut-short or oversized body, status
// 400 or more) are the request's Error(); nothing here retries.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/net/http_client.h"

namespace Vantor {

/// Request headers by name. Names are compared without regard to letter case when they are sent.
using HeaderMap = std::map<std::string, std::string>;

/// The headers a form brings along when it is posted: its content type.
HeaderMap FormHeaders(const fh::HttpForm& form);

class WWWUtil {
 public:
  /// A GET of `url`. Headers: "If-None-Match" = `version` when `version` is not empty, then every
  /// entry of `header`, each replacing a header of the same name (any letter case).
  static fh::HttpRequestPtr CachedWWW(const std::string& url, const std::string& version,
                                      const HeaderMap& header = {});

  /// A form POST to `url`. With an empty `version` the form goes as it is (its own headers and
  /// encoded fields); otherwise "If-None-Match" = `version` comes first, then the form's own
  /// headers (one of the same name replaces it).
  static fh::HttpRequestPtr CachedWWW(const std::string& url, const fh::HttpForm& form,
                                      const std::string& version);

  /// After the request has ended: if it succeeded (a 304 counts) and its answer has an ETag header
  /// in any letter case, `version` becomes that tag; otherwise `version` stays as it is. A failed
  /// answer never hands over its tag, so a cache never records a version whose body it lacks.
  /// A tag is stored and sent back later, so only a bounded one is taken (IsStorableTag); a new
  /// body with any other tag leaves `version` empty (logged), as its old tag names another body.
  static void Version(const fh::HttpRequestPtr& request, std::string& version);
  /// 1 to kMaxTagBytes printable ASCII characters (space included).
  static bool IsStorableTag(std::string_view tag);
  static constexpr std::size_t kMaxTagBytes = 256;

  /// POSTs the form's fields to `url` with the headers of `header`, after copying the form's own
  /// headers into that map (the caller's map is changed).
  static fh::HttpRequestPtr Create(const std::string& url, const fh::HttpForm& form, HeaderMap& header);

  /// Watches a running request (`time` in seconds of game time):
  ///   1. done: end.
  ///   2. `time` <= 0 and no byte has arrived yet: call `error` (if given) and end. Once bytes
  ///      have arrived there is no limit.
  ///   3. `time` -= this frame's duration.
  ///   4. Without `startDownload`: wait for the end of the frame, go to 1.
  ///   5. With it: wait 0.05 s; the first time more than 2048 bytes have arrived, call
  ///      `startDownload` (once); wait 0.1 s more and go to 1. Such a pass counts only one frame's
  ///      duration against `time`.
  /// The request keeps running after a time-out; the caller decides whether to drop it.
  static fh::Routine Wait(fh::HttpRequestPtr request, float time, std::function<void()> error = {},
                          std::function<void()> startDownload = {});

  /// Sends `def` through the app's client, making sure the running engine polls it. The request
  /// and its redirects go only to the maker's servers (ServerOrigins): an address anywhere else,
  /// a picture address of a downloaded document say, is refused before any connection is made.
  /// `def.allowedOrigins` is replaced.
  static fh::HttpRequestPtr Send(fh::HttpRequestDef def);
  /// The configured server base addresses, one per origin (scheme, host and port).
  static std::vector<std::string> ServerOrigins();
  /// Whether a request to `url` would go to one of them.
  static bool IsServerAddress(std::string_view url);
};

/// Waits until the request has ended (by success or failure).
///   co_await WaitForRequest(req);
fh::detail::WaitAwaiter WaitForRequest(fh::HttpRequestPtr request);

/// Polls HttpClient::Main() once per frame in the engine's Input phase. Made on first use by
/// WWWUtil (Engine::Service<HttpPolling>()); one per engine.
class HttpPolling : public fh::EngineService {
 public:
  explicit HttpPolling(fh::Engine& engine);
};

}  // namespace Vantor
