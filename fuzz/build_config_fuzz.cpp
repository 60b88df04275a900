// The build configuration: the input is the "BuildConfig" resource, optionally followed by a
// line "---" and the "UserConfig" resource. Both are read through the loader of a fresh engine,
// the configuration in use is looked up, and the typed settings, server addresses and build time
// are read from it. A template "Fuzz" exists for DontDestroyObjects to name.
#include <chrono>
#include <string>

#include "framework/config/build_config.h"
#include "framework/config/build_config_loader.h"
#include "framework/config/build_config_util.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const auto [collectionText, userText] = fh::fuzz::SplitAtSeparator(fh::fuzz::AsText(data, size));
  const auto& dir = fh::fuzz::FreshScratch();
  fh::fuzz::WriteFile(dir / "resources" / "BuildConfig.json", collectionText);
  if (!userText.empty()) fh::fuzz::WriteFile(dir / "resources" / "UserConfig.json", userText);
  fh::fuzz::WriteFile(dir / "resources" / "Fuzz.template.json", std::string_view(R"({"name": "Held"})"));

  fh::fuzz::HeadlessEngine run(dir / "data", dir / "resources");
  using Vantor::BuildConfigUtil;
  auto collection = Vantor::BuildConfigLoader::LoadCollection();
  Vantor::BuildConfiguration* config = Vantor::BuildConfigLoader::LoadConfiguration();
  if (config) {
    FH_FUZZ_CHECK(collection);
    const int index = collection->CurrentConfigIndex;
    FH_FUZZ_CHECK(index >= 0 && size_t(index) < collection->BuildConfigs.size());
    FH_FUZZ_CHECK(config == &collection->BuildConfigs[size_t(index)]);
    for (size_t i = 0; i < config->Other.size() && i < 16; ++i) {
      const std::string& key = config->Other[i].Key;
      FH_FUZZ_CHECK(BuildConfigUtil::Get(key, "?") == config->Get(key, "?"));
      // A value that does not parse reaches the caller as this exception, by design.
      try {
        BuildConfigUtil::GetInt(key, 0);
      } catch (const Vantor::SettingParseError&) {
      }
      try {
        BuildConfigUtil::GetBool(key, false);
      } catch (const Vantor::SettingParseError&) {
      }
    }
    (void)Vantor::ToString(config->Store);
    (void)Vantor::ToString(config->Platform);
  }
  for (auto server : {Vantor::Server::ParentsData, Vantor::Server::Subscription, Vantor::Server::Marketplace,
                      Vantor::Server::Advertisement}) {
    const std::string base = BuildConfigUtil::ServerBase(server);
    FH_FUZZ_CHECK(!base.ends_with('/'));
  }
  (void)BuildConfigUtil::DevelopmentBuild();

  if (auto user = Vantor::BuildConfigLoader::LoadUserSettings()) {
    // A build time that reads must be written back the same way.
    if (auto when = user->BuildDateTime()) {
      Vantor::UserSettings copy = *user;
      copy.SetBuildDateTime(*when + std::chrono::hours(1));
      FH_FUZZ_CHECK(copy._buildTime == user->_buildTime);
    }
  }
  run.Step(1);
  return 0;
}
