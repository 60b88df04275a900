/*
 * Checks the requests WWWUtil builds and the waits around them, against an HTTP server running
 * inside the test. A test adds handlers to the server, starts a request, and then alternates
 * waiting on the client's sockets with harness frames until the request has ended. It then
 * compares the request's outcome with what the server recorded. Requests may go only to configured
 * server addresses, so the fixture first enters its own server into the configuration. Timeouts
 * run on the harness's virtual clock, while the data travels over real sockets.
 */
#include "framework/net/www_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/config/build_config_loader.h"
#include "framework/config/build_config_util.h"
#include "framework/net/routine_util.h"
#include "tests/support/harness.h"
#include "tests/support/http_fixture.h"
#include "tests/support/loopback_sockets.h"

namespace fh::test {
namespace {

using Vantor::HeaderMap;
using Vantor::WWWUtil;

// The members depend on their order: the configuration step comes last because it needs the
// harness for loading and the server for its address.
class WWWUtilTest : public ::testing::Test {
 protected:
  // The server then stops without waiting for the client's idle connection.
  ~WWWUtilTest() override { HttpClient::Main().CloseIdleConnections(); }

  // Runs frames, blocking on the request's socket between them, until it has ended.
  void Finish(const HttpRequestPtr& req) {
    // At most 500 rounds with up to 20 ms of waiting each, about ten seconds, so a request that
    // hangs fails the test instead of blocking it.
    for (int i = 0; i < 500 && !req->Done(); ++i) {
      HttpClient::Main().Wait(20);
      h.Step();
    }
    // A fatal assertion in a helper leaves the helper alone; the calling test still runs on to its
    // own checks.
    ASSERT_TRUE(req->Done()) << req->Url();
  }

  Harness h;
  HttpFixture server;
  // The maker's servers are the fixture: requests go nowhere else.
  const bool configured = [this] {
    // Changes the loaded configuration in memory and no file. Without this entry the requests to
    // the fixture would be refused as addresses of a stranger.
    Vantor::BuildConfigLoader::LoadConfiguration()->Put("MarketplaceServer", server.url(""));
    return true;
  }();
};

TEST_F(WWWUtilTest, GetSendsTheStoredTagUnlessAnExplicitHeaderReplacesIt) {
  server.Get("/pic",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  // The last case gives its header in lower case: header names are compared without regard to
  // case, so the explicit value replaces the tag instead of being sent beside it.
  struct Case {
    std::string version;
    HeaderMap header;
    const char* expected;  // nullptr: no If-None-Match at all
  };
  const std::vector<Case> cases = {
      {"", {}, nullptr},
      {"", {{"X-App", "fern"}}, nullptr},
      {"\"v1\"", {}, "\"v1\""},
      {"\"v1\"", {{"if-none-match", "\"explicit\""}}, "\"explicit\""},
  };
  for (const Case& c : cases) {
    auto req = WWWUtil::CachedWWW(server.url("/pic"), c.version, c.header);
    Finish(req);
    EXPECT_TRUE(req->Ok()) << req->Error();
  }
  // Each request ended before the next began, so entry i of the record belongs to case i.
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].method, "GET");
    if (cases[i].expected) {
      EXPECT_EQ(seen[i].header("If-None-Match"), cases[i].expected);
    } else {
      // Without a stored tag the header is left out altogether, not sent with an empty value.
      EXPECT_FALSE(seen[i].hasHeader("If-None-Match"));
    }
  }
  EXPECT_EQ(seen[1].header("X-App"), "fern");
}

TEST_F(WWWUtilTest, PostsCarryTheFormAndTheTagWhenThereIsOne) {
  server.Post("/market",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("<x/>", "text/xml"); });
  // The form keeps its order and is URL-encoded, which turns the space in "Google Play" into a
  // plus sign.
  const HttpForm form{{"store", "Google Play"}, {"lang", "Deutsch"}};

  auto plain = WWWUtil::CachedWWW(server.url("/market?name=app"), form, "");
  Finish(plain);
  auto tagged = WWWUtil::CachedWWW(server.url("/market?name=app"), form, "W/\"7\"");
  Finish(tagged);
  HeaderMap header{{"X-Device", "tablet"}};
  // The header map is passed as a modifiable variable because Create writes into it, as the last
  // check shows.
  auto created = WWWUtil::Create(server.url("/market"), form, header);
  Finish(created);

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& r : seen) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, "store=Google+Play&lang=Deutsch");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
  }
  // The query stays in the address and is not mixed into the form body.
  EXPECT_EQ(seen[0].query, "name=app");
  EXPECT_FALSE(seen[0].hasHeader("If-None-Match"));
  EXPECT_EQ(seen[1].header("If-None-Match"), "W/\"7\"");
  EXPECT_EQ(seen[2].header("X-Device"), "tablet");
  // Create copies the form's own headers into the caller's map.
  EXPECT_EQ(header,
            (HeaderMap{{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Device", "tablet"}}));
}

TEST_F(WWWUtilTest, VersionTakesTheEntityTagInAnyLetterCaseAndKeepsTheOldOneWithoutIt) {
  // The last part of the path becomes the name of the response header, so one handler can answer
  // with each spelling.
  server.Get("/tagged/(.*)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header(req.matches[1].str(), "\"new\"");
    res.set_content("body", "text/plain");
  });
  for (const char* name : {"ETag", "etag", "ETAG", "eTaG"}) {
    auto req = WWWUtil::CachedWWW(server.url(std::string("/tagged/") + name), "");
    Finish(req);
    std::string version = "\"old\"";
    WWWUtil::Version(req, version);
    EXPECT_EQ(version, "\"new\"") << name;
  }

  // The conditional answer: an unchanged resource comes back as 304, with or without its tag.
  server.Get("/same", [](const httplib::Request& req, httplib::Response& res) {
    // Answers 304 only when the stored tag arrives, so the first case below also proves that the
    // tag was sent.
    res.status = req.get_header_value("If-None-Match") == "\"v1\"" ? 304 : 200;
  });
  server.Get("/untagged",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("b", "text/plain"); });
  struct Case {
    const char* path;
    std::string stored;
  };
  // Three answers without a tag: a 304, a full answer while a tag is stored, and a full answer
  // with nothing stored. In each the stored version stays as it was.
  for (const Case& c : {Case{"/same", "\"v1\""}, Case{"/untagged", "\"v1\""}, Case{"/untagged", ""}}) {
    auto req = WWWUtil::CachedWWW(server.url(c.path), c.stored);
    Finish(req);
    // A 304 counts as success although it brings no body.
    EXPECT_TRUE(req->Ok()) << req->Error();
    std::string version = c.stored;
    WWWUtil::Version(req, version);
    EXPECT_EQ(version, c.stored) << c.path;
  }
}

// A tag is stored and sent back, so only a bounded, printable one is taken. A new body whose tag
// is refused leaves no tag (the old one names another body); a 304 keeps the stored one.
TEST_F(WWWUtilTest, VersionTakesOnlyBoundedPrintableTags) {
  // A null expectation means that the tag itself is taken over; an empty text means that it is
  // refused and the old one is cleared. The refused tags are one character too long, hold a
  // control character or contain bytes beyond ASCII.
  struct Case {
    std::string tag;
    int status;
    const char* expected;  // the version after "\"old\""
  };
  // Exactly at the limit and therefore still accepted; one more character is refused.
  const std::string longest(WWWUtil::kMaxTagBytes, 'a');
  const Case cases[] = {
      {longest, 200, nullptr},  {longest + "a", 200, ""},     {"\"bell\x07\"", 200, ""},
      {"\"del\x7f\"", 200, ""}, {"\"caf\xc3\xa9\"", 200, ""}, {longest + "a", 304, "\"old\""},
  };
  for (const Case& c : cases) {
    // The pointer difference gives the index of the case, so each handler has a path of its own.
    // It relies on the loop taking the cases by reference.
    const std::string path = "/t" + std::to_string(&c - cases);
    server.Get(path, [&](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_header("ETag", c.tag);
      // A 304 has no body, so only the 200 answers set one.
      if (c.status == 200) res.set_content("body", "text/plain");
    });
    auto req = WWWUtil::CachedWWW(server.url(path), "");
    Finish(req);
    ASSERT_TRUE(req->Ok()) << req->Error();
    std::string version = "\"old\"";
    WWWUtil::Version(req, version);
    EXPECT_EQ(version, c.expected ? c.expected : c.tag) << ::testing::PrintToString(c.tag);
  }
}

// A document from the server may name any address; requests go only to the maker's servers.
TEST_F(WWWUtilTest, RequestsElsewhereAreRefusedWithoutAConnection) {
  Bystander stranger;
  // The permitted server sends the request on to the stranger. Checking just the first address
  // would let this one through.
  server.Get("/away",
             [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(stranger.url("/p")); });
  for (const std::string& url : {stranger.url("/picture.png"), server.url("/away")}) {
    auto req = WWWUtil::CachedWWW(url, "\"tag\"");
    Finish(req);
    EXPECT_FALSE(req->Ok()) << url;
  }
  // The count is of connections, not requests: the refusal has to come before a socket is opened,
  // not after an answer is thrown away.
  EXPECT_EQ(stranger.Accepted(), 0);
}

// A run's own address (--server-base; in the browser the page's origin) replaces the configured
// ones for the requests and for what they may reach: the configured servers are strangers then.
TEST_F(WWWUtilTest, TheRunsServerBaseIsTheOnlyOriginRequestsMayReach) {
  Bystander configured;
  // Points all four servers at the bystander, replacing the address the fixture had entered for
  // the marketplace.
  for (const char* key :
       {"ParentsDataServer", "SubscriptionServer", "MarketplaceServer", "AdvertisementServer"})
    Vantor::BuildConfigLoader::LoadConfiguration()->Put(key, configured.url(""));
  server.Get("/market",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("m", "text/xml"); });
  Vantor::BuildConfigUtil::SetServerBaseForRun(server.url(""));
  // Read while the run's address is in force, because it is withdrawn again before the checks.
  const std::vector<std::string> origins = WWWUtil::ServerOrigins();
  auto ours =
      WWWUtil::CachedWWW(Vantor::BuildConfigUtil::ServerBase(Vantor::Server::Marketplace) + "/market", "");
  auto theirs = WWWUtil::CachedWWW(configured.url("/market"), "");
  Finish(ours);
  Finish(theirs);
  Vantor::BuildConfigUtil::SetServerBaseForRun("");

  // With a run address the four configured servers shrink to this single origin.
  EXPECT_EQ(origins, std::vector<std::string>{server.url("")});
  EXPECT_TRUE(ours->Ok()) << ours->Error();
  EXPECT_FALSE(theirs->Ok());
  EXPECT_EQ(configured.Accepted(), 0);
  EXPECT_TRUE(WWWUtil::IsServerAddress(configured.url("/market")))
      << "without the run's address the configured servers are the maker's again";
}

TEST_F(WWWUtilTest, FailedAnswersReachTheCallerAsErrorsAndNeverHandOverTheirTag) {
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_header("ETag", "\"error-page\"");
    res.set_content("not here", "text/plain");
  });
  server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_header("ETag", "\"error-page\"");
  });
  server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    // The tag arrives with the headers, before the body breaks off, so a tag alone does not prove
    // that the download was complete.
    res.set_header("ETag", "\"cut\"");
    // Announces 10000 bytes, sends 100, then drops the connection.
    res.set_content_provider(10000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // The first call sends 100 bytes; returning false on the second
                               // makes the server give up on the response.
                               if (offset > 0) return false;
                               const std::string part(100, 'x');
                               sink.write(part.data(), part.size());
                               return true;
                             });
  });
  server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"huge\"");
    // 16 << 20 is 16777216 bytes. The body is one byte longer and is expected to fail for its
    // size.
    res.set_content(std::string((std::size_t{16} << 20) + 1, 'x'), "application/octet-stream");
  });
  // No handler exists for the last path, so the server itself answers with an error.
  for (const char* path : {"/missing", "/broken", "/cut", "/huge", "/no-route"}) {
    auto req = WWWUtil::CachedWWW(server.url(path), "\"stored\"");
    Finish(req);
    EXPECT_FALSE(req->Ok()) << path;
    EXPECT_FALSE(req->Error().empty()) << path;
    std::string version = "\"stored\"";
    WWWUtil::Version(req, version);
    // Taking over the tag of a failed answer would pair it with a body that was not stored, and a
    // later 304 would then confirm the wrong content.
    EXPECT_EQ(version, "\"stored\"") << path;
  }
  // A refused address never reaches a server and is an error at once.
  auto refused = WWWUtil::CachedWWW("file:///etc/passwd", "");
  // Done is already true without a single frame, so callers may meet a finished request right
  // after creating it.
  EXPECT_TRUE(refused->Done());
  EXPECT_FALSE(refused->Ok());
}

TEST_F(WWWUtilTest, WaitGivesUpOnTheVirtualClockWhileNothingHasArrived) {
  server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    // Keeps the answer back until Release, so no byte can reach the client during the wait.
    server.Hold();
    res.set_content("late", "text/plain");
  });
  auto req = WWWUtil::CachedWWW(server.url("/slow"), "");
  int errors = 0;
  auto wait = Vantor::RoutineUtil::Start(WWWUtil::Wait(req, 0.5f, [&] { ++errors; }));
  // 0.45 seconds stay below the limit of 0.5; the further 0.1 below makes 0.55 and passes it.
  h.StepSeconds(0.45);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(wait.running());
  h.StepSeconds(0.1);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(wait.running());
  EXPECT_FALSE(req->Done());  // the caller decides what to do with the request
  // Lets the held handler finish; otherwise the server could not come to an end after the test.
  server.Release();
}

TEST_F(WWWUtilTest, WaitReportsAStartedDownloadOnceAndThenWaitsWithoutALimit) {
  server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [this](size_t offset, httplib::DataSink& sink) {
                                       // The first call sends 4096 bytes and the second blocks
                                       // until Release, so the download stands still halfway with
                                       // some data already received.
                                       if (offset == 0) {
                                         const std::string first(4096, 'a');
                                         sink.write(first.data(), first.size());
                                         return true;
                                       }
                                       server.Hold();
                                       const std::string rest(100, 'b');
                                       sink.write(rest.data(), rest.size());
                                       sink.done();
                                       return true;
                                     });
  });
  auto req = WWWUtil::CachedWWW(server.url("/big"), "");
  int errors = 0, started = 0;
  auto wait = Vantor::RoutineUtil::Start(WWWUtil::Wait(
      req, 0.2f, [&] { ++errors; }, [&] { ++started; }));
  // Frames run until the first block has arrived. The long step below would otherwise test a
  // request without data, which is the timeout case.
  for (int i = 0; i < 500 && req->BytesReceived() < 4096; ++i) {
    HttpClient::Main().Wait(20);
    h.Step();
  }
  ASSERT_GE(req->BytesReceived(), 4096u);
  h.StepSeconds(2.0);  // far beyond the time limit: bytes have arrived, so waiting goes on
  EXPECT_EQ(started, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(wait.running());

  server.Release();
  Finish(req);
  // The request is finished, but the waiting routine needs further frames to notice it and end.
  h.StepSeconds(0.2);
  EXPECT_TRUE(req->Ok()) << req->Error();
  // 4096 bytes of the first block and 100 of the second.
  EXPECT_EQ(req->Bytes().size(), 4196u);
  EXPECT_FALSE(wait.running());
  // The second block must not report the start again.
  EXPECT_EQ(started, 1);
}

TEST_F(WWWUtilTest, ARoutineCanAwaitARequest) {
  server.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"d1\"");
    res.set_content("doc", "text/plain");
  });
  std::string version, body;
  // The routine reads its captures through the lambda object, so the lambda is kept in a variable
  // that outlives the routine. A temporary would be gone after the first suspension.
  auto fetch = [&]() -> Routine {
    auto req = WWWUtil::CachedWWW(server.url("/doc"), version);
    co_await Vantor::WaitForRequest(req);
    if (req->Ok() && !req->Bytes().empty()) body = std::string(req->Text());
    // Called after the await, since the answer's tag exists only once the request has ended.
    WWWUtil::Version(req, version);
  };
  auto run = Vantor::RoutineUtil::Start(fetch());
  // Waits for the routine rather than the request: the code after the await runs in a later frame
  // than the last byte may arrive in.
  for (int i = 0; i < 500 && run.running(); ++i) {
    HttpClient::Main().Wait(20);
    h.Step();
  }
  EXPECT_EQ(body, "doc");
  EXPECT_EQ(version, "\"d1\"");
}

}  // namespace
}  // namespace fh::test
