// HttpRequest: one HTTP GET or POST and, once it has ended, its response.
//
// A request is made from an `HttpRequestDef` by `HttpClient::Send` (see http_client.h) and is
// reached through a shared handle, `HttpRequestPtr`. The handle may be dropped at any time:
// dropping the last copy of a running request cancels it (nothing more is sent or received and
// nothing is logged). There are no callbacks; the caller reads `Done()` after the frame's
// `HttpClient::Poll()`.
//
//   auto req = HttpClient::Main().Send({.method = HttpMethod::Post,
//                                       .url = "https://example.org/market?name=app",
//                                       .headers = {{"If-None-Match", tag}},
//                                       .body = HttpForm{{"store", "Google"}}});
//   ... later frames: if (req->Done()) { if (req->Ok()) use(req->Text()); else show(req->Error()); }
//
// Failure: `Error()` is empty on success and names the reason otherwise. Every failure sets it, so
// a failure never reads as success: a URL that is not http or https or whose origin is not allowed
// (refused at once, before any I/O; see http_request_guard.h), an invalid header name or value
// (refused at once), a redirect the guard refuses, a transport error, a timeout, a body
// cut short (fewer bytes than Content-Length), a body over `maxResponseBytes`, too many redirects,
// and every HTTP status of 400 or more. A 304 (Not Modified) is not an error: it is a success with
// status 304 and an empty body. Failures are logged as warnings with the method, the URL (without
// any user name or password in it) and the reason.
//
// On a transport failure, timeout, cut-short or oversized body the partial bytes are dropped, so
// `Bytes()` is empty (`BytesReceived()` still tells how much arrived). On an HTTP error status the
// server's complete answer stays readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/net/http_form.h"
#include "platform/net/http_headers.h"

namespace fh {

namespace detail {
enum class HttpEnd;  // detail/http_transfer.h
}

enum class HttpMethod { Get, Post };

/// "GET", "POST".
std::string_view ToString(HttpMethod method);

/// A raw request body and its content type ("application/octet-stream" when empty).
struct HttpBytes {
  std::string data;
  std::string contentType;
};

/// No body, a form (sent url-encoded) or raw bytes. Only a POST may carry a body.
using HttpBody = std::variant<std::monostate, HttpForm, HttpBytes>;

struct HttpRequestDef {
  HttpMethod method = HttpMethod::Get;
  /// Absolute http:// or https:// address; any other scheme is refused.
  std::string url;
  /// Sent in this order. A "Content-Type" here overrides the body's own.
  HttpHeaders headers;
  HttpBody body;
  /// Whole request, connection and redirects included, in seconds of fh::Clock (the wall clock,
  /// which tests replace); 0 means no limit.
  double timeoutSeconds = 30.0;
  /// Establishing each connection, in seconds of fh::Clock; 0 means the transport's default.
  double connectTimeoutSeconds = 10.0;
  /// A response body larger than this, announced or actual, aborts the request with an error.
  std::size_t maxResponseBytes = std::size_t{16} << 20;
  /// Redirects followed (to http and https only, never from https to http); 0 hands the 3xx
  /// answer back as it is.
  int maxRedirects = 5;
  /// Where the request may go (see http_origin.h): the origins (scheme, host, port) of these
  /// addresses, for the first address and every redirect, checked before any connection is made.
  /// Unset: any first address, and redirects only to its origin. A refused request fails with
  /// "<origin> is not one of the allowed servers", a refused redirect with "redirect to <origin>
  /// refused"; each origin's first refusal is logged, later ones are not.
  std::optional<std::vector<std::string>> allowedOrigins;
};

class HttpClient;

class HttpRequest {
 public:
  /// Cancels the transfer when it is still running.
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  HttpMethod Method() const { return method_; }
  const std::string& Url() const { return url_; }

  /// True once the request has ended, by success or failure.
  bool Done() const { return done_; }
  /// Done without an error.
  bool Ok() const { return done_ && error_.empty(); }
  /// Empty while running and on success; the reason of the failure otherwise.
  const std::string& Error() const { return error_; }
  /// Failed without reaching a server: the host name did not resolve, or the connection was
  /// refused or had no route. A server that accepted the connection and then answered with any
  /// status, was slow, or broke the connection is not unreachable; neither is a connection that
  /// timed out (the network may only be slow).
  bool Unreachable() const { return unreachable_; }

  /// 0 to 1: bytes received over the announced Content-Length (0 while that is unknown); 1 once done.
  float Progress() const;
  /// Body bytes received so far of the final response (also after a failure dropped them).
  std::size_t BytesReceived() const { return received_; }

  /// HTTP status of the final response; 0 when none arrived.
  int Status() const { return status_; }
  /// Response fields as received: original letter case, in order. Case-insensitive lookups.
  const HttpHeaders& ResponseHeaders() const { return responseHeaders_; }
  /// The first response field of that name in any letter case; "" when absent.
  std::string ResponseHeader(std::string_view name) const { return responseHeaders_.Get(name); }
  /// The response fields with upper-case keys, as the old-style API gave them: look up "ETAG".
  std::map<std::string, std::string> ResponseHeadersUpper() const { return responseHeaders_.UpperCaseMap(); }

  /// The response body.
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  /// The response body as text (the bytes unchanged, normally UTF-8).
  std::string_view Text() const { return body_; }

 private:
  friend class HttpClient;
  // The running transfer of the client's back end (curl_transfer.cpp, web/fetch_transfer.cpp);
  // owned by the client, nullptr once ended.
  struct Transfer;

  HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}
  // Takes one response header line without its line end: a status line starts a new response.
  void ReadHeaderLine(std::string_view line);
  // Adds body bytes of the current response; false (nothing added) when they would pass `cap`.
  bool AppendBody(std::string_view data, std::size_t cap);
  // Ends the request as the back end saw it end: sets the error (every back end's in the same
  // words), drops a partial body, logs a failure and marks the request done.
  void End(detail::HttpEnd how, std::string_view why, std::size_t maxResponseBytes, int maxRedirects);

  HttpMethod method_;
  std::string url_;
  bool done_ = false;
  std::string error_;
  bool unreachable_ = false;
  int status_ = 0;
  std::string reason_;
  HttpHeaders responseHeaders_;
  bool lastFieldKept_ = false;  // whether a folded line has a field to continue
  std::string body_;
  std::size_t received_ = 0;
  std::int64_t expected_ = -1;  // Content-Length of the current response, -1 when unknown
  Transfer* transfer_ = nullptr;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace fh
