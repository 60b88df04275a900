// The shipped main scene's landscape: the main screen's picture and the map's meet in one
// continuous landscape that the camera pans over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
};

int Jump(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(MenuLandscape, ThePicturesMeetWithoutAGapOrAChangeOfLandscape) {
  // The camera on the joint, as the pan passes it.
  const float joint = Find("Landscape/Main")->GetComponent<SpriteRenderer>()->bounds().min().x;
  EXPECT_NEAR(Find("Landscape/Map")->GetComponent<SpriteRenderer>()->bounds().max().x, joint, 0.1f);
  Camera& cam = *Camera::main();
  Vec3 p = cam.transform().position();
  cam.transform().setPosition({joint + 0.37f, p.y, p.z});  // off the pixel grid, as a pan is
  h.Step();
  TexturePtr frame = Renderer::Current().backend()->ReadPixels();
  ASSERT_TRUE(frame);
  const Vec3 s = cam.WorldToScreenPoint({joint, 0, 0});
  const int seam = int(std::lround(s.x));
  auto at = [&](int x, int y) { return frame->Pixels()[size_t(y * frame->Width() + x)]; };
  // Rows whose colour jumps between neighbouring columns: across the joint no more often than
  // a little way off it, where one picture goes on by itself.
  auto jumps = [&](int x) {
    int n = 0;
    for (int y = 0; y < frame->Height(); ++y) n += Jump(at(x - 1, y), at(x, y)) > 12;
    return n;
  };
  const int across = std::max({jumps(seam - 1), jumps(seam), jumps(seam + 1)});
  const int inside = std::max({jumps(seam - 40), jumps(seam + 40)});
  EXPECT_LE(across, inside + 4) << "at screen column " << seam;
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
