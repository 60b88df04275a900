// A server that misbehaves: every fault reaches the catalogue's load as an error within the
// request's time-out, the frame loop never waits for the network, and the stored catalogue, its
// pictures and their tags stay exactly as they were.
//
// NOTE: whether the stored copy is shown after such a run is the catalogue's own business (an
// answer that does not parse leaves the run without a catalogue); only the files are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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

class NetworkFaults : public MarketFixture, public testing::WithParamInterface<FaultCase> {};

TEST_P(NetworkFaults, KeepTheStoredCatalogueAndNeverHoldAFrame) {
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  const auto before = Snapshot(Market());

  FaultServer faulty(GetParam().fault);
  longestFrame = 0;
  Start(faulty.url(""));
  // The slow faults end at the request's own time-out (30 s of real time).
  ASSERT_TRUE(RunUntil([] { return HttpClient::Main().Active() == 0; }, 20000));
  EXPECT_GE(faulty.connections(), GetParam().fault.kind == Kind::NoAccept ? 0 : 1);
  RunUntil([] { return false; }, 60);  // the load goes on past the answer
  EXPECT_EQ(Snapshot(Market()), before);
  EXPECT_LT(longestFrame, 1.0) << "a frame waited for the network";
  RecordProperty("longest_frame_ms", std::to_string(int(longestFrame * 1000)));
  std::printf("%s: longest frame %.1f ms\n", GetParam().name, longestFrame * 1000);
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
