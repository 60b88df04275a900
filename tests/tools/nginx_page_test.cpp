// The browser build's page through the shipped nginx file: each file's gzip copy to browsers that
// accept gzip (gzip_static), the file itself to the others, and the maker's data beside it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/support/gzip.h"
#include "tests/tools/support/maker_server_fixture.h"
#include "tests/tools/support/nginx_fixture.h"

namespace fh::test {
namespace {

// Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
// statement, so the file is complete before a request asks for it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(NginxPage, GzipCopiesGoToBrowsersThatAcceptThem) {
  MakerServerFixture server;
  NginxFixture nginx(MakerServerFixture::BuiltContent(), server.port());
  // Without a usable nginx the test is skipped with the reason rather than failed.
  if (!nginx.available()) GTEST_SKIP() << nginx.why();
  std::string script = "'use strict';\n";
  for (int i = 0; i < 2000; ++i) script += "var f" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  // The length 8 is given because the literal holds zero bytes: without it the string would stop
  // at the leading one and be empty.
  const std::string wasm = std::string("\0asm\1\0\0\0", 8) + std::string(5000, '\1');
  Write(nginx.page() / "index.html", "<!DOCTYPE html><title>page</title>");
  Write(nginx.page() / "fernhollow.js", script);
  Write(nginx.page() / "fernhollow.js.gz", Gzip(script));
  Write(nginx.page() / "fernhollow.wasm", wasm);
  Write(nginx.page() / "fernhollow.wasm.gz", Gzip(wasm));
  Write(nginx.page() / ".hidden", "secret");
  httplib::Client client(nginx.base());
  // Leaves the body packed, so that Gunzip() below gets the stream as nginx sent it.
  client.set_decompress(false);

  struct Case {
    const char* path;
    const std::string& file;
    const char* type;
  } cases[] = {{"/fernhollow.js", script, "application/javascript"},
               {"/fernhollow.wasm", wasm, "application/wasm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // gzip has to be the answer although br is offered too, since the only packed copies beside
    // the files are .gz ones.
    auto packed = client.Get(c.path, {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->status, 200);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_EQ(packed->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(Gunzip(packed->body), c.file);
    auto plain = client.Get(c.path, {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(plain->body, c.file);
  }
  EXPECT_EQ(client.Get("/")->status, 200);
  // The first two exist on disk and still get the 404 of a missing file: a dot file stays hidden,
  // and a copy is reached only through the name of the file it belongs to.
  for (const char* hidden : {"/.hidden", "/fernhollow.js.gz", "/missing.js"}) {
    SCOPED_TRACE(hidden);
    EXPECT_EQ(client.Get(hidden)->status, 404);
  }
  // The maker's data keeps its own addresses.
  auto app = client.Get("/apps?name=fernhollow");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->status, 200);
}

}  // namespace
}  // namespace fh::test
