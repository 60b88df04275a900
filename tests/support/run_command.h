// RunCommand: runs a shell command line (a test's own, never outside input) to its end and keeps
// what it printed, for tests that start the real app as a user would.
#pragma once

#include <string>

namespace fh::test {

struct CommandOutcome {
  int code = -1;       ///< the exit status; 128 + the signal for a command that was killed
  std::string output;  ///< what it printed on stdout (add "2>&1" to the command for stderr)
};

CommandOutcome RunCommand(const std::string& command);

}  // namespace fh::test
