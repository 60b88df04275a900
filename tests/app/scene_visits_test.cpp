// Going round the scenes again and again keeps memory flat: what a scene loads or has copied for
// drawing is released once the scene is gone, so a long session holds what a short one does.
#include <gtest/gtest.h>
#include <malloc.h>  // Required for: mallinfo2

#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/scene_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/texture.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

struct Stop {
  std::string scene;
  int frames;  // played there before going on
};

struct Held {
  size_t textures = 0;
  size_t pixelBytes = 0;
  size_t decodedBytes = 0;
  double heapMb = 0;                 // the heap in use (0 where the allocator does not say, as under ASan)
  std::vector<bool> watchedDecoded;  // whether each watched picture holds decoded pixels
};

// Runs the real app headless from the main menu through `stops` (the splash and the loader lead on
// by themselves) and takes what is held as each stop ends, with the state of the `watched`
// pictures (sprite paths).
std::vector<Held> Tour(const std::vector<Stop>& stops, const std::vector<std::string>& watched = {}) {
  TempDir data;
  app::Options o;
  o.headless = true;
  o.frames = 60LL * 60 * 10;
  o.width = 320;
  o.height = 240;
  o.noMicrophone = true;
  o.dataDir = data.path().string();
  std::vector<Held> held;
  size_t next = 0;
  int frames = 0;
  std::string current;
  const int code = app::Run(o, [&](Engine& engine) {
    engine.scenes().AddSceneLoaded([&](const SceneInfo& info) {
      current = info.name;
      frames = 0;
    });
    engine.AddSystem(Phase::EndOfFrame, [&] {
      if (current == "Splash" || current == "Loader") return;
      if (next > 0 && ++frames < stops[next - 1].frames) return;
      if (next > 0) {
        const struct mallinfo2 heap = mallinfo2();
        held.push_back({Texture::LiveCount(), Texture::LivePixelBytes(), Texture::DecodedPixelBytes(),
                        double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0)});
        for (const std::string& path : watched) {
          const SpritePtr sprite = LoadSprite(path);
          held.back().watchedDecoded.push_back(sprite && sprite->texture->Decoded());
        }
      }
      if (next == stops.size()) return Application::Quit();
      engine.scenes().LoadScene(stops[next++].scene);
      frames = -1000000;  // until the next scene has loaded
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(held.size(), stops.size()) << "the tour did not finish in time";
  return held;
}

const std::vector<std::string> kScenes = {"MainMenu", "Meadow",    "Forest", "Burrow",     "Dressup",
                                          "Kitchen",  "Snowfield", "Reef",   "ForParents", "Marketplace"};

// The first visit may fill caches that last the run (the downloaded catalogue's pictures); after
// that a visit adds nothing.
TEST(SceneVisits, EverySceneHoldsTheSameTexturesOnItsThirdVisitAsOnItsSecond) {
  std::vector<Stop> stops;
  for (int round = 0; round < 3; ++round)
    for (const std::string& scene : kScenes) stops.push_back({scene, 90});
  const std::vector<Held> held = Tour(stops);
  ASSERT_EQ(held.size(), stops.size());
  for (size_t i = 0; i < kScenes.size(); ++i) {
    SCOPED_TRACE(kScenes[i]);
    const Held& second = held[kScenes.size() + i];
    const Held& third = held[2 * kScenes.size() + i];
    EXPECT_EQ(third.textures, second.textures);
    EXPECT_EQ(third.pixelBytes, second.pixelBytes);
  }
}

// Every play scene once, then a few frames of the menu: the decoded pixels of the scenes left (and
// their drawing copies) are given back a few frames into the next scene, so the menu holds the
// pictures it held on its first visit, less what the run keeps, and the heap is near what it was
// then. What the tour may add for the run (sounds, glyphs, parsed scenes) stays under 15 MB.
TEST(SceneVisits, AFewFramesIntoASceneThePicturesOfTheScenesLeftAreGone) {
  std::vector<Stop> stops = {{"MainMenu", 120}};
  for (size_t i = 1; i < kScenes.size(); ++i) stops.push_back({kScenes[i], 120});
  stops.push_back({"MainMenu", 10});
  const std::vector<Held> held = Tour(stops);
  ASSERT_EQ(held.size(), stops.size());
  constexpr double kMb = 1024.0 * 1024.0;
  // The catalogue's pictures, made from its cache on the first visit, stay for the run (about
  // 6 MB here, given back while no scene draws them); every scene's decoded pictures kept would be
  // some 45 MB more.
  EXPECT_LT(double(held.back().decodedBytes), double(held.front().decodedBytes) + 8.0 * kMb);
  if (held.front().heapMb == 0) GTEST_SKIP() << "the allocator does not say what it holds";
  EXPECT_LT(held.back().heapMb, held.front().heapMb + 15.0);
}

// The parents' area and the catalogue show the main menu's far background, which the menu decodes
// as it loads for a painting beyond the screen's edge (a drag of the map may show it). It holds
// decoded pixels in the menu alone: the parents' area and the catalogue draw a copy of it kept at
// the drawn size, and the play scenes do not show it (it used to be kept from the menu's first
// load until the parents' area happened to draw it).
TEST(SceneVisits, TheFarBackgroundHoldsPixelsOnlyWhereItIsNeeded) {
  const std::vector<Stop> stops = {{"MainMenu", 60},    {"Meadow", 60},   {"ForParents", 60},
                                   {"Marketplace", 60}, {"MainMenu", 60}, {"Meadow", 60}};
  const std::vector<Held> held = Tour(stops, {"Sprites/menu_background_far"});
  ASSERT_EQ(held.size(), stops.size());
  std::vector<bool> decoded;
  for (const Held& h : held) decoded.push_back(h.watchedDecoded.at(0));
  EXPECT_EQ(decoded, (std::vector<bool>{true, false, false, false, true, false}));
}

}  // namespace
}  // namespace fh::test
