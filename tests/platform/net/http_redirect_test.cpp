// Where a redirect may lead: only to the hosts the request allows (its own by default).
#include <gtest/gtest.h>

#include "platform/net/http_client.h"
#include "tests/support/http_fixture.h"

namespace fh::test {
namespace {

TEST(HttpRedirect, LeadsOnlyToAllowedHosts) {
  HttpFixture origin, elsewhere;
  elsewhere.Get(
      "/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("there", "text/plain"); });
  // "localhost" reaches the same machine under another host name than "127.0.0.1".
  const std::string other = "http://localhost:" + std::to_string(elsewhere.port()) + "/x";
  origin.Get("/same",
             [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere.url("/x")); });
  origin.Get("/other", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(other); });

  struct Case {
    const char* path;
    std::vector<std::string> allowed;
    const char* error;  // "" for success
  };
  const Case cases[] = {
      {"/same", {}, ""},  // the request's own host
      {"/other", {}, "redirect to localhost refused"},
      {"/other", {"LocalHost"}, ""},                              // listed, in any letter case
      {"/same", {"localhost"}, "redirect to 127.0.0.1 refused"},  // a list replaces the default
  };
  HttpClient client;
  for (const Case& c : cases) {
    auto r = client.Send({.url = origin.url(c.path), .redirectHosts = c.allowed});
    while (!r->Done() && client.Wait(1000)) {
    }
    EXPECT_EQ(r->Error(), c.error) << c.path;
    EXPECT_EQ(r->Text(), *c.error ? "" : "there") << c.path;
  }
  EXPECT_EQ(elsewhere.requestCount(), 2u) << "a refused redirect sends nothing there";
}

}  // namespace
}  // namespace fh::test
