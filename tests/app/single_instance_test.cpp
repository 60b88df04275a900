// Two starts of the real executable with one data folder: the second hands over and exits, the
// first hears of it. Processes are waited on through their output, never by sleeping.
#include "platform/device/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  int out = -1;  // stdout and stderr together
  std::string seen;

  // Reads until `text` has been printed; false when the child ends first or 30 s pass.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, int(left.count())) <= 0) return false;
      char buf[4096];
      ssize_t n = ::read(out, buf, sizeof buf);
      if (n <= 0) return false;
      seen.append(buf, size_t(n));
    }
    return true;
  }

  // Waits for the end and returns the exit code (-signal when killed).
  int Wait() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out, buf, sizeof buf)) > 0) seen.append(buf, size_t(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      Wait();
    }
  }
};

std::unique_ptr<Child> Start(const fs::path& data, long long frames, const char* shortcut = nullptr) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  auto c = std::make_unique<Child>();
  const std::string dir = data.string(), n = std::to_string(frames);
  c->pid = ::fork();
  if (c->pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    std::vector<const char*> args = {FERNHOLLOW_EXE, "--headless", "--single-instance", "--frames",
                                     n.c_str(),      "--data-dir", dir.c_str()};
    if (shortcut) args.insert(args.end(), {"--shortcut", shortcut});
    args.push_back(nullptr);
    ::execv(FERNHOLLOW_EXE, const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  ::close(fds[1]);
  c->out = fds[0];
  return c;
}

constexpr const char* kPrimary = "this is the running copy";
constexpr const char* kHandedOver = "already running";
constexpr long long kForever = 1'000'000'000;

TEST(SingleInstance, ASecondStartHandsOverToTheFirstAndExits) {
  test::TempDir tmp;
  auto first = Start(tmp.path() / "data", kForever);
  ASSERT_TRUE(first->WaitFor(kPrimary)) << first->seen;

  for (int click = 0; click < 3; ++click) {
    auto again = Start(tmp.path() / "data", 60);
    EXPECT_EQ(again->Wait(), 0);
    EXPECT_NE(again->seen.find(kHandedOver), std::string::npos) << again->seen;
  }
  EXPECT_TRUE(first->WaitFor("another start of the app: open")) << first->seen;

  // Another data folder is another family member's copy: it runs on its own.
  auto other = Start(tmp.path() / "other", 30);
  EXPECT_TRUE(other->WaitFor(kPrimary)) << other->seen;
  EXPECT_EQ(other->Wait(), 0);

  ::kill(first->pid, SIGTERM);
  first->Wait();
}

// A desktop action started while the app runs: the running copy opens that scene, as resumed
// through the shortcut; a name that is no play scene (none of the build, the loader, the splash,
// the catalogue) opens nothing.
TEST(SingleInstance, AShortcutOfASecondStartOpensItsSceneInTheFirst) {
  test::TempDir tmp;
  auto first = Start(tmp.path() / "data", kForever);
  ASSERT_TRUE(first->WaitFor(kPrimary)) << first->seen;

  auto bogus = Start(tmp.path() / "data", 60, "../Nowhere");
  EXPECT_EQ(bogus->Wait(), 0);
  EXPECT_TRUE(first->WaitFor("the shortcut names no play scene: \"../Nowhere\"")) << first->seen;
  for (const char* scene : {"Loader", "Splash", "Marketplace", "ForParents"}) {
    auto refused = Start(tmp.path() / "data", 60, scene);
    EXPECT_EQ(refused->Wait(), 0);
    EXPECT_TRUE(first->WaitFor(std::string("the shortcut names no play scene: \"") + scene + "\""))
        << first->seen;
  }
  EXPECT_EQ(first->seen.find("Type: Loader"), std::string::npos) << "nothing opened";

  auto reef = Start(tmp.path() / "data", 60, "Reef");
  EXPECT_EQ(reef->Wait(), 0);
  EXPECT_NE(reef->seen.find(kHandedOver), std::string::npos) << reef->seen;
  EXPECT_TRUE(first->WaitFor("another start of the app: shortcut Reef")) << first->seen;
  EXPECT_TRUE(first->WaitFor("Type: Reef\n  isAwakeFromBackground: True")) << first->seen;

  ::kill(first->pid, SIGTERM);
  first->Wait();
}

TEST(SingleInstance, ASocketLeftByACopyThatDiedIsTakenOver) {
  test::TempDir tmp;
  auto first = Start(tmp.path() / "data", kForever);
  ASSERT_TRUE(first->WaitFor(kPrimary)) << first->seen;
  ::kill(first->pid, SIGKILL);
  first->Wait();
  ASSERT_TRUE(fs::exists(SingleInstance::SocketPath(tmp.path() / "data")));

  auto next = Start(tmp.path() / "data", 30);
  EXPECT_TRUE(next->WaitFor(kPrimary)) << next->seen;
  EXPECT_EQ(next->Wait(), 0);
  EXPECT_FALSE(fs::exists(SingleInstance::SocketPath(tmp.path() / "data"))) << "released at exit";
}

// A program that connects and says nothing is let go after a few seconds of the (virtual) clock,
// while a start that sends its line in pieces across frames is still heard.
TEST(SingleInstance, ASilentConnectionIsClosedAfterAFewSeconds) {
  test::TempDir tmp;
  Log::SetConsole(false);
  ASSERT_EQ(SingleInstance::Claim(tmp.path() / "data", "open"), SingleInstance::Role::kPrimary);
  auto connect = [&] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = SingleInstance::SocketPath(tmp.path() / "data").string();
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
  };
  auto closedByTheApp = [](int fd) {
    pollfd p{fd, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  };
  const int silent = connect();
  const int slow = connect();
  ASSERT_EQ(::send(slow, "shortcut Mea", 12, 0), 12);
  EXPECT_TRUE(SingleInstance::Poll().empty());
  Time::realtimeSinceStartup += SingleInstance::kSilentSeconds - 0.5;
  EXPECT_TRUE(SingleInstance::Poll().empty());
  EXPECT_FALSE(closedByTheApp(silent)) << "not yet";
  ASSERT_EQ(::send(slow, "dow\n", 4, 0), 4);
  EXPECT_EQ(SingleInstance::Poll(), std::vector<std::string>{"shortcut Meadow"});

  Time::realtimeSinceStartup += 1;
  EXPECT_TRUE(SingleInstance::Poll().empty());
  EXPECT_TRUE(closedByTheApp(silent));
  ::close(silent);
  ::close(slow);

  // Many at once: those beyond the limit are refused straight away, the rest let go in time.
  std::vector<int> many;
  for (std::size_t i = 0; i < SingleInstance::kMaxPending + 4; ++i) {
    many.push_back(connect());
    if (i % 8 == 7) SingleInstance::Poll();  // the listening queue is short
  }
  SingleInstance::Poll();
  EXPECT_TRUE(closedByTheApp(many.back()));
  EXPECT_FALSE(closedByTheApp(many.front()));
  Time::realtimeSinceStartup += SingleInstance::kSilentSeconds + 1;
  SingleInstance::Poll();
  for (int fd : many) {
    EXPECT_TRUE(closedByTheApp(fd));
    ::close(fd);
  }
  SingleInstance::Release();
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fh
