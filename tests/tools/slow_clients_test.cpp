// Slow clients against the stand-in maker server on loopback, in real time (a few seconds): they
// once took it offline, as httplib restarts its read time-out with every byte and serves every
// connection from a small pool. The slow clients come from 127.0.0.2, the normal one from
// 127.0.0.1 (both loopback), so the per-client limit can tell them apart.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/support/maker_server_fixture.h"

namespace fh::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A client that sends its request one header line a second and never finishes it.
struct SlowClient {
  int fd = -1;
  bool closedByServer = false;
  Clock::time_point closedAt{};
};

int ConnectFrom(const char* source, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{
      .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {}, .sin_zero = {}};
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void Send(SlowClient& c, const std::string& text) {
  if (!c.closedByServer) (void)send(c.fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Notes the clients the server has closed (an end of stream or a reset; a 503 is read and dropped).
void Drain(std::vector<SlowClient>& clients) {
  std::vector<pollfd> fds;
  for (const SlowClient& c : clients) fds.push_back({c.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    if (clients[i].closedByServer || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[512];
    if (recv(clients[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
      clients[i].closedByServer = true;
      clients[i].closedAt = Clock::now();
    }
  }
}

int ClosedCount(const std::vector<SlowClient>& clients) {
  int n = 0;
  for (const SlowClient& c : clients) n += c.closedByServer;
  return n;
}

TEST(SlowClients, SixtyFourOfThemDoNotKeepANormalClientWaitingAndEachRequestHasADeadline) {
  constexpr auto kDeadline = 2s;
  const maker::ConnectionLimits limits;  // the defaults, but for the deadline
  MakerServerFixture server([&](maker::MakerServerDef& def) { def.limits.requestDeadline = kDeadline; });

  const auto start = Clock::now();
  std::vector<SlowClient> slow(64);
  for (SlowClient& c : slow) {
    c.fd = ConnectFrom("127.0.0.2", server.port());
    ASSERT_GE(c.fd, 0) << "cannot connect from 127.0.0.2";
    Send(c, "GET /apps?name=fernhollow HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }

  // Within the first second, one header line from each; then the normal client asks.
  std::this_thread::sleep_for(300ms);
  Drain(slow);
  httplib::Client normal(server.base());
  normal.set_read_timeout(3, 0);
  const auto asked = Clock::now();
  auto answer = normal.Get("/apps?name=fernhollow");
  const auto waited = Clock::now() - asked;
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_LT(waited, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";

  // Those over the client's limit were turned away at once.
  Drain(slow);
  EXPECT_EQ(ClosedCount(slow), 64 - limits.maxConnectionsPerClient);

  // The rest keep sending a line a second, yet lose their connection at the deadline.
  for (int line = 0; Clock::now() - start < kDeadline + 1500ms && ClosedCount(slow) < 64; ++line) {
    for (SlowClient& c : slow) Send(c, "X-Slow-" + std::to_string(line) + ": 1\r\n");
    for (auto until = Clock::now() + 1s; Clock::now() < until && ClosedCount(slow) < 64;) {
      std::this_thread::sleep_for(50ms);
      Drain(slow);
    }
  }
  EXPECT_EQ(ClosedCount(slow), 64);
  for (const SlowClient& c : slow) {
    if (c.closedByServer) {
      EXPECT_LT(c.closedAt - start, kDeadline + 1s);
    }
    close(c.fd);
  }
}

// Its last connection is still open on the server's side for a moment after the client closed it;
// such a client was once refused as if it held two.
TEST(SlowClients, AClientThatConnectsAnewForEachRequestIsNeverRefused) {
  MakerServerFixture server([](maker::MakerServerDef& def) { def.limits.maxConnectionsPerClient = 1; });
  int refused = 0;
  for (int i = 0; i < 100; ++i) {
    httplib::Client client(server.base());  // a new connection each time, closed after the answer
    auto r = client.Get("/pictures/icon_pebble_bay.png");
    refused += !r || r->status != 200;
  }
  EXPECT_EQ(refused, 0);
}

}  // namespace
}  // namespace fh::test
