// HttpClient: runs HTTP requests side by side without a thread of its own.
//
// The client drives its back end from the main thread: libcurl's multi interface on the desktop,
// the browser's fetch in the web build (where HTTP also follows the browser's rules: see
// web/fetch_transfer.cpp). `Send` queues a request and returns its handle at once; the transfers
// move on only when the client is polled. The engine's
// frame loop calls `HttpClient::Main().Poll()` once per frame, so a request started in one frame
// is read as done in a later one. `Poll` never blocks. `Wait(ms)` blocks on the transfers' sockets
// until something happens or `ms` milliseconds pass, then polls: for tests and the headless
// runner, never for the frame loop. A client and its requests belong to the main thread.
//
// Requests go only to http and https addresses, with TLS peers verified, and only where their
// `allowedOrigins` let them (http_request_guard.h: checked before any connection, redirects too).
// Time-outs run on fh::Clock, so a test that replaces the clock decides when they pass. No proxy is taken
// from the environment, no cookies are kept and no user agent is sent unless a caller sets one.
//
// Destroying a client ends its unfinished requests with the error "HTTP client shut down"; their
// handles stay valid. A request whose last handle is dropped is cancelled (see http_request.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_request.h"

namespace fh {

class HttpRequestGuard;
struct HttpOrigin;

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The run's client, created on first use and polled by the frame loop; it goes with the run's
  /// Engine (run_context.h), ending what still runs.
  static HttpClient& Main();

  /// Starts a request. A refused request (bad scheme, origin not allowed, bad header, GET with a
  /// body) comes back already done with its error, having reached no server.
  HttpRequestPtr Send(HttpRequestDef def);

  /// Advances every running request as far as it can without blocking.
  void Poll();
  /// Blocks up to `timeoutMs` on the running requests' sockets, then polls. Returns at once when
  /// nothing runs. Returns true while requests are still running.
  bool Wait(int timeoutMs);

  /// Requests sent and not yet done.
  std::size_t Active() const;
  /// Closes the connections kept open for later requests (none is kept while requests run).
  /// A server that is about to stop then need not wait for them to time out.
  void CloseIdleConnections();

 private:
  // The back end's part of Send, for a request the guard admitted: starts the transfer, whose
  // redirects may reach `reachable` only, or returns why it could not.
  std::string Start(HttpRequest& request, HttpRequestDef& def, std::vector<HttpOrigin> reachable);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  // Every request and redirect asks it first (http_request_guard.h); it logs each refused origin once.
  std::unique_ptr<HttpRequestGuard> guard_;
};

}  // namespace fh
