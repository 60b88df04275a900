// NginxFixture: a real nginx (Debian's package) on 127.0.0.1, in a temporary folder, running the
// repository's deployment file server/nginx/fernhollow-maker.conf in front of a stand-in server.
// The fixture fills in the file's four deployment lines (a free port, a copy of the content folder
// with "{server}" replaced by nginx's address, an empty page folder, the server's port) and wraps it in a
// minimal main configuration whose pid, logs and temporary files stay in the folder. Every request is logged
// as "METHOD TARGET STATUS BODY-BYTES" (see AccessLog); nginx logs the status an answer started with, so a
// POST answered like GET shows 200 even when a 304 went out, with no body. Destruction stops nginx.
//
//   NginxFixture nginx(MakerServerFixture::BuiltContent(), server.port());
//   if (!nginx.available()) GTEST_SKIP() << nginx.why();
//   ... requests to nginx.base() ...
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fh::test {

class NginxFixture {
 public:
  NginxFixture(const std::filesystem::path& content, int serverPort);
  ~NginxFixture();
  NginxFixture(const NginxFixture&) = delete;
  NginxFixture& operator=(const NginxFixture&) = delete;

  /// False when nginx is not installed (`why()` says so); a failure to start throws.
  bool available() const { return pid_ > 0; }
  const std::string& why() const { return why_; }
  /// "http://127.0.0.1:<port>".
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  /// The served content folder (a copy).
  std::filesystem::path content() const { return dir_ / "content"; }
  /// The served page folder, empty at first: tests put the web build's files in it.
  std::filesystem::path page() const { return dir_ / "page"; }
  /// The access log so far, one "METHOD TARGET STATUS BODY-BYTES" per request.
  std::vector<std::string> AccessLog() const;
  /// The shipped deployment file.
  static std::filesystem::path DeploymentFile();

 private:
  bool StartOn(const std::filesystem::path& source, int port, int serverPort);

  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string why_;
};

}  // namespace fh::test
