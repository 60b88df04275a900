/*
 * Both classes get their port from one helper, which binds to port 0 and reads back what the
 * kernel chose. ClosedPort stops at the bind, while Bystander goes on to listen and turns
 * non-blocking, so that its connections can be counted without waiting. Each object holds its
 * descriptor until its destructor closes it.
 */
#include "tests/support/loopback_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace fh::test {

namespace {

// A TCP socket bound to `address` on a free port; returns the port.
int BindFree(int& fd, const char* address) {
  // Close-on-exec keeps a program started by the test from inheriting the socket and holding the
  // port after its owner has closed it.
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  if (fd < 0 || inet_pton(AF_INET, address, &addr.sin_addr) != 1 ||
      bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    throw std::runtime_error(std::string("cannot bind a socket to ") + address);
  }
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  return ntohs(addr.sin_port);
}

}  // namespace

ClosedPort::ClosedPort() { port_ = BindFree(socket_, "127.0.0.1"); }
ClosedPort::~ClosedPort() { close(socket_); }
std::string ClosedPort::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

Bystander::Bystander(const char* address) : address_(address) {
  port_ = BindFree(socket_, address);
  if (listen(socket_, 64) != 0) throw std::runtime_error("cannot listen on " + address_);
  // Adds the flag to those already set. A blocking socket would leave Accepted() waiting forever
  // once the queue is empty.
  fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
}

Bystander::~Bystander() { close(socket_); }

std::string Bystander::url(std::string_view path) const {
  return "http://" + address_ + ":" + std::to_string(port_) + std::string(path);
}

int Bystander::Accepted() {
  // The kernel completes connections into the listen queue whether or not they are taken.
  while (true) {
    const int c = accept(socket_, nullptr, nullptr);
    if (c < 0) break;
    close(c);
    // The total carries over between calls: two connections, then one more, give 2 and then 3.
    ++accepted_;
  }
  return accepted_;
}

}  // namespace fh::test
