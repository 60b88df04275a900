// Going round the scenes again and again keeps memory flat: what a scene loads is released when
// the scene is gone, so each scene holds as many textures on its third visit as on its second
// (the first may fill caches that last the run, such as the downloaded catalogue's pictures).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/scene_system.h"
#include "platform/render/texture.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

struct Held {
  size_t textures = 0;
  size_t pixelBytes = 0;
  bool operator==(const Held&) const = default;
};

// Runs the real app headless through `tour` `rounds` times, `dwell` frames in each scene (the
// splash and the loader lead on by themselves), and takes what each visit holds as it leaves.
std::vector<std::map<std::string, Held>> Tour(const std::vector<std::string>& tour, int rounds, int dwell) {
  TempDir data;
  app::Options o;
  o.headless = true;
  o.frames = 60LL * 60 * 10;
  o.width = 320;
  o.height = 240;
  o.noMicrophone = true;
  o.dataDir = data.path().string();
  std::vector<std::map<std::string, Held>> held(static_cast<size_t>(rounds));
  size_t next = 0;
  int frames = 0;
  std::string current;
  const int code = app::Run(o, [&](Engine& engine) {
    engine.scenes().AddSceneLoaded([&](const SceneInfo& info) {
      current = info.name;
      frames = 0;
    });
    engine.AddSystem(Phase::EndOfFrame, [&] {
      if (current == "Splash" || current == "Loader" || ++frames < dwell) return;
      if (next > 0 && next <= tour.size() * size_t(rounds))
        held[(next - 1) / tour.size()][current] = {Texture::LiveCount(), Texture::LivePixelBytes()};
      if (next == tour.size() * size_t(rounds)) return Application::Quit();
      engine.scenes().LoadScene(tour[next++ % tour.size()]);
      frames = -1000000;  // until the next scene has loaded
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(next, tour.size() * size_t(rounds)) << "the tour did not finish in time";
  return held;
}

TEST(SceneVisits, EverySceneHoldsTheSameOnItsThirdVisitAsOnItsSecond) {
  const std::vector<std::string> tour = {"MainMenu", "Meadow", "Forest",    "Burrow",     "Dressup",
                                         "Kitchen",  "Reef",   "Snowfield", "ForParents", "Marketplace"};
  const auto held = Tour(tour, 3, 90);
  for (const std::string& scene : tour) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(held[1].contains(scene) && held[2].contains(scene));
    EXPECT_EQ(held[2].at(scene).textures, held[1].at(scene).textures);
    EXPECT_EQ(held[2].at(scene).pixelBytes, held[1].at(scene).pixelBytes);
  }
}

}  // namespace
}  // namespace fh::test
