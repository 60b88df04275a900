#include "tests/tools/support/maker_server_fixture.h"

#include <stdexcept>

namespace fh::test {

std::filesystem::path MakerServerFixture::BuiltContent() { return FH_TEST_SERVER_CONTENT; }

MakerServerFixture::MakerServerFixture(const std::function<void(maker::MakerServerDef&)>& adjust) {
  std::filesystem::copy(BuiltContent(), content(), std::filesystem::copy_options::recursive);
  maker::MakerServerDef def{.content = content(), .database = dir_ / "subscriptions.db"};
  if (adjust) adjust(def);
  server_ = std::make_unique<maker::MakerServer>(std::move(def));
  std::string error;
  if (!server_->Start(error)) throw std::runtime_error("MakerServerFixture: " + error);
  thread_ = std::thread([this] { server_->Run(); });
  // Stop() is a no-op until the loop runs; a fixture that stopped sooner would join forever.
  while (!server_->running()) std::this_thread::yield();
}

MakerServerFixture::~MakerServerFixture() {
  server_->Stop();
  thread_.join();
}

}  // namespace fh::test
