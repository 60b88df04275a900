// The stand-in server's static folder (--static): the web build's page from the same origin as
// the maker's data, with the right types, entity tags, and nothing outside the folder.
#include "tools/maker_server/static_files.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/tools/support/gzip.h"
#include "tests/tools/support/maker_server_fixture.h"
#include "tools/maker_server/maker_server.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// Replaces a file that is already there, which the tests use to play a rebuild; the stream closes
// within the statement, so the next request finds the new bytes complete.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The server over the built content with a static folder of its own, on a free loopback port.
class StaticServer {
 public:
  // Lays out the site first, then starts the server over it. Besides the page's files it plants
  // what must not be served: a dot file, outside.txt one level above the site, and a link that
  // leads there.
  StaticServer() {
    Write(site() / "index.html", "<!DOCTYPE html><title>page</title>");
    Write(site() / "fernhollow.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(site() / "manifest.webmanifest", "{}");
    Write(site() / "icons" / "icon-192.png", "\x89PNG");
    Write(site() / "icons" / "index.html", "icons");
    Write(site() / ".hidden", "secret");
    Write(dir_ / "outside.txt", "outside");
    // The link points at the site's parent folder, so /escape/outside.txt names a real file
    // without any ".." in the path.
    fs::create_directory_symlink(dir_.path(), site() / "escape");
    server_ = std::make_unique<maker::MakerServer>(maker::MakerServerDef{
        .content = MakerServerFixture::BuiltContent(), .database = dir_ / "subs.db", .staticFolder = site()});
    std::string error;
    // Thrown before the thread exists: a constructor that throws gets no destructor call, and a
    // running thread left in thread_ would end the program.
    if (!server_->Start(error)) throw std::runtime_error("StaticServer: " + error);
    // Run() holds its thread until Stop(), so it gets one of its own. The wait after it lets the
    // constructor return only once the loop runs, when requests are answered and Stop() takes
    // effect.
    thread_ = std::thread([this] { server_->Run(); });
    while (!server_->running()) std::this_thread::yield();
  }
  ~StaticServer() {
    // Stop() has to come before join(), which waits for Run() to return.
    server_->Stop();
    thread_.join();
  }
  fs::path site() const { return dir_ / "site"; }
  std::string base() const { return server_->url(); }

 private:
  // Declared first and so destroyed last, after the server that uses the site and the database in
  // it.
  TempDir dir_;
  std::unique_ptr<maker::MakerServer> server_;
  std::thread thread_;
};

// Each path is asked twice: once plainly, and once with the tag just received, which must bring
// 304. "/" and "/icons/" are answered with the index.html of their folder.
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
    // Only the start is compared, so a charset after the type is allowed.
    EXPECT_TRUE(first->get_header_value("Content-Type").starts_with(c.type))
        << first->get_header_value("Content-Type");
    EXPECT_FALSE(first->has_header("Access-Control-Allow-Origin"));
    const std::string tag = first->get_header_value("ETag");
    // An assertion, because the conditional request below would prove nothing with an empty tag.
    ASSERT_EQ(tag.size(), 18u);
    auto again = client.Get(c.path, {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
  }

  // A rebuilt file is read again: its tag follows the new bytes.
  const std::string before = client.Get("/index.html")->get_header_value("ETag");
  Write(server.site() / "index.html", "<!DOCTYPE html><title>a new build</title>");
  // The old tag no longer matches the rewritten file, so the answer is the full page and not 304.
  auto changed = client.Get("/index.html", {{"If-None-Match", before}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "<!DOCTYPE html><title>a new build</title>");
}

TEST(StaticFiles, NothingOutsideTheFolderNorHiddenIsServed) {
  StaticServer server;
  httplib::Client client(server.base());
  // The paths climb out with "..", plain and percent-encoded, or go through the link. The icon
  // does exist, so the double slash and the backslash are refused for the way they are written;
  // "/icons" without its final slash is no page either, though "/icons/" is.
  for (const char* path :
       {"/../outside.txt", "/%2e%2e/outside.txt", "/icons/../../outside.txt", "/.hidden",
        "/escape/outside.txt", "/icons//icon-192.png", "/icons\\icon-192.png", "/missing.js", "/icons"}) {
    SCOPED_TRACE(path);
    auto r = client.Get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    // "outside" and "secret" are the contents of the two planted files. As "outside" also stands
    // in several of the paths, the 404 body may not repeat the path asked for.
    EXPECT_EQ(r->body.find("outside"), std::string::npos);
    EXPECT_EQ(r->body.find("secret"), std::string::npos);
  }
}

// The coding is matched as a whole word in any case, so "GZip" counts and "gzipped" does not. A
// weight of zero refuses it however it is written ("0" or "0.000"), while 0.1 is enough to accept.
// "x-gzip" and "*" stand for gzip as well, and an empty value accepts nothing.
TEST(StaticFiles, AcceptEncodingValues) {
  struct Case {
    const char* value;
    bool gzip;
  } cases[] = {
      {"", false},          {"identity", false},
      {"gzip", true},       {"GZip", true},
      {"br, gzip", true},   {"deflate, br", false},
      {"gzip;q=0", false},  {"gzip; q=0.000", false},
      {"gzip;q=0.5", true}, {"x-gzip", true},
      {"*", true},          {"*;q=0, br", false},
      {"gzipped", false},   {"br;q=1, gzip ;q=0.1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(maker::AcceptsGzip(c.value), c.gzip) << c.value;
}

// The page's files with their gzip copies beside them, as the web build leaves them.
TEST(StaticFiles, GzipCopiesGoToClientsThatAcceptThemAndTheFileItselfToOthers) {
  StaticServer server;
  std::string data;
  for (int i = 0; i < 20000; ++i) data += "picture " + std::to_string(i % 97) + "\n";
  const std::string script = "function start() { return 'the page'; }\n// " + std::string(4000, 'x') + "\n";
  // Both files are written before their copies, so that no copy is older than its file; an older
  // one would be passed over, as the stale case further down shows.
  Write(server.site() / "fernhollow.data", data);
  Write(server.site() / "fernhollow.js", script);
  Write(server.site() / "fernhollow.data.gz", Gzip(data));
  Write(server.site() / "fernhollow.js.gz", Gzip(script));
  httplib::Client client(server.base());
  client.set_decompress(false);  // the bytes as sent

  struct Case {
    const char* path;
    const std::string& file;
    const char* type;
  } files[] = {{"/fernhollow.data", data, "application/octet-stream"},
               {"/fernhollow.js", script, "text/javascript"}};
  for (const Case& c : files) {
    SCOPED_TRACE(c.path);
    auto packed = client.Get(c.path, {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->status, 200);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_TRUE(packed->get_header_value("Content-Type").starts_with(c.type));
    // The type must be that of the file, given once, with no second header for the .gz copy.
    EXPECT_EQ(packed->get_header_value_count("Content-Type"), 1u);
    EXPECT_LT(packed->body.size(), c.file.size());
    EXPECT_EQ(Gunzip(packed->body), c.file);  // once: not compressed again on the way

    for (const char* refused : {"", "identity", "gzip;q=0"}) {
      SCOPED_TRACE(refused);
      httplib::Headers headers;
      // The empty entry adds no header at all, which is a case apart from naming other codings.
      if (*refused) headers.emplace("Accept-Encoding", refused);
      auto plain = client.Get(c.path, headers);
      ASSERT_TRUE(plain);
      EXPECT_EQ(plain->status, 200);
      EXPECT_FALSE(plain->has_header("Content-Encoding"));
      // Vary is needed on the plain answer too: a cache that stored it without would hand it to
      // clients that asked for gzip.
      EXPECT_EQ(plain->get_header_value("Vary"), "Accept-Encoding");
      EXPECT_EQ(plain->body, c.file);
      // The two are different bytes, so they have different tags, each revalidating itself.
      const std::string plainTag = plain->get_header_value("ETag");
      const std::string packedTag = packed->get_header_value("ETag");
      EXPECT_NE(plainTag, packedTag);
      // With gzip accepted, only the packed copy's tag is current: it brings 304, and the plain
      // file's tag brings the whole answer.
      EXPECT_EQ(client.Get(c.path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", packedTag}})->status, 304);
      EXPECT_EQ(client.Get(c.path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", plainTag}})->status, 200);
    }

    // A range counts bytes of the file itself; one past its end is refused, not sent empty.
    auto part = client.Get(c.path, {{"Accept-Encoding", "gzip"}, {"Range", "bytes=10-29"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_FALSE(part->has_header("Content-Encoding"));
    // Both ends of a range are included, so 10-29 is 20 bytes, hence substr(10, 20) below.
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 10-29/" + std::to_string(c.file.size()));
    EXPECT_EQ(part->body, c.file.substr(10, 20));
    auto tail = client.Get(c.path, {{"Range", "bytes=-5"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, c.file.substr(c.file.size() - 5));
    auto beyond = client.Get(c.path, {{"Range", "bytes=" + std::to_string(c.file.size()) + "-"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
    EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */" + std::to_string(c.file.size()));
  }

  // A copy older than its file is from an earlier build: the new file goes out as it is.
  const std::string rebuilt = data + "one more picture\n";
  Write(server.site() / "fernhollow.data", rebuilt);
  // The time is set by hand because two writes in quick succession could carry the same one. The
  // copy still unpacks to the old data, so serving it would show in the body as well.
  fs::last_write_time(server.site() / "fernhollow.data.gz",
                      fs::last_write_time(server.site() / "fernhollow.data") - std::chrono::seconds(5));
  auto stale = client.Get("/fernhollow.data", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(stale);
  EXPECT_FALSE(stale->has_header("Content-Encoding"));
  EXPECT_EQ(stale->body, rebuilt);

  // A file without a copy goes out as it is.
  auto wasm = client.Get("/fernhollow.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(wasm);
  EXPECT_FALSE(wasm->has_header("Content-Encoding"));
  EXPECT_EQ(wasm->body, std::string("\0asm\1\0\0\0", 8));
}

}  // namespace
}  // namespace fh::test
