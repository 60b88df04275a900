/*
 * Begin replaces the engine, points the new run's server settings at the given base and steps one
 * frame; Start then pumps frames through RunUntil until the load settles. The data folder and the
 * server outlive each engine. Settings go in before the component is added, so its first frame
 * already sees them.
 */
#include "tests/promo/market_fixture.h"

#include <algorithm>
#include <fstream>

#include "app/register_all_types.h"
#include "framework/config/build_config_loader.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/net/http_client.h"

namespace fh::test {

MarketFixture::~MarketFixture() {
  h.reset();
  HttpClient::Main().CloseIdleConnections();
}

bool MarketFixture::RunUntil(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames && !done(); ++i) {
    HttpClient::Main().Wait(5);
    h->Step();
  }
  // Asked once more, so a condition met by the last allowed step still counts.
  return done();
}

void MarketFixture::Start(const std::string& base, const std::string& otherServer) {
  Begin(base, otherServer);
  if (HasFatalFailure()) return;
  // Loaded, or nothing more in flight for a while.
  int idle = 0;
  RunUntil([&] {
    // A single active request sets the count back to 0, so giving up takes 31 idle frames in a
    // row.
    idle = HttpClient::Main().Active() == 0 ? idle + 1 : 0;
    return Vantor::Marketplace::IsLoad() || idle > 30;
  });
}

void MarketFixture::Begin(const std::string& base, const std::string& otherServer) {
  // Reset first: assigning from make_unique alone would build the new engine while the old one
  // still lives.
  h.reset();
  h = std::make_unique<Harness>();
  Paths::SetPersistentDataPath(data.path());
  RegisterAllTypes();
  Vantor::BuildConfiguration* config = Vantor::BuildConfigLoader::LoadConfiguration();
  ASSERT_NE(config, nullptr);
  // Every maker's server of the run, so that no request reaches whatever listens on the default.
  for (const char* key :
       {"MarketplaceServer", "AdvertisementServer", "ParentsDataServer", "SubscriptionServer"})
    config->Put(key, base);
  if (!otherServer.empty()) config->Put("AdvertisementServer", otherServer);
  GameObject::Create("Marketplace")->AddComponent<Vantor::Marketplace>();
  h->Step();
}

void MarketFixture::WriteCatalogue(const std::string& xml) {
  // The temporary stream closes at the end of the statement, so the next request finds the whole
  // text.
  std::ofstream(CatalogueFile(), std::ios::binary | std::ios::trunc) << xml;
}

std::map<std::string, std::string> MarketFixture::Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    auto text = Files::ReadText(entry.path());
    files[entry.path().filename().string()] = text ? *text : "(unreadable)";
  }
  return files;
}

}  // namespace fh::test
