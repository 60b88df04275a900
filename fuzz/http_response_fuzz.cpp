// HTTP responses: the input is sent, byte for byte, as a server's whole answer to a GET over
// loopback, and the connection is closed after it. The client's status, header parsing and body
// must agree with its own contract, and the entity tag the download cache takes over from the
// answer must be fit to send back in the next conditional request.
#include <arpa/inet.h>  // Required for: htonl(), sockaddr_in
#include <netinet/in.h>
#include <sys/socket.h>  // Required for: socket(), accept(), shutdown()
#include <unistd.h>      // Required for: close()

#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "framework/net/www_util.h"
#include "fuzz/fuzz_support.h"
#include "platform/net/http_client.h"

namespace {

// A one-connection-at-a-time server that answers every request with the current reply.
class RawServer {
 public:
  RawServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      fh::fuzz::Fail("cannot listen on loopback", __FILE__, __LINE__);
    }
    port_ = ntohs(addr.sin_port);
    // Blocked in accept() at exit; the process ends it.
    std::thread([this] { Serve(); }).detach();
  }

  int port() const { return port_; }
  void SetReply(std::string_view reply) {
    std::lock_guard lock(mutex_);
    reply_ = reply;
  }

 private:
  void Serve() {
    for (;;) {
      const int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      // Read the whole request head first: closing with unread bytes would reset the connection
      // and hide the answer.
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
      }
      std::string reply;
      {
        std::lock_guard lock(mutex_);
        reply = reply_;
      }
      size_t sent = 0;
      while (sent < reply.size()) {
        const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
      }
      shutdown(c, SHUT_WR);
      close(c);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string reply_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  static RawServer server;
  static fh::HttpClient client;
  server.SetReply(fh::fuzz::AsText(data, size));

  auto request = client.Send({.method = fh::HttpMethod::Get,
                              .url = "http://127.0.0.1:" + std::to_string(server.port()) + "/market",
                              .headers = {{"If-None-Match", "\"old\""}},
                              .timeoutSeconds = 10,
                              .maxResponseBytes = 64 * 1024,
                              // A Location in the answer must not lead anywhere but here.
                              .maxRedirects = 0});
  while (!request->Done()) client.Wait(100);

  FH_FUZZ_CHECK(request->Ok() == request->Error().empty());
  if (request->Ok()) {
    FH_FUZZ_CHECK(request->Status() >= 100 && request->Status() < 400);
    FH_FUZZ_CHECK(request->Bytes().size() <= 64 * 1024);
    if (request->Status() == 304) FH_FUZZ_CHECK(request->Bytes().empty());
  } else {
    FH_FUZZ_CHECK(request->Status() >= 400 || request->Bytes().empty());
  }
  for (const fh::HttpHeader& h : request->ResponseHeaders()) {
    FH_FUZZ_CHECK(!h.name.empty());
    FH_FUZZ_CHECK(h.name.find_first_of(std::string_view(":\r\n\0", 4)) == std::string::npos);
  }

  std::string version = "\"old\"";
  Vantor::WWWUtil::Version(request, version);
  if (!request->Ok()) FH_FUZZ_CHECK(version == "\"old\"");
  // A tag that cannot go out as a header value would make every later refresh fail at once.
  FH_FUZZ_CHECK(version.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
  return 0;
}
