// MarketFixture: app starts of the cross-promotion catalogue against the stand-in maker server on
// loopback. Each Start() is a new engine (a new run of the app) over the same data folder, so what
// one start stores in the market folder is what the next one finds, as on a device.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "promo/marketplace.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_sockets.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/support/maker_server_fixture.h"

namespace fh::test {

/// The parental gate as scenes hold it: the window with its labels.
inline constexpr const char* kGateScene =
    R"({"objects": [{"name": "Gate", "components": [{"type": "MathUnlocker",
    "Actor": "Gate/Window", "StartText": "Gate/Window/Start", "PuzzleText": "Gate/Window/Puzzle",
    "AnswerText": "Gate/Window/Answer"}],
  "children": [{"name": "Window", "active": false, "children": [
    {"name": "Start", "components": [{"type": "Text"}]},
    {"name": "Puzzle", "components": [{"type": "Text"}]},
    {"name": "Answer", "components": [{"type": "Text"}]}]}]}]})";

class MarketFixture : public ::testing::Test {
 protected:
  /// An address where nothing listens (a port this test holds closed): every request fails at
  /// once, as with no network.
  std::string Offline() const { return closedPort.url(); }
  ClosedPort closedPort;

  /// Ends the run and closes the client's idle connections, so the server stops without waiting.
  ~MarketFixture() override;

  /// A new run of the app with the maker's servers at `base`; returns once the catalogue's load has ended
  /// (loaded, or every request answered).
  /// `otherServer`, when given, is the advertisement server's base (another of the maker's hosts).
  void Start(const std::string& base, const std::string& otherServer = "");
  void StartOnline() { Start(server.base()); }
  /// The same run of the app up to its first frame, without waiting for the load.
  void Begin(const std::string& base, const std::string& otherServer = "");
  /// Steps frames while letting requests progress, until `done` or many frames.
  bool RunUntil(const std::function<bool()>& done, int frames = 3000);

  /// The served catalogue file, for edits.
  std::filesystem::path CatalogueFile() const { return server.content() / "market" / "fernhollow.xml"; }
  void WriteCatalogue(const std::string& xml);
  std::filesystem::path Market() const { return data.path() / "market"; }
  /// Every file of `folder` by name with its text ("(unreadable)" when it cannot be read), to
  /// compare the market folder before and after.
  static std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);
  /// Picture bodies the server sent (200) and pictures it found unchanged (304).
  int PicturesSent() { return server.server().AnswerCount("/pictures/", 200); }
  int PicturesUnchanged() { return server.server().AnswerCount("/pictures/", 304); }

  MakerServerFixture server;
  TempDir data;
  std::unique_ptr<Harness> h;
};

}  // namespace fh::test
