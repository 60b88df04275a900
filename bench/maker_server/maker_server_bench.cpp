// Requests per second the stand-in maker server answers on loopback: a picture with and without a
// matching If-None-Match (200 with its 6 KB body, or 304), and newsletter sign-ups (each a new
// address) on SQLite and on PostgreSQL (both writing through to the disk), each straight to the server and
// through the repository's nginx file. Every run is bounded: kClients keep-alive clients send kRequests
// requests in all, and a benchmark does a few such runs. items_per_second is the figure (see the README).
//
// The server, nginx (one process) and the clients share the machine, so the figures compare the
// set-ups with each other rather than promise a deployment's throughput.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/support/maker_server_fixture.h"
#include "tests/tools/support/nginx_fixture.h"
#include "tests/tools/support/postgres_fixture.h"

namespace fh::test {
namespace {

constexpr int kClients = 8;
constexpr int kRequests = 4000;
constexpr const char* kPicture = "/pictures/icon_pebble_bay.png";

enum class Work { kPicture, kPictureUnchanged, kSubscribe };
enum class Store { kSqlite, kPostgres };
enum class Front { kDirect, kNginx };

// One set-up: the server over `store`, with nginx in front or not.
struct Deployment {
  std::unique_ptr<PostgresFixture> pg;
  std::unique_ptr<MakerServerFixture> server;
  std::unique_ptr<NginxFixture> nginx;
  std::string base;
  int port = 0;
  std::string skip;

  Deployment(Store store, Front front) {
    if (store == Store::kPostgres) {
      pg = std::make_unique<PostgresFixture>(PostgresFixture::Durability::kFsync);
      if (!pg->available()) {
        skip = pg->why();
        return;
      }
    }
    server = std::make_unique<MakerServerFixture>([&](maker::MakerServerDef& def) {
      if (pg) def.postgres = pg->conninfo();
      if (front == Front::kNginx) def.limits.maxConnectionsPerClient = 0;  // every connection is nginx's
    });
    base = server->base();
    port = server->port();
    if (front == Front::kNginx) {
      nginx = std::make_unique<NginxFixture>(MakerServerFixture::BuiltContent(), server->port());
      if (!nginx->available()) {
        skip = nginx->why();
        return;
      }
      base = nginx->base();
      port = nginx->port();
    }
  }
};

// A keep-alive HTTP/1.1 connection that reads each answer by its Content-Length, with none meaning
// an empty body for a 304 (httplib's client would wait for the connection to close there).
class Connection {
 public:
  explicit Connection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) fd_ = -1;
  }
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  // The answer's status; -1 when the connection failed.
  int Ask(const std::string& request) {
    if (fd_ < 0 ||
        send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
      return -1;
    std::size_t end;
    while ((end = in_.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return -1;
    const std::string head = in_.substr(0, end + 4);
    const int status = std::atoi(head.c_str() + 9);
    std::size_t length = 0;
    for (const char* name : {"Content-Length: ", "content-length: "}) {
      if (const std::size_t at = head.find(name); at != std::string::npos)
        length = std::strtoul(head.c_str() + at + std::strlen(name), nullptr, 10);
    }
    while (in_.size() < end + 4 + length)
      if (!Fill()) return -1;
    in_.erase(0, end + 4 + length);
    return status;
  }

 private:
  bool Fill() {
    char buffer[16384];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    in_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string in_;
};

std::string Request(Work work, const std::string& tag, long serial) {
  if (work != Work::kSubscribe) {
    return std::string("GET ") + kPicture + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (work == Work::kPictureUnchanged ? "If-None-Match: " + tag + "\r\n" : "") + "\r\n";
  }
  const std::string form =
      "mail=load" + std::to_string(serial) + "%40example.org&name=fernhollow&store=Google&language=English";
  return "POST /subscribe HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         std::to_string(form.size()) + "\r\n\r\n" + form;
}

// kRequests requests of `work` from kClients clients; false when any failed.
bool Run(int port, Work work, const std::string& tag, std::atomic<long>& serial) {
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      auto connection = std::make_unique<Connection>(port);
      const int want = work == Work::kPictureUnchanged ? 304 : 200;
      for (int i = 0; i < kRequests / kClients; ++i) {
        const std::string request = Request(work, tag, serial++);
        int status = connection->Ask(request);
        if (status == -1) {  // a kept-alive connection the server has closed: once more on a new one
          connection = std::make_unique<Connection>(port);
          status = connection->Ask(request);
        }
        if (status != want) ++failures;
      }
    });
  }
  for (std::thread& t : clients) t.join();
  return failures == 0;
}

void Load(benchmark::State& state, Work work, Store store, Front front) {
  Deployment d(store, front);
  if (!d.skip.empty()) {
    state.SkipWithError(d.skip.c_str());
    return;
  }
  httplib::Client probe(d.base);
  auto first = probe.Get(kPicture);
  if (!first || first->status != 200) {
    state.SkipWithError("the picture is not served");
    return;
  }
  const std::string tag = first->get_header_value("ETag");
  std::atomic<long> serial{0};
  for (auto _ : state) {
    if (!Run(d.port, work, tag, serial)) {
      state.SkipWithError("a request failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

#define FH_LOAD(name, work, store, front)           \
  BENCHMARK_CAPTURE(Load, name, work, store, front) \
      ->Iterations(3)                               \
      ->UseRealTime()                               \
      ->Unit(benchmark::kMillisecond)

FH_LOAD(picture_direct, Work::kPicture, Store::kSqlite, Front::kDirect);
FH_LOAD(picture_nginx, Work::kPicture, Store::kSqlite, Front::kNginx);
FH_LOAD(picture_304_direct, Work::kPictureUnchanged, Store::kSqlite, Front::kDirect);
FH_LOAD(picture_304_nginx, Work::kPictureUnchanged, Store::kSqlite, Front::kNginx);
FH_LOAD(subscribe_sqlite_direct, Work::kSubscribe, Store::kSqlite, Front::kDirect);
FH_LOAD(subscribe_sqlite_nginx, Work::kSubscribe, Store::kSqlite, Front::kNginx);
FH_LOAD(subscribe_postgres_direct, Work::kSubscribe, Store::kPostgres, Front::kDirect);
FH_LOAD(subscribe_postgres_nginx, Work::kSubscribe, Store::kPostgres, Front::kNginx);

}  // namespace
}  // namespace fh::test

BENCHMARK_MAIN();
