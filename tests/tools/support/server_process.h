// ServerProcess: the built fh-maker-server as its own process, as a maker runs it, on a free port.
// The constructor waits for its "listening on URL" line; destruction ends it with SIGTERM and
// waits for it. `environment` entries ("NAME=value") are added to the process's environment.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fh::test {

class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// "http://127.0.0.1:<port>", or "" when the server did not start.
  const std::string& url() const { return url_; }
  int port() const;

  /// The built program.
  static std::string Program();

 private:
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace fh::test
