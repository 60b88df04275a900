// Two starts of the real executable with one data folder: the second hands over and exits, the
// first hears of it. Processes are waited on through their output, never by sleeping.
#include "platform/device/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
// through the shortcut; a name that is no scene of the build opens nothing.
TEST(SingleInstance, AShortcutOfASecondStartOpensItsSceneInTheFirst) {
  test::TempDir tmp;
  auto first = Start(tmp.path() / "data", kForever);
  ASSERT_TRUE(first->WaitFor(kPrimary)) << first->seen;

  auto bogus = Start(tmp.path() / "data", 60, "../Nowhere");
  EXPECT_EQ(bogus->Wait(), 0);
  EXPECT_TRUE(first->WaitFor("the shortcut names no scene of the build: \"../Nowhere\"")) << first->seen;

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

}  // namespace
}  // namespace fh
