// What the HTTP client costs the frame: a Poll with requests waiting on a silent server, and
// one small GET on loopback from Send to Done.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "tests/support/http_fixture.h"

namespace {

void BM_PollWhileWaiting(benchmark::State& state) {
  fh::test::HttpFixture server;
  server.Get("/held", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  fh::HttpClient client;
  std::vector<fh::HttpRequestPtr> requests;
  for (int i = 0; i < state.range(0); ++i) requests.push_back(client.Send({.url = server.url("/held")}));
  while (server.requestCount() < requests.size() && client.Wait(1000)) {
  }
  for (auto _ : state) client.Poll();
  requests.clear();
}
// The fixture serves at most 8 held requests at once (its thread pool).
BENCHMARK(BM_PollWhileWaiting)->Arg(1)->Arg(8);

void BM_SmallGet(benchmark::State& state) {
  fh::test::HttpFixture server;
  server.Get("/small", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"v1\"");
    res.set_content(std::string(1024, 'x'), "application/octet-stream");
  });
  fh::HttpClient client;
  for (auto _ : state) {
    auto req = client.Send({.url = server.url("/small")});
    while (!req->Done() && client.Wait(1000)) {
    }
    if (!req->Ok()) state.SkipWithError(req->Error().c_str());
  }
}
BENCHMARK(BM_SmallGet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
