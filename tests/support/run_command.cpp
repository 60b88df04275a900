/*
 * Runs the command through popen, reads its output to the end before pclose collects the status,
 * and keeps code -1 if popen fails.
 */
#include "tests/support/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace fh::test {

CommandOutcome RunCommand(const std::string& command) {
  CommandOutcome o;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return o;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.output.append(buf, n);
  const int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

}  // namespace fh::test
