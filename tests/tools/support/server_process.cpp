/*
 * Starts the server program with its standard output on a pipe and takes its address from the
 * first line. That read blocks until the child prints a line or closes its output, so url_ is
 * settled when the constructor returns, and port() is parsed from it.
 */
#include "tests/tools/support/server_process.h"

#include <signal.h>    // Required for: kill
#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, execve, pipe

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fh::test {

std::string ServerProcess::Program() { return FH_TEST_MAKER_SERVER; }

ServerProcess::ServerProcess(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    for (const std::string& e : environment) putenv(strdup(e.c_str()));
    std::vector<char*> argv{strdup(Program().c_str())};
    for (const std::string& a : args) argv.push_back(strdup(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must drop its write end: if the child ended without printing, fgets would otherwise
  // wait forever for an end of file.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  FILE* lines = fdopen(out[0], "r");
  char line[256] = "";
  if (lines && std::fgets(line, sizeof line, lines)) {
    std::string text = line;
    const std::string prefix = "listening on ";
    if (text.starts_with(prefix))
      url_ = text.substr(prefix.size(), text.find_last_not_of("\r\n") + 1 - prefix.size());
  }
  if (lines) std::fclose(lines);
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

int ServerProcess::port() const {
  const std::size_t colon = url_.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(url_.c_str() + colon + 1);
}

}  // namespace fh::test
