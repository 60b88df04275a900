// GuardedServer: an httplib::Server that slow or greedy clients cannot take offline.
//
// httplib alone gives each read its own time-out, which restarts with every byte, and serves every
// connection from one small thread pool: a handful of clients that send a header line a second
// hold every thread for as long as they like. This server reads and writes its connections itself
// and adds two bounds:
//
//   - a whole-request deadline: from the first byte of a request to the last byte of its answer,
//     at most `requestDeadline`; a request still unfinished then loses its connection;
//   - a per-client connection limit: a client address with `maxConnectionsPerClient` connections
//     open gets "503 Service Unavailable" for any further one that finds no free place within
//     0.1 s (0: no limit; behind a reverse proxy every connection comes from the proxy, which
//     does its own limiting).
//
// A connection that stays silent is closed after the read time-out (its first request) or the
// keep-alive time-out (later ones). Refusals are logged (without the address), at most one line a
// second with the count since the last line.
//
//   maker::GuardedServer http({.requestDeadline = std::chrono::seconds(10)}, log);
//   http.Get("/", handler);                 // then bind and listen as with httplib::Server
#pragma once

#include <httplib.h>  // Required for: the HTTP server this one guards

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "tools/maker_server/connection_limits.h"

namespace maker {

class GuardedServer : public httplib::Server {
 public:
  using LogLine = std::function<void(const std::string&)>;
  GuardedServer(ConnectionLimits limits, LogLine log);

  const ConnectionLimits& limits() const { return limits_; }
  /// Call once bound: httplib listens with a backlog of 5, so a burst of connections would be
  /// dropped by the kernel before the per-client limit could even see them.
  void WidenBacklog();

 private:
  bool process_and_close_socket(socket_t sock) override;
  /// Counts a connection of `client`; false when the client is at its limit.
  bool Admit(const std::string& client);
  void Release(const std::string& client);
  void NoteRefusal();
  void ServeRequests(socket_t sock);

  ConnectionLimits limits_;
  LogLine log_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, int> open_;  // client address -> open connections
  int refusedSinceLog_ = 0;
  std::chrono::steady_clock::time_point lastRefusalLog_{};
};

}  // namespace maker
