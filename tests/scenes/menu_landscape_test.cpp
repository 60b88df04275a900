// The shipped main scene's landscape: the main screen's picture and the map's meet in one
// continuous landscape that the camera pans over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "app/register_all_types.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

class MenuLandscape : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterAllTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    LoadScene("Scenes/MainMenu");
    h.Step();
  }
  static int Jump(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }

  // The frame with the camera on world x `joint` (off the pixel grid, as a pan is), and the
  // joint's screen column.
  TexturePtr ShotAt(float joint, int& seam) {
    Camera& cam = *Camera::main();
    Vec3 p = cam.transform().position();
    cam.transform().setPosition({joint + 0.37f, p.y, p.z});
    h.Step();
    seam = int(std::lround(cam.WorldToScreenPoint({joint, 0, 0}).x));
    return Renderer::Current().backend()->ReadPixels();
  }
  static Color32 At(const Texture& frame, int x, int y) {
    return frame.Pixels()[size_t(y * frame.Width() + x)];
  }
  // Rows whose colour jumps between neighbouring columns across the joint of two pictures at
  // world x `joint`, less those a little way off it, where one picture goes on by itself.
  int ExtraJumpsAt(float joint) {
    int seam = 0;
    TexturePtr frame = ShotAt(joint, seam);
    if (!frame) return 1000;
    auto jumps = [&](int x) {
      int n = 0;
      for (int y = 0; y < frame->Height(); ++y) n += Jump(At(*frame, x - 1, y), At(*frame, x, y)) > 12;
      return n;
    };
    const int across = std::max({jumps(seam - 1), jumps(seam), jumps(seam + 1)});
    const int inside = std::max({jumps(seam - 40), jumps(seam + 40)});
    return across - inside;
  }
  // Rows where a line one pixel wide runs along the joint: a column unlike both its neighbours,
  // which are alike.
  int SeamRowsAt(float joint) {
    int seam = 0;
    TexturePtr frame = ShotAt(joint, seam);
    if (!frame) return 1000;
    int rows = 0;
    for (int y = 0; y < frame->Height(); ++y) {
      bool line = false;
      for (int x = seam - 1; x <= seam + 1; ++x) {
        const Color32 l = At(*frame, x - 1, y), c = At(*frame, x, y), r = At(*frame, x + 1, y);
        line = line || (Jump(l, c) > 12 && Jump(c, r) > 12 && Jump(l, r) <= 12);
      }
      rows += line;
    }
    return rows;
  }
  static Bounds Picture(const char* name) { return Find(name)->GetComponent<SpriteRenderer>()->bounds(); }
};

TEST_F(MenuLandscape, ThePicturesMeetWithoutAGapOrAChangeOfLandscape) {
  // The camera on the joint, as the pan passes it.
  const float joint = Picture("Landscape/Main").min().x;
  EXPECT_NEAR(Picture("Landscape/Map").max().x, joint, 0.1f);
  EXPECT_LE(ExtraJumpsAt(joint), 4) << "between the map and the main screen";
}

// A wide window shows the pictures past both ends of the landscape: the map's when the map is
// pulled past its end, the main screen's beside the main screen. Each reaches under its
// neighbour, so that no line of the clear colour shows between them.
TEST_F(MenuLandscape, ThePicturesPastTheEndsMeetTheLandscapeWithoutASeam) {
  for (Camera* cam : Camera::allCameras()) cam->backgroundColor = Color{1, 0, 1, 1};
  const float mapEnd = Picture("Landscape/Map").min().x, mainEnd = Picture("Landscape/Main").max().x;
  EXPECT_GT(Picture("Landscape/MapEdge").max().x, mapEnd);
  EXPECT_LT(Picture("Landscape/MainEdge").min().x, mainEnd);
  EXPECT_LE(SeamRowsAt(mapEnd), 4) << "at the map's end";
  EXPECT_LE(SeamRowsAt(mainEnd), 4) << "at the main screen's end";
}

// Each pin on the map shows where it leads (its scene's face, as on the wheel), so a child who
// cannot read can choose: no two pins look the same.
TEST_F(MenuLandscape, EveryPinShowsItsOwnScene) {
  const char* pins[] = {"PondPin",    "CottagePin", "WardrobePin", "ForestPin",
                        "KitchenPin", "ReefPin",    "SnowfieldPin"};
  std::set<std::string> seen;
  for (const char* pin : pins) {
    const SpriteRenderer* r = Find(pin)->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite) << pin;
    EXPECT_TRUE(seen.insert(r->sprite->name).second) << pin << " looks like another pin: " << r->sprite->name;
  }
}

// Leaves drift over the map only while the view is there; the main screen's sparkle fades as the
// view leaves it; the scroll bar's ends turn like cogs with the scroll.
TEST_F(MenuLandscape, TheMapsLeavesTheSparkleAndTheCogsFollowTheView) {
  Camera& cam = *Camera::main();
  auto* leaves = Find("MapLeaves")->GetComponent<ParticleSystem>();
  auto alpha = [&] { return Find("MainSparkle")->GetComponent<SpriteRenderer>()->color.a; };
  h.Step();
  EXPECT_EQ(leaves->emissionRate, 0);
  EXPECT_GT(alpha(), 0.6f);
  const Vec3 p = cam.transform().position();
  cam.transform().setPosition({-170, p.y, p.z});
  h.Step();
  EXPECT_EQ(leaves->emissionRate, 3);
  EXPECT_EQ(alpha(), 0);

  // On the map the scroll bar shows; scrolled halfway, its left cog turns by half its picture's
  // width in degrees, the right one as much the other way.
  GameObject& bar = Find("Main Camera")->transform().Find("Canvas/Scrollbar")->gameObject();
  bar.SetActive(true);
  h.Step();
  bar.GetComponent<Scrollbar>()->SetValue(0.5f);
  auto turn = [&](const char* cog) {
    const float z = bar.transform().Find(cog)->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  };
  const float width =
      bar.transform().Find("CogL")->gameObject().GetComponent<Image>()->activeSprite()->rect.width;
  const float half = std::fmod(0.5f * width, 360.0f);
  EXPECT_NEAR(turn("CogL"), half > 180 ? half - 360 : half, 0.5f);
  EXPECT_NEAR(turn("CogR"), -turn("CogL"), 0.5f);
  EXPECT_NE(turn("CogL"), 0);
}

}  // namespace
}  // namespace fh::test
