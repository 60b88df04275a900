// scripts/run.sh on a machine where another program holds the default port: the stand-in server
// takes a free port and the app asks it there. The "other program" is a socket this test holds on
// a free port, which is given to run.sh as its default (8765 itself may be taken or free here).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/core/files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// A listening socket on a free loopback port, as another program would hold it.
class HeldPort {
 public:
  HeldPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
      ADD_FAILURE() << "cannot hold a port";
      return;
    }
    port_ = ntohs(a.sin_port);
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

fh::test::CommandOutcome RunScript(const fh::test::TempDir& work, int defaultPort,
                                   const std::string& env = "") {
  return fh::test::RunCommand(
      "env -u FH_SERVER_PORT FH_RUN_NO_BUILD=1 FH_BUILD_DIR='" FH_BINARY_DIR "' FH_RUN_DEFAULT_PORT=" +
      std::to_string(defaultPort) + " FH_SERVER_LOG='" + (work / "server.log").string() + "' " + env +
      " '" FH_SOURCE_DIR "/scripts/run.sh' --headless --frames 600 --data-dir '" + (work / "data").string() +
      "' 2>&1");
}

TEST(RunScript, TakesAFreePortWhenTheDefaultIsHeldAndPointsTheAppAtIt) {
  HeldPort held;
  fh::test::TempDir work;
  const auto o = RunScript(work, held.port());
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_NE(o.output.find("port " + std::to_string(held.port()) + " is taken"), std::string::npos)
      << o.output;
  const std::string listening = "run: maker server listening on http://127.0.0.1:";
  const auto at = o.output.find(listening);
  ASSERT_NE(at, std::string::npos) << o.output;
  EXPECT_NE(std::stoi(o.output.substr(at + listening.size())), held.port());
  // The app asked that server for its catalogue, not the configured address.
  const auto log = fh::Files::ReadText(work / "server.log");
  ASSERT_TRUE(log) << o.output;
  EXPECT_NE(log->find("POST /market"), std::string::npos) << *log << o.output;
}

TEST(RunScript, APortAskedForThatIsTakenStopsWithTheReasonAndAHint) {
  HeldPort held;
  fh::test::TempDir work;
  const auto o = RunScript(work, held.port(), "FH_SERVER_PORT=" + std::to_string(held.port()));
  EXPECT_NE(o.code, 0) << o.output;
  EXPECT_NE(o.output.find("could not listen on port " + std::to_string(held.port())), std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("FH_SERVER_PORT=0"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("run: maker server listening"), std::string::npos) << o.output;
}

}  // namespace
