/*
 * Drives the server over real HTTP with a client aimed at the fixture's base address. The tests
 * follow entity tags through repeated, stale and changed requests, fetch the pictures that the app
 * list names, send malformed requests, and read back what is logged. Each test makes its own
 * fixture, so a document overwritten in one does not depend on the order of the others.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/support/maker_server_fixture.h"

namespace fh::test {
namespace {

struct Endpoint {
  const char* method;
  const char* target;
  const char* contentType;
};

// Anything but "GET" is posted, with the same form body whatever the target, so repeated calls for
// one endpoint differ only in their headers.
httplib::Result Send(httplib::Client& c, const Endpoint& e, const httplib::Headers& headers = {}) {
  if (std::string(e.method) == "GET") return c.Get(e.target, headers);
  return c.Post(e.target, headers, "store=Google&language=English&system=Linux&device=desktop",
                "application/x-www-form-urlencoded");
}

TEST(MakerServer, ServesEveryEndpointWithAnEntityTagAndAnswers304ToAMatchingOne) {
  MakerServerFixture server;
  httplib::Client client(server.base());
  const Endpoint endpoints[] = {
      {"GET", "/apps?name=fernhollow", "application/json"},
      {"POST", "/market?name=fernhollow", "application/xml"},
      {"POST", "/adv2/fernhollow", "application/xml"},
      {"GET", "/pictures/icon_pebble_bay.png", "image/png"},
  };
  for (const Endpoint& e : endpoints) {
    SCOPED_TRACE(e.target);
    auto first = Send(client, e);
    // A result is false when no answer arrived at all, and reading its status would then be
    // invalid.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // Only the start is compared, which leaves room for a parameter such as a charset after the
    // type.
    EXPECT_TRUE(first->get_header_value("Content-Type").starts_with(e.contentType));
    const std::string tag = first->get_header_value("ETag");
    // Sixteen characters between two quotes, the same shape as the stale tag sent below, which
    // therefore differs in value only.
    ASSERT_EQ(tag.size(), 18u) << tag;
    EXPECT_FALSE(first->body.empty());

    auto again = Send(client, e, {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(again->get_header_value("ETag"), tag);

    auto stale = Send(client, e, {{"If-None-Match", "\"0000000000000000\""}});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 200);
    EXPECT_EQ(stale->get_header_value("ETag"), tag);  // the tag follows the content, not the request
  }
}

TEST(MakerServer, PictureAddressesPointAtTheServerItselfAndTagsFollowTheContent) {
  MakerServerFixture server;
  httplib::Client client(server.base());
  auto apps = client.Get("/apps?name=fernhollow");
  ASSERT_TRUE(apps);
  const auto doc = nlohmann::json::parse(apps->body);
  ASSERT_FALSE(doc["apps"].empty());
  for (const auto& app : doc["apps"]) {
    const std::string image = app["image"];
    ASSERT_TRUE(image.starts_with(server.base() + "/pictures/")) << image;
    // The client already knows the host, so the base is cut off and just the path, such as
    // "/pictures/x.png", is requested.
    auto icon = client.Get(image.substr(server.base().size()));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200) << image;
    // A PNG file begins with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(icon->body.substr(1, 3), "PNG");
  }

  // A changed document gets a new tag, so a client holding the old one downloads it again.
  const std::string before = apps->get_header_value("ETag");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next request is sent.
  std::ofstream(server.content() / "apps" / "fernhollow.json") << R"({"dataSourceVersion": 9, "apps": []})";
  auto changed = client.Get("/apps?name=fernhollow", {{"If-None-Match", before}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), before);
}

TEST(MakerServer, RefusesBadRequestsWithA4xxAndKeepsServing) {
  MakerServerFixture server;
  httplib::Client client(server.base());
  const std::string form = "application/x-www-form-urlencoded";
  struct Case {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
  };
  // The large body is 66560 bytes, 1024 over the 65536 allowed. In "%zz" the z is no hex digit,
  // while "%0A" is a valid escape that decodes to a newline and is refused for what it yields. The
  // "%2F" escapes carry slashes inside a name.
  const Case cases[] = {
      {"a body over 64 KiB", [&] { return client.Post("/subscribe", std::string(65 * 1024, 'a'), form); },
       413},
      {"a bad escape", [&] { return client.Post("/subscribe", "mail=a%zz@b.cc&name=fernhollow", form); },
       400},
      {"a control character",
       [&] { return client.Post("/subscribe", "mail=a%0A@b.cc&name=fernhollow", form); }, 400},
      {"no address", [&] { return client.Post("/subscribe", "name=fernhollow", form); }, 400},
      {"no app", [&] { return client.Post("/subscribe", "mail=a%40b.cc", form); }, 400},
      {"not a form", [&] { return client.Post("/subscribe", "{\"mail\": \"a@b.cc\"}", "application/json"); },
       400},
      {"a path in the name", [&] { return client.Get("/apps?name=..%2F..%2Fetc%2Fpasswd"); }, 400},
      {"an unknown app", [&] { return client.Get("/apps?name=nobody"); }, 404},
      {"a picture outside the folder", [&] { return client.Get("/pictures/..%2Fapps%2Ffernhollow.json"); },
       404},
      {"an advertisement of a bad name", [&] { return client.Post("/adv2/..", "", form); }, 404},
  };
  // One client sends every row in turn, so each answer also shows that the server outlived the bad
  // request before it.
  for (const Case& c : cases) {
    auto r = c.send();
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what;
  }
  // None of the refused subscriptions may have been counted.
  EXPECT_EQ(server.server().SubscriptionCount(), 0);
  auto still = client.Get("/apps?name=fernhollow");
  ASSERT_TRUE(still);
  EXPECT_EQ(still->status, 200);
}

// A decoded "%0a" in the path once ended the log line and let a request write a line of its own.
TEST(MakerServer, EscapesWhatItLogsSoThatARequestCannotForgeALogLine) {
  // These three are declared before the server because its log callback holds references to them:
  // locals are destroyed in reverse order, so they outlast it.
  std::mutex mutex;
  std::condition_variable logged;
  std::vector<std::string> lines;
  MakerServerFixture server([&](maker::MakerServerDef& def) {
    def.log = [&](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
      logged.notify_all();
    };
  });
  httplib::Client client(server.base());
  // The path decodes to a carriage return, a newline, spaces, a slash and a final backslash. In
  // the expected line the two control characters and the backslash become \x0d, \x0a and \x5c,
  // while spaces and slashes stay as they are. Escaping the backslash keeps a literal "\x0d" in a
  // request distinct from an escaped one.
  auto r = client.Get("/pictures/a%0d%0amaker-server:%20GET%20%2Fforged%20200%5C");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  // The server's thread may log the request just after its answer reached the client.
  std::unique_lock lock(mutex);
  // The condition is tested before sleeping, so a line logged earlier is not missed, and ten
  // seconds is merely the upper limit. The lock stays held while the lines are read.
  logged.wait_for(lock, std::chrono::seconds(10), [&] { return !lines.empty(); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"(GET /pictures/a\x0d\x0amaker-server: GET /forged 200\x5c 404)");
}

}  // namespace
}  // namespace fh::test
