// HttpFixture: a real HTTP server on 127.0.0.1 for tests, on an ephemeral port and its own thread.
//
// Register routes with `Get`/`Post` (cpp-httplib patterns and handlers), point the code under test
// at `url("/path")`, and assert on `requests()`: every request that reached a route, in arrival
// order, with method, path, raw query, headers and body as sent. The server accepts connections
// from construction on; destruction stops it and joins its thread.
//
// A handler that must not answer yet (to test timeouts or cancellation) calls `Hold()`, which
// blocks its server thread until `Release()` or the fixture's destruction. Handlers run on server
// threads; the fixture's own members are safe to use from both sides.
//
// Test code only: the app never links cpp-httplib.
#pragma once

#include <httplib.h>  // Required for: the server, its request and response types

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fh::test {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // raw, without the "?"
  // As sent; the server library sorts them by name, keeping the order within one name.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  /// The first header of that name in any letter case; "" when absent.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
};

class HttpFixture {
 public:
  using Handler = httplib::Server::Handler;

  HttpFixture();
  ~HttpFixture();
  HttpFixture(const HttpFixture&) = delete;
  HttpFixture& operator=(const HttpFixture&) = delete;

  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string url(std::string_view path) const;

  /// Requests that reached a route so far, in arrival order.
  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;

  /// From a handler: blocks until `Release()` or the fixture's end.
  void Hold();
  void Release();

  httplib::Server& server() { return server_; }

 private:
  Handler Recording(Handler handler);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::vector<RecordedRequest> requests_;
};

}  // namespace fh::test
