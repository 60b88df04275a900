#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "tests/support/fault_server.h"
#include "tests/support/http_fixture.h"

namespace fh {
namespace {

using test::HttpFixture;

// Blocks on the client's sockets until `r` has ended.
void Finish(HttpClient& client, const HttpRequest& r) {
  while (!r.Done() && client.Wait(1000)) {
  }
  ASSERT_TRUE(r.Done());
}

// Collects warning and error lines while alive, with the console quiet.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() {
    Log::SetConsole(false);
    id = Log::AddListener([this](LogKind kind, std::string_view text) {
      if (kind != LogKind::Info) lines.emplace_back(text);
    });
  }
  ~LogCapture() {
    Log::RemoveListener(id);
    Log::SetConsole(true);
  }
};

TEST(HttpClient, GetSendsHeadersAndReadsTheAnswer) {
  HttpFixture server;
  server.Get("/apps", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"v7\"");
    res.set_header("X-Mixed-Case", "yes");
    res.set_content("{\"apps\":[]}", "application/json");
  });
  HttpClient client;

  auto req = client.Send({.url = server.url("/apps?name=fernhollow"),
                          .headers = {{"X-Custom", "one"}, {"Accept", "application/json"}}});
  EXPECT_FALSE(req->Done());
  Finish(client, *req);

  ASSERT_EQ(server.requestCount(), 1u);
  const auto sent = server.requests()[0];
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.path, "/apps");
  EXPECT_EQ(sent.query, "name=fernhollow");
  EXPECT_EQ(sent.header("X-Custom"), "one");
  EXPECT_EQ(sent.header("Accept"), "application/json");
  EXPECT_FALSE(sent.hasHeader("User-Agent"));

  EXPECT_TRUE(req->Ok()) << req->Error();
  EXPECT_EQ(req->Status(), 200);
  EXPECT_EQ(req->Text(), "{\"apps\":[]}");
  EXPECT_EQ(req->Bytes().size(), req->Text().size());
  EXPECT_EQ(req->BytesReceived(), req->Text().size());
  EXPECT_EQ(req->Progress(), 1.0f);

  // Names keep the server's letter case; both lookups find them in any case.
  std::vector<std::string> names;
  for (const HttpHeader& h : req->ResponseHeaders()) names.push_back(h.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "ETag"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "X-Mixed-Case"), names.end());
  EXPECT_EQ(req->ResponseHeader("etag"), "\"v7\"");
  const auto upper = req->ResponseHeadersUpper();
  ASSERT_TRUE(upper.contains("ETAG"));
  EXPECT_EQ(upper.at("ETAG"), "\"v7\"");
  EXPECT_EQ(upper.at("X-MIXED-CASE"), "yes");
  EXPECT_EQ(upper.at("CONTENT-TYPE"), "application/json");
}

TEST(HttpClient, PostSendsFormsAndRawBytesAsGiven) {
  HttpFixture server;
  server.Post("/market",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  HttpClient client;

  auto form =
      client.Send({.method = HttpMethod::Post,
                   .url = server.url("/market?name=app"),
                   .headers = {{"If-None-Match", "\"abc\""}},
                   .body = HttpForm{{"store", "Google"}, {"device", "Pixel 7 & co"}, {"platform", "2x"}}});
  const std::string binary("PNG\0\x01\xff", 6);
  auto raw = client.Send({.method = HttpMethod::Post,
                          .url = server.url("/market"),
                          .body = HttpBytes{.data = binary, .contentType = "image/png"}});
  Finish(client, *form);
  Finish(client, *raw);
  EXPECT_TRUE(form->Ok()) << form->Error();
  EXPECT_TRUE(raw->Ok()) << raw->Error();

  auto sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  if (sent[0].body != "store=Google&device=Pixel+7+%26+co&platform=2x") std::swap(sent[0], sent[1]);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].query, "name=app");
  EXPECT_EQ(sent[0].body, "store=Google&device=Pixel+7+%26+co&platform=2x");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(sent[0].header("If-None-Match"), "\"abc\"");
  EXPECT_EQ(sent[1].body, binary);
  EXPECT_EQ(sent[1].header("Content-Type"), "image/png");
}

TEST(HttpClient, EntityTagRoundTripEndsWith304AsSuccess) {
  HttpFixture server;
  server.Get("/banner.png", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("If-None-Match") == "\"v1\"") {
      res.status = 304;
      return;
    }
    res.set_header("ETag", "\"v1\"");
    res.set_content("picture-bytes", "image/png");
  });
  HttpClient client;

  auto first = client.Send({.url = server.url("/banner.png")});
  Finish(client, *first);
  ASSERT_TRUE(first->Ok()) << first->Error();
  EXPECT_EQ(first->Text(), "picture-bytes");
  const std::string tag = first->ResponseHeadersUpper()["ETAG"];
  EXPECT_EQ(tag, "\"v1\"");

  auto second = client.Send({.url = server.url("/banner.png"), .headers = {{"If-None-Match", tag}}});
  Finish(client, *second);
  EXPECT_TRUE(second->Ok()) << second->Error();
  EXPECT_EQ(second->Status(), 304);
  EXPECT_TRUE(second->Text().empty());
  EXPECT_FALSE(server.requests()[0].hasHeader("If-None-Match"));
}

TEST(HttpClient, FollowsRedirectsAndKeepsTheFinalAnswer) {
  HttpFixture server;
  server.Get("/old", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Hop", "old");
    res.set_redirect(server.url("/new"));
  });
  server.Get("/new",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("moved", "text/plain"); });
  HttpClient client;

  auto req = client.Send({.url = server.url("/old")});
  Finish(client, *req);
  EXPECT_TRUE(req->Ok()) << req->Error();
  EXPECT_EQ(req->Status(), 200);
  EXPECT_EQ(req->Text(), "moved");
  EXPECT_FALSE(req->ResponseHeaders().Has("X-Hop"));
  EXPECT_FALSE(req->ResponseHeaders().Has("Location"));
}

TEST(HttpClient, ProgressFollowsContentLength) {
  HttpFixture server;
  server.Get("/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset > 0) server.Hold();  // the second half waits for the test
                               return sink.write(std::string(500, 'x').data(), 500);
                             });
  });
  HttpClient client;

  auto req = client.Send({.url = server.url("/big")});
  while (req->BytesReceived() < 500 && client.Wait(1000)) {
  }
  EXPECT_FALSE(req->Done());
  EXPECT_FLOAT_EQ(req->Progress(), 0.5f);
  server.Release();
  Finish(client, *req);
  EXPECT_TRUE(req->Ok()) << req->Error();
  EXPECT_EQ(req->BytesReceived(), 1000u);
  EXPECT_EQ(req->Progress(), 1.0f);
}

// Every way a request can fail ends done, with an error and the URL and reason in the log.
struct FailureCase {
  const char* name;
  std::function<void(HttpFixture&)> route;  // serves "/x"
  std::function<void(HttpRequestDef&)> tune;
  std::string errorPart;
  int status;      // expected Status()
  bool keepsBody;  // an HTTP error answer stays readable; partial bodies do not
};

class HttpFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailure, EndsWithAnErrorAndLogsIt) {
  const FailureCase& c = GetParam();
  LogCapture log;
  HttpFixture server;
  c.route(server);
  HttpClient client;
  HttpRequestDef def{.url = server.url("/x")};
  if (c.tune) c.tune(def);

  auto req = client.Send(def);
  Finish(client, *req);
  EXPECT_FALSE(req->Ok());
  EXPECT_NE(req->Error().find(c.errorPart), std::string::npos) << req->Error();
  EXPECT_EQ(req->Status(), c.status);
  EXPECT_EQ(req->Bytes().empty(), !c.keepsBody);
  EXPECT_FALSE(req->Unreachable()) << "the server was reached";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(server.url("/x")), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(req->Error()), std::string::npos) << log.lines[0];
}

void Answer(HttpFixture& s, int status, std::string body) {
  s.Get("/x", [=](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(body, "text/plain");
  });
}

const FailureCase kFailures[] = {
    {"NotFound", [](HttpFixture& s) { Answer(s, 404, "no such app"); }, nullptr, "HTTP 404", 404, true},
    {"ServerError", [](HttpFixture& s) { Answer(s, 500, "boom"); }, nullptr, "HTTP 500", 500, true},
    {"Timeout",
     [](HttpFixture& s) { s.Get("/x", [&s](const httplib::Request&, httplib::Response&) { s.Hold(); }); },
     [](HttpRequestDef& d) { d.timeoutSeconds = 0.2; }, "timed out", 0, false},
    {"CutShort",
     [](HttpFixture& s) {
       s.Get("/x", [](const httplib::Request&, httplib::Response& res) {
         // Announces 100 bytes, sends 10 and closes the connection.
         res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
           sink.write("0123456789", 10);
           return false;
         });
       });
     },
     nullptr, "cut short: received 10 of 100", 200, false},
    {"AnnouncedTooLarge", [](HttpFixture& s) { Answer(s, 200, std::string(2000, 'a')); },
     [](HttpRequestDef& d) { d.maxResponseBytes = 1000; }, "larger than 1000 bytes", 200, false},
    {"GrowsTooLarge",
     [](HttpFixture& s) {
       s.Get("/x", [](const httplib::Request&, httplib::Response& res) {
         // Chunked: no Content-Length to refuse up front.
         res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
           if (offset >= 4000) {
             sink.done();
             return true;
           }
           return sink.write(std::string(600, 'b').data(), 600);
         });
       });
     },
     [](HttpRequestDef& d) { d.maxResponseBytes = 1000; }, "larger than 1000 bytes", 200, false},
    {"HugeHeaders",
     [](HttpFixture& s) {
       s.Get("/x", [](const httplib::Request&, httplib::Response& res) {
         for (int i = 0; i < 30; ++i) res.set_header("X-Big-" + std::to_string(i), std::string(10000, 'h'));
         res.set_content("small", "text/plain");
       });
     },
     nullptr, "headers larger than", 200, false},
    {"RedirectLoop",
     [](HttpFixture& s) {
       s.Get("/x", [&s](const httplib::Request&, httplib::Response& res) { res.set_redirect(s.url("/x")); });
     },
     [](HttpRequestDef& d) { d.maxRedirects = 3; }, "more than 3 redirects", 302, false},
    {"RedirectToOtherScheme",
     [](HttpFixture& s) {
       s.Get("/x",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
     },
     nullptr, "ftp", 302, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HttpFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(HttpClient, FoldedHeaderLinesGetTheChecksOfAnyField) {
  struct Case {
    const char* head;  // header fields after the status line
    const char* etag;  // the ETag the response keeps, "-" for none
    const char* other;
  } cases[] = {
      {"ETag: \"a\"\r\n \t\"b\" \r\n", "\"a\" \"b\"", ""},
      // A bare CR in a continuation once reached the stored entity tag.
      {"ETag: \"a\"\r\n \"b\rc\"\r\n", "-", ""},
      {"X-Ok: 1\r\nX-Bad\x01: 2\r\n more\r\n", "-", "1"},  // no field to continue
  };
  for (const Case& c : cases) {
    test::FaultServer server(
        test::FaultServer::Raw(std::string("HTTP/1.1 200 OK\r\n") + c.head + "Content-Length: 2\r\n\r\nok"));
    HttpClient client;
    auto req = client.Send({.url = server.url("/x")});
    Finish(client, *req);
    ASSERT_TRUE(req->Ok()) << c.head << req->Error();
    const std::string* etag = req->ResponseHeaders().Find("ETag");
    if (std::string_view(c.etag) == "-") {
      EXPECT_FALSE(etag) << c.head;
    } else {
      ASSERT_TRUE(etag) << c.head;
      EXPECT_EQ(*etag, c.etag);
    }
    EXPECT_EQ(req->ResponseHeader("X-Ok"), c.other) << c.head;
  }
}

// Only a connection that could not be made counts as no network; a server that took the
// connection and then broke it was reached.
TEST(HttpClient, UnreachableOnlyWhenNoConnectionWasMade) {
  LogCapture log;
  HttpClient client;
  std::string closed;
  {
    test::FaultServer gone(test::FaultServer::Raw(""));
    closed = gone.url("/x");
  }
  test::FaultServer reset({test::FaultServer::Kind::Reset, ""});
  struct Case {
    std::string url;
    bool unreachable;
  } cases[] = {{closed, true}, {reset.url("/x"), false}};
  for (const Case& c : cases) {
    auto req = client.Send({.url = c.url});
    Finish(client, *req);
    EXPECT_FALSE(req->Ok()) << c.url;
    EXPECT_EQ(req->Unreachable(), c.unreachable) << c.url << ": " << req->Error();
  }
}

TEST(HttpClient, RefusesBadRequestsBeforeAnyIo) {
  struct Case {
    HttpRequestDef def;
    std::string errorPart;
  };
  const Case cases[] = {
      {{.url = "ftp://user:secret@127.0.0.1/file"}, "unsupported URL scheme \"ftp\""},
      {{.url = "file:///etc/passwd"}, "unsupported URL scheme \"file\""},
      {{.url = "javascript:alert(1)"}, "not an absolute http or https URL"},
      {{.url = ""}, "not an absolute http or https URL"},
      {{.url = "https://"}, "no host"},
      {{.url = "http://127.0.0.1/", .headers = {{"If-None-Match", "\"v1\"\r\nX-Injected: 1"}}},
       "invalid value"},
      {{.url = "http://127.0.0.1/", .headers = {{"Bad Name", "1"}}}, "invalid header name"},
      {{.url = "http://127.0.0.1/", .body = HttpForm{{"a", "1"}}}, "only a POST"},
  };
  LogCapture log;
  HttpClient client;
  for (const Case& c : cases) {
    auto req = client.Send(c.def);
    EXPECT_TRUE(req->Done()) << c.def.url;
    EXPECT_NE(req->Error().find(c.errorPart), std::string::npos) << req->Error();
    EXPECT_EQ(client.Active(), 0u);
  }
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// Time-outs follow fh::Clock: a test clock that stands still holds them off however long the
// real wait, and one step past the limit ends the request at the next poll.
TEST(HttpClient, TimeOutsRunOnTheReplaceableClock) {
  HttpFixture server;
  server.Get("/slow", [&server](const httplib::Request&, httplib::Response&) { server.Hold(); });
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 5, 1));
  Clock::SetSource(clock);
  LogCapture log;
  HttpClient client;
  auto req = client.Send({.url = server.url("/slow"), .timeoutSeconds = 30});
  for (int i = 0; i < 20; ++i) client.Wait(10);
  EXPECT_FALSE(req->Done()) << req->Error();
  clock->Advance(std::chrono::seconds(29));
  client.Poll();
  EXPECT_FALSE(req->Done());
  clock->Advance(std::chrono::seconds(2));
  client.Poll();
  EXPECT_TRUE(req->Done());
  EXPECT_NE(req->Error().find("timed out: no complete answer within 30 s"), std::string::npos)
      << req->Error();
  Clock::SetSource(nullptr);
  server.Release();
}

TEST(HttpClient, DroppingARunningRequestCancelsIt) {
  HttpFixture server;
  server.Get("/slow", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.Get("/fast",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
  HttpClient client;

  auto slow = client.Send({.url = server.url("/slow")});
  while (server.requestCount() == 0 && client.Wait(1000)) {
  }
  ASSERT_EQ(server.requestCount(), 1u);
  slow.reset();
  EXPECT_EQ(client.Active(), 0u);

  // The client goes on serving others.
  auto fast = client.Send({.url = server.url("/fast")});
  Finish(client, *fast);
  EXPECT_TRUE(fast->Ok()) << fast->Error();
  EXPECT_EQ(fast->Text(), "fast");
}

TEST(HttpClient, RequestsOutliveTheirClient) {
  HttpFixture server;
  server.Get("/slow", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  HttpRequestPtr req;
  {
    HttpClient client;
    req = client.Send({.url = server.url("/slow")});
    client.Poll();
  }
  EXPECT_TRUE(req->Done());
  EXPECT_EQ(req->Error(), "HTTP client shut down");
  req.reset();
}

}  // namespace
}  // namespace fh
