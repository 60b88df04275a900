// Where a request may go: only to the origins it allows, for its first address and each redirect,
// decided before any connection is made. A listening socket on 127.0.0.3 plays the third party.
#include "platform/net/http_origin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "tests/support/http_fixture.h"
#include "tests/support/loopback_sockets.h"

namespace fh::test {
namespace {

void Finish(HttpClient& client, const HttpRequest& r) {
  while (!r.Done() && client.Wait(1000)) {
  }
  ASSERT_TRUE(r.Done());
}

TEST(HttpOrigin, ReadsOnlyPlainAddresses) {
  struct Case {
    const char* url;
    const char* origin;  // nullptr: unreadable
  };
  const Case cases[] = {
      {"https://Maker.Example/market?x=1", "https://maker.example:443"},
      {"http://maker.example", "http://maker.example:80"},
      {"HTTP://127.0.0.1:8080#top", "http://127.0.0.1:8080"},
      {"http://[::1]:81/x", "http://[::1]:81"},
      {"http://me@maker.example/", nullptr},
      {"http://maker.example:80@127.0.0.3/", nullptr},
      {"http://maker.example\\@127.0.0.3/", nullptr},
      {"http://maker%2eexample/", nullptr},
      {"http://maker.example:0/", nullptr},
      {"http://maker.example:99999/", nullptr},
      {"http://maker.example:/", nullptr},
      {"ftp://maker.example/", nullptr},
      {"http:///x", nullptr},
  };
  for (const Case& c : cases) {
    const auto origin = ParseOrigin(c.url);
    if (c.origin) {
      ASSERT_TRUE(origin) << c.url;
      EXPECT_EQ(origin->Text(), c.origin) << c.url;
    } else {
      EXPECT_FALSE(origin) << c.url << " read as " << origin->Text();
    }
  }
}

TEST(HttpOrigin, RequestsAndRedirectsReachOnlyAllowedOrigins) {
  std::vector<std::string> warnings;
  Log::SetConsole(false);
  const int listener = Log::AddListener([&](LogKind kind, std::string_view text) {
    if (kind != LogKind::Info) warnings.emplace_back(text);
  });
  HttpFixture server, sibling;
  Bystander stranger;
  server.Get("/ok",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
  server.Get("/away",
             [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(stranger.url("/x")); });
  server.Get("/sibling",
             [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(sibling.url("/x")); });
  server.Get("/home",
             [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/ok")); });
  sibling.Get(
      "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("there", "text/plain"); });
  // "localhost" reaches the same machine under another name, so it is another origin.
  const std::string byName = "http://localhost:" + std::to_string(server.port());

  using Origins = std::optional<std::vector<std::string>>;
  struct Case {
    std::string url;
    Origins allowed;
    std::string error;  // "" for success
    const char* body;
  };
  const Origins servers = std::vector<std::string>{server.url("/any/base")};
  const Case cases[] = {
      {server.url("/ok"), servers, "", "here"},
      {server.url("/home"), servers, "", "here"},
      {stranger.url("/pic.png"), servers, "http://127.0.0.3:" + stranger.url().substr(17) + " is not one of",
       ""},
      {stranger.url("/again.png"), servers, "is not one of the allowed servers", ""},
      {server.url("/away"), servers, "redirect to http://127.0.0.3:", ""},
      {server.url("/away"), std::nullopt, "redirect to http://127.0.0.3:", ""},     // own origin only
      {server.url("/sibling"), std::nullopt, "redirect to http://127.0.0.1:", ""},  // another port
      {server.url("/sibling"), std::vector<std::string>{server.url(""), sibling.url("")}, "", "there"},
      {byName + "/ok", servers, "is not one of the allowed servers", ""},
      {"http://127.0.0.1:" + std::to_string(server.port()) + "@" + stranger.url().substr(7) + "/x", servers,
       "an unreadable address is not one of", ""},
  };
  HttpClient client;
  for (const Case& c : cases) {
    auto r = client.Send({.url = c.url, .allowedOrigins = c.allowed});
    Finish(client, *r);
    if (c.error.empty()) {
      EXPECT_TRUE(r->Ok()) << c.url << ": " << r->Error();
    } else {
      EXPECT_NE(r->Error().find(c.error), std::string::npos) << c.url << ": " << r->Error();
    }
    EXPECT_EQ(r->Text(), c.body) << c.url;
  }
  EXPECT_EQ(stranger.Accepted(), 0) << "a refused address was connected to";
  EXPECT_EQ(sibling.requestCount(), 1u) << "a refused redirect sends nothing there";
  // Each refused origin is said once: the stranger, the sibling's port, the name, the unreadable one.
  int strangerLines = 0;
  for (const std::string& w : warnings)
    strangerLines += w.find("later requests to " + stranger.url()) != std::string::npos;
  EXPECT_EQ(strangerLines, 1) << ::testing::PrintToString(warnings);
  EXPECT_EQ(warnings.size(), 4u) << ::testing::PrintToString(warnings);
  Log::RemoveListener(listener);
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fh::test
