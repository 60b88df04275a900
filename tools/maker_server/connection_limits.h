// ConnectionLimits: how much of the stand-in maker server one client may hold (see
// guarded_server.h for how they are enforced).
#pragma once

#include <chrono>

namespace maker {

struct ConnectionLimits {
  /// From the first byte of a request to the last byte of its answer.
  std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
  /// Open connections of one client address; 0: no limit (behind a reverse proxy).
  int maxConnectionsPerClient = 32;
  /// Connections served at once; more wait for a thread.
  int threads = 128;
};

}  // namespace maker
