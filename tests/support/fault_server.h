// FaultServer: a loopback TCP server that misbehaves on purpose, for tests of the network code.
//
// Where HttpFixture is a correct HTTP server, this one answers every connection with one of the
// faults below, byte for byte as chosen, so a test can show what the client and the downloads
// built on it do when a server breaks the rules. It listens on 127.0.0.1 on an ephemeral port and
// serves connections on its own thread; destruction closes every socket and joins it.
//
//   FaultServer s(FaultServer::Raw("HTTP/1.1 200 OK\r\nETag: \"a\"\r\n \"b\r\"\r\n\r\n"));
//   Send a GET to s.url("/x") and look at the outcome.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fh::test {

class FaultServer {
 public:
  enum class Kind {
    Raw,       // send `bytes`, then close
    Stall,     // read the request, then answer nothing until the server ends
    SlowBody,  // send `bytes` (a head and part of a body), then hold the connection open
    Reset,     // read the request, then reset the connection (RST, no answer)
    NoAccept,  // never read nor answer: connections wait in the listen queue
  };
  struct Fault {
    Kind kind = Kind::Raw;
    std::string bytes;
  };
  static Fault Raw(std::string bytes) { return {Kind::Raw, std::move(bytes)}; }

  explicit FaultServer(Fault fault);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string url(std::string_view path) const;
  /// Connections served so far.
  int connections() const { return connections_; }

 private:
  void Serve();

  Fault fault_;
  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};  // a pipe that tells the thread to stop
  std::atomic<int> connections_{0};
  std::vector<int> held_;  // connections kept open until the end
  std::thread thread_;
};

}  // namespace fh::test
