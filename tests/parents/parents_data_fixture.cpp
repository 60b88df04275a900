/*
 * Sets up a parents-data test and drives it by alternating waits on the shared HTTP client with
 * engine frames, so that answers from the loopback server reach the helper.
 */
#include "tests/parents/parents_data_fixture.h"

#include "framework/config/build_config_loader.h"
#include "framework/register_types.h"
#include "menu/register_types.h"
#include "parents/register_types.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/ui/register_types.h"

namespace fh::test {

ParentsDataFixture::ParentsDataFixture() {
  RegisterUiTypes();
  RegisterFrameworkTypes();
  RegisterMenuTypes();
  RegisterParentsTypes();
  PointAt(server.base());
}

ParentsDataFixture::~ParentsDataFixture() { HttpClient::Main().CloseIdleConnections(); }

void ParentsDataFixture::PointAt(const std::string& base) {
  Vantor::BuildConfiguration* config = Vantor::BuildConfigLoader::LoadConfiguration();
  ASSERT_NE(config, nullptr);
  config->Put("ParentsDataServer", base);
  config->Put("SubscriptionServer", base);
}

void ParentsDataFixture::RunUntil(const std::function<bool()>& done) {
  // The limit of 3000 frames turns a condition that is never met into a failure instead of a hang.
  for (int i = 0; i < 3000 && !done(); ++i) {
    HttpClient::Main().Wait(5);
    h.Step();
  }
  ASSERT_TRUE(done());
}

void ParentsDataFixture::Run(double seconds) {
  // Adding 0.5 rounds to the nearest frame; truncation alone could lose one when the division
  // lands just below a whole number.
  const int frames = static_cast<int>(seconds / h.dt() + 0.5);
  for (int i = 0; i < frames; ++i) {
    HttpClient::Main().Wait(1);
    h.Step();
  }
}

Vantor::ForParentsHelper& ParentsDataFixture::Start() {
  if (Vantor::ForParentsHelper* old = Vantor::ForParentsHelper::Instance()) {
    // Removed at once, so the new helper does not meet a living predecessor.
    DestroyImmediate(&old->gameObject());
  }
  GameObject* object = GameObject::Create("ForParentsHelper");
  auto* helper = object->AddComponent<Vantor::ForParentsHelper>();
  h.Step();
  RunUntil([&] { return helper->DownloadFinished; });
  return *helper;
}

}  // namespace fh::test
