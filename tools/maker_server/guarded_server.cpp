#include "tools/maker_server/guarded_server.h"

#include <arpa/inet.h>   // Required for: inet_ntop
#include <netinet/in.h>  // Required for: sockaddr_in, sockaddr_in6
#include <poll.h>        // Required for: poll
#include <sys/socket.h>  // Required for: recv, send, getpeername, shutdown
#include <unistd.h>      // Required for: close

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace maker {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kAdmitGrace{100};

std::string AddressOf(const sockaddr_storage& addr) {
  char text[INET6_ADDRSTRLEN] = "";
  if (addr.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
  } else if (addr.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, text, sizeof text);
  }
  return text;
}

int PortOf(const sockaddr_storage& addr) {
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
  return 0;
}

// A connection's byte stream for httplib, where every wait ends at the request's deadline.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, std::chrono::milliseconds ioTimeout) : sock_(sock), ioTimeout_(ioTimeout) {}

  /// Waits up to `wait` for the next request to begin, giving up early when `stopping()`.
  template <class Stopping>
  bool AwaitRequest(std::chrono::milliseconds wait, Stopping stopping) {
    if (begin_ < end_) return true;
    const auto until = Clock::now() + wait;
    while (!stopping()) {
      const auto left = until - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      const auto slice = std::min<Clock::duration>(left, std::chrono::milliseconds(100));
      if (Poll(POLLIN, std::chrono::duration_cast<std::chrono::milliseconds>(slice)) != 0) return true;
    }
    return false;
  }
  void StartRequest(Clock::time_point deadline) { deadline_ = deadline; }
  /// A wait ran into the deadline: the request is cut off, whatever httplib made of it.
  bool expired() const { return expired_; }

  bool is_readable() const override { return begin_ < end_ || Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      if (!Wait(POLLIN)) return -1;
      const ssize_t n = Retry([&] { return ::recv(sock_, buffer_, sizeof buffer_, 0); });
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!Wait(POLLOUT)) return -1;
    return Retry([&] { return ::send(sock_, ptr, size, MSG_NOSIGNAL); });
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Name(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Name(::getsockname, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  template <class F>
  static ssize_t Retry(F f) {
    ssize_t n;
    do n = f();
    while (n < 0 && errno == EINTR);
    return n;
  }

  // Ready for `events` before both the i/o time-out and the request's deadline.
  bool Wait(short events) const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() > 0 && Poll(events, std::min(left, ioTimeout_)) > 0) return true;
    expired_ = expired_ || Clock::now() >= deadline_;
    return false;
  }

  int Poll(short events, std::chrono::milliseconds wait) const {
    pollfd p{sock_, events, 0};
    return static_cast<int>(Retry([&] { return ::poll(&p, 1, static_cast<int>(wait.count())); }));
  }

  template <class F>
  void Name(F name, std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (name(sock_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
    ip = AddressOf(addr);
    port = PortOf(addr);
  }

  socket_t sock_;
  std::chrono::milliseconds ioTimeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  mutable bool expired_ = false;
  char buffer_[4096];
  size_t begin_ = 0, end_ = 0;
};

std::string PeerOf(socket_t sock) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
  return AddressOf(addr);
}

std::chrono::milliseconds Milliseconds(time_t sec, time_t usec) {
  return std::chrono::milliseconds(sec * 1000 + usec / 1000);
}

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits, LogLine log) : limits_(limits), log_(std::move(log)) {
  const int threads = std::max(1, limits_.threads);
  new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
}

void GuardedServer::WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

bool GuardedServer::Admit(const std::string& client) {
  std::unique_lock lock(mutex_);
  const int limit = limits_.maxConnectionsPerClient;
  // A client that reconnects for each request closes its last connection as it opens the next,
  // and the server notices the close a moment later: a short wait tells that from a client that
  // really holds its connections.
  const bool room =
      limit <= 0 || released_.wait_for(lock, kAdmitGrace, [&] { return open_[client] < limit; });
  if (!room) return false;
  ++open_[client];
  return true;
}

void GuardedServer::Release(const std::string& client) {
  {
    std::lock_guard lock(mutex_);
    if (--open_[client] <= 0) open_.erase(client);
  }
  released_.notify_all();
}

void GuardedServer::NoteRefusal() {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    ++refusedSinceLog_;
    const auto now = Clock::now();
    if (now - lastRefusalLog_ < std::chrono::seconds(1)) return;
    line = "refused " + std::to_string(refusedSinceLog_) + " connection(s) of clients at their limit of " +
           std::to_string(limits_.maxConnectionsPerClient);
    refusedSinceLog_ = 0;
    lastRefusalLog_ = now;
  }
  if (log_) log_(line);
}

void GuardedServer::ServeRequests(socket_t sock) {
  DeadlineStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_));
  auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
  auto wait = Milliseconds(read_timeout_sec_, read_timeout_usec_);  // for the first request
  for (size_t left = keep_alive_max_count_; left > 0; --left) {
    if (!stream.AwaitRequest(wait, stopping)) return;
    stream.StartRequest(Clock::now() + limits_.requestDeadline);
    bool closed = false;
    // httplib answers a request it could not read with 400 and may then wait for the next one.
    if (!process_request(stream, left == 1, closed, nullptr) || closed || stream.expired()) return;
    wait = std::chrono::seconds(keep_alive_timeout_sec_);
  }
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  const std::string client = PeerOf(sock);
  if (Admit(client)) {
    ServeRequests(sock);
    Release(client);
  } else {
    static constexpr char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    // Best effort and never blocking: the thread is needed for clients within their limit.
    (void)::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    NoteRefusal();
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return true;
}

}  // namespace maker
