// MakerServerFixture: the stand-in maker server (tools/maker_server) on 127.0.0.1 for a test, on a
// free port and its own thread, over a private copy of the built content folder and a database in
// a temporary folder. Tests edit `content()` freely (a new parents-data version, a missing icon);
// the server reads the files on every request. Destruction stops the server and joins its thread.
// `adjust` may change the server's settings before it starts (limits, a PostgreSQL database, a
// log sink).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tools/maker_server/maker_server.h"

namespace fh::test {

class MakerServerFixture {
 public:
  explicit MakerServerFixture(const std::function<void(maker::MakerServerDef&)>& adjust = {});
  ~MakerServerFixture();
  MakerServerFixture(const MakerServerFixture&) = delete;
  MakerServerFixture& operator=(const MakerServerFixture&) = delete;

  /// "http://127.0.0.1:<port>".
  std::string base() const { return server_->url(); }
  std::string url(std::string_view path) const { return base() + std::string(path); }
  int port() const { return server_->port(); }
  /// The served content folder (a copy: safe to change).
  std::filesystem::path content() const { return dir_ / "content"; }
  maker::MakerServer& server() { return *server_; }

  /// The built content folder the copies come from.
  static std::filesystem::path BuiltContent();

 private:
  TempDir dir_;
  std::unique_ptr<maker::MakerServer> server_;
  std::thread thread_;
};

}  // namespace fh::test
