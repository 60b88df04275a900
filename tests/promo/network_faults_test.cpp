// A server that misbehaves: every fault reaches the catalogue's load as an error within the
// request's time-out, the frame loop never waits for the network, and the stored catalogue, its
// pictures and their tags stay exactly as they were. The time-outs run on a test clock, which the
// test moves past them: a fault that hangs costs no real time.
//
// NOTE: whether the stored copy is shown after such a run is the catalogue's own business (an
// answer that does not parse leaves the run without a catalogue); only the files are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/net/http_client.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"
#include "tests/support/fault_server.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;
using Fault = FaultServer::Fault;
using Kind = FaultServer::Kind;

struct FaultCase {
  const char* name;
  Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class NetworkFaults : public MarketFixture, public testing::WithParamInterface<FaultCase> {
 protected:
  ~NetworkFaults() override { Clock::SetSource(nullptr); }
  bool Hangs() const { return GetParam().fault.kind != Kind::Raw && GetParam().fault.kind != Kind::Reset; }
};

TEST_P(NetworkFaults, KeepTheStoredCatalogueAndNeverHoldAFrame) {
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  const auto before = Snapshot(Market());

  auto clock = std::make_shared<ManualClock>(Clock::UtcNow().time);
  FaultServer faulty(GetParam().fault);
  Begin(faulty.url(""));
  // The clock belongs to the run that Begin made (its request started on the real clock, a moment
  // after this one's time).
  Clock::SetSource(clock);
  // Frames go on while the catalogue's request is unanswered: none waits for the network.
  int framesWhileRunning = 0;
  RunUntil([&] {
    framesWhileRunning += HttpClient::Main().Active() > 0;
    return HttpClient::Main().Active() == 0 || framesWhileRunning >= 20;
  });
  if (Hangs()) {
    EXPECT_GE(framesWhileRunning, 20) << "a hanging request ended early";
  }
  // The hanging faults end at the request's time-out (30 s), one clock step away.
  for (int step = 0; step < 4 && HttpClient::Main().Active() > 0; ++step) {
    clock->Advance(std::chrono::seconds(31));
    RunUntil([] { return HttpClient::Main().Active() == 0; }, 20);
  }
  EXPECT_EQ(HttpClient::Main().Active(), 0u);
  EXPECT_GE(faulty.connections(), GetParam().fault.kind == Kind::NoAccept ? 0 : 1);
  RunUntil([] { return false; }, 60);  // the load goes on past the answer
  EXPECT_EQ(Snapshot(Market()), before);
}

const std::string kHead = "HTTP/1.1 200 OK\r\nETag: \"evil\"\r\nContent-Type: text/xml\r\n";

const FaultCase kFaults[] = {
    {"NeverFinishes",
     {Kind::SlowBody, kHead + "Content-Length: 5000\r\n\r\n<marketplace bannerShowPeriod=\"1\">"}},
    {"CutOffMidBody",
     FaultServer::Raw(kHead + "Content-Length: 5000\r\n\r\n<marketplace bannerShowPeriod=\"1\">")},
    {"Oversized", FaultServer::Raw(kHead + "Content-Length: 900000000\r\n\r\n<marketplace")},
    {"GarbageBody", FaultServer::Raw(kHead + "Content-Length: 9\r\n\r\n\x01\x02garbage")},
    {"NotHttp", FaultServer::Raw("\x16\x03\x01 hello, this is not HTTP\r\n\r\n")},
    {"ServerError",
     FaultServer::Raw(
         "HTTP/1.1 500 Internal Server Error\r\nETag: \"evil\"\r\nContent-Length: 4\r\n\r\nboom")},
    {"NotModifiedWithoutTag", FaultServer::Raw("HTTP/1.1 304 Not Modified\r\n\r\n")},
    {"RedirectLoop",
     FaultServer::Raw("HTTP/1.1 302 Found\r\nLocation: /market\r\nContent-Length: 0\r\n\r\n")},
    {"ResetConnection", {Kind::Reset, ""}},
    {"AcceptsAndNeverAnswers", {Kind::Stall, ""}},
    {"NeverAccepts", {Kind::NoAccept, ""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NetworkFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace fh::test
