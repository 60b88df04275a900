// Loopback sockets a network test holds itself, so that it assumes nothing about the machine.
//
// ClosedPort: a port on 127.0.0.1 bound and never listened on. While the object lives no other
// program can take the port, and every connection to it is refused at once (as with no network).
//
// Bystander: a listening socket on another loopback address (127.0.0.3 by default) standing for a
// third party the app must never contact. It never answers; `Accepted()` takes every connection
// that has reached it so far and tells how many there were in all, so a test can show that none did.
#pragma once

#include <string>
#include <string_view>

namespace fh::test {

class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string url(std::string_view path = "") const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

class Bystander {
 public:
  explicit Bystander(const char* address = "127.0.0.3");
  ~Bystander();
  Bystander(const Bystander&) = delete;
  Bystander& operator=(const Bystander&) = delete;

  /// "http://<address>:<port>" + path.
  std::string url(std::string_view path = "") const;
  /// Connections that have reached the socket since it was made.
  int Accepted();

 private:
  std::string address_;
  int socket_ = -1;
  int port_ = 0;
  int accepted_ = 0;
};

}  // namespace fh::test
