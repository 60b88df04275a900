/*
 * Listens on a loopback port and gives each accepted connection the fault chosen at construction,
 * one after another on a single thread. A pipe ends the thread: every wait for a client also polls
 * its read end, so destruction need not wait for a client that stays silent. Connections that must
 * stay open are collected and closed after the thread has ended.
 */
#include "tests/support/fault_server.h"

#include <arpa/inet.h>   // Required for: htonl(), sockaddr_in
#include <netinet/in.h>  // Required for: INADDR_LOOPBACK
#include <poll.h>        // Required for: poll()
#include <sys/socket.h>  // Required for: socket(), accept(), SO_LINGER
#include <unistd.h>      // Required for: close(), pipe()

#include <stdexcept>

namespace fh::test {

namespace {

// Reads up to the end of the request head, or until the peer stops sending.
void ReadHead(int c, int wake) {
  std::string request;
  char buf[4096];
  // The whole text is searched after each read, as the blank line that ends the head may arrive
  // split over two reads.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd fds[2] = {{c, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(fds, 2, -1) <= 0 || fds[1].revents) return;
    const ssize_t n = recv(c, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, size_t(n));
  }
}

void SendAll(int c, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send() may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return; without it SIGPIPE could end the test process.
    const ssize_t n = send(c, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += size_t(n);
  }
}

}  // namespace

FaultServer::FaultServer(Fault fault) : fault_(std::move(fault)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still 0, so bind() lets the system choose one, and getsockname() then
  // reads it back for url().
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      pipe(wake_) != 0) {
    throw std::runtime_error("FaultServer: cannot listen on loopback");
  }
  port_ = ntohs(addr.sin_port);
  // Started last, since Serve uses the listener and the pipe at once.
  thread_ = std::thread([this] { Serve(); });
}

FaultServer::~FaultServer() {
  const char stop = 1;
  (void)!write(wake_[1], &stop, 1);
  // The byte is never read, so the pipe stays readable and stops ReadHead as well as the loop in
  // Serve. Joining comes before the closes because the thread still uses these sockets and adds to
  // held_.
  thread_.join();
  for (int c : held_) close(c);
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
}

std::string FaultServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void FaultServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // With no events asked for, a waiting client does not wake poll(), and the thread sleeps until
    // the stop byte.
    if (fault_.kind == Kind::NoAccept) fds[0].events = 0;
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    ++connections_;
    switch (fault_.kind) {
      case Kind::Raw:
        ReadHead(c, wake_[0]);
        SendAll(c, fault_.bytes);
        // Ends the answer after the last byte, so the client sees the end of the stream.
        shutdown(c, SHUT_WR);
        close(c);
        break;
      case Kind::SlowBody:
        ReadHead(c, wake_[0]);
        SendAll(c, fault_.bytes);
        held_.push_back(c);
        break;
      case Kind::Stall:
        ReadHead(c, wake_[0]);
        held_.push_back(c);
        break;
      case Kind::Reset: {
        ReadHead(c, wake_[0]);
        const linger hard{1, 0};  // close() then sends RST instead of FIN
        setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close(c);
        break;
      }
      case Kind::NoAccept:
        close(c);
        break;
    }
  }
}

}  // namespace fh::test
