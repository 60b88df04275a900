// The stand-in server's static folder (--static): the web build's page from the same origin as
// the maker's data, with the right types, entity tags, and nothing outside the folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/tools/support/maker_server_fixture.h"
#include "tools/maker_server/maker_server.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The server over the built content with a static folder of its own, on a free loopback port.
class StaticServer {
 public:
  StaticServer() {
    Write(site() / "index.html", "<!DOCTYPE html><title>page</title>");
    Write(site() / "fernhollow.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(site() / "manifest.webmanifest", "{}");
    Write(site() / "icons" / "icon-192.png", "\x89PNG");
    Write(site() / "icons" / "index.html", "icons");
    Write(site() / ".hidden", "secret");
    Write(dir_ / "outside.txt", "outside");
    fs::create_directory_symlink(dir_.path(), site() / "escape");
    server_ = std::make_unique<maker::MakerServer>(maker::MakerServerDef{
        .content = MakerServerFixture::BuiltContent(), .database = dir_ / "subs.db", .staticFolder = site()});
    std::string error;
    if (!server_->Start(error)) throw std::runtime_error("StaticServer: " + error);
    thread_ = std::thread([this] { server_->Run(); });
    while (!server_->running()) std::this_thread::yield();
  }
  ~StaticServer() {
    server_->Stop();
    thread_.join();
  }
  fs::path site() const { return dir_ / "site"; }
  std::string base() const { return server_->url(); }

 private:
  TempDir dir_;
  std::unique_ptr<maker::MakerServer> server_;
  std::thread thread_;
};

TEST(StaticFiles, ServesThePageWithItsTypesAndEntityTagsBesideTheMakersData) {
  StaticServer server;
  httplib::Client client(server.base());
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/", "text/html"},
      {"/index.html", "text/html"},
      {"/fernhollow.wasm", "application/wasm"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/icons/icon-192.png", "image/png"},
      {"/icons/", "text/html"},
      {"/apps?name=fernhollow", "application/json"},  // the maker's data keeps its own answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto first = client.Get(c.path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_TRUE(first->get_header_value("Content-Type").starts_with(c.type))
        << first->get_header_value("Content-Type");
    EXPECT_FALSE(first->has_header("Access-Control-Allow-Origin"));
    const std::string tag = first->get_header_value("ETag");
    ASSERT_EQ(tag.size(), 18u);
    auto again = client.Get(c.path, {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
  }

  // A rebuilt file is read again: its tag follows the new bytes.
  const std::string before = client.Get("/index.html")->get_header_value("ETag");
  Write(server.site() / "index.html", "<!DOCTYPE html><title>a new build</title>");
  auto changed = client.Get("/index.html", {{"If-None-Match", before}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "<!DOCTYPE html><title>a new build</title>");
}

TEST(StaticFiles, NothingOutsideTheFolderNorHiddenIsServed) {
  StaticServer server;
  httplib::Client client(server.base());
  for (const char* path :
       {"/../outside.txt", "/%2e%2e/outside.txt", "/icons/../../outside.txt", "/.hidden",
        "/escape/outside.txt", "/icons//icon-192.png", "/icons\\icon-192.png", "/missing.js", "/icons"}) {
    SCOPED_TRACE(path);
    auto r = client.Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body.find("outside"), std::string::npos);
    EXPECT_EQ(r->body.find("secret"), std::string::npos);
  }
}

}  // namespace
}  // namespace fh::test
