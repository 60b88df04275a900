// The small scene scripts where the shipped scenes use them: the wheel's faces that stay upright
// while it spins, the burrow's lantern that hangs from the top edge of any window, and the forest's
// egg whose chick and lizard take turns.
#include <gtest/gtest.h>

#include <cmath>

#include "app/register_all_types.h"
#include "folks/prize_chest_controller.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/character_animation_holder.h"
#include "scenes/scene_switches.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class PlacedScripts : public ShippedScene {
 protected:
  void OpenAt(const char* scene, int width, int height) {
    RegisterAllTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = width, .height = height}));
    LoadScene(std::string("Scenes/") + scene);
    h.StepSeconds(0.3);
  }
  static float Tilt(const char* path) {
    float z = std::fmod(At(path).transform().eulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z < -180) z += 360;
    return z;
  }
  static float Top() {
    Camera* cam = Camera::main();
    return cam->transform().position().y + cam->orthographicSize;
  }
};

TEST_F(PlacedScripts, TheWheelsScenePicturesStayUprightWhileItSpins) {
  for (const char* scene : {"Meadow", "Burrow"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    // The wheel comes up once the prize is won; it waits in the chest's reference until then.
    At("Chest").GetComponent<PrizeChestController>()->Carousele->SetActive(true);
    h.StepSeconds(1.5);  // grown into view, waiting
    Tap("Wheel/Axis");
    ASSERT_TRUE(In("Wheel", "Rotate"));
    for (double t : {0.4, 0.5, 0.6}) {  // in the middle of the spin, before it opens a scene
      h.StepSeconds(t);
      EXPECT_GT(std::abs(Tilt("Wheel/Axis")), 5.0f);
      for (const char* face : {"Wheel/Axis/F0", "Wheel/Axis/F2", "Wheel/Axis/F3", "Wheel/Axis/F5"})
        EXPECT_NEAR(Tilt(face), 0, 0.01f) << face;
    }
  }
}

// In a landscape window the top edge is just above the lantern's place; in a phone held upright it
// is far above, and the lantern rises halfway to it; turning the window moves it again.
TEST_F(PlacedScripts, TheBurrowsLanternHangsHalfwayToTheTopEdgeOfAnyWindow) {
  OpenAt("Burrow", 1280, 720);
  const float spot = At("LanternSpot").transform().position().y;
  EXPECT_NEAR(Top(), 4, 0.01f);
  EXPECT_NEAR(At("LanternHook").transform().position().y, (spot + Top()) / 2, 0.01f);
  EXPECT_NEAR(At("LanternHook").transform().position().x, Camera::main()->transform().position().x, 0.01f);

  Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 540, .height = 1170}));
  h.StepSeconds(0.2);
  ASSERT_GT(Top(), 10);
  EXPECT_NEAR(At("LanternHook").transform().position().y, (spot + Top()) / 2, 0.01f);
  // Its cord runs up out of the window, so it never floats.
  const Bounds cord = At("LanternHook/Lantern/Cord").GetComponent<SpriteRenderer>()->bounds();
  EXPECT_GT(cord.max().y, Top());
  EXPECT_LT(cord.min().y, At("LanternHook").transform().position().y);
  ExpectQuiet();
}

TEST_F(PlacedScripts, TheEggsChickAndLizardTakeTurns) {
  Open("Forest");
  auto scaleOf = [](const char* path) { return At(path).transform().localScale().y; };
  EXPECT_EQ(scaleOf("Nest/Egg/Chick"), 0);
  EXPECT_EQ(scaleOf("Nest/Egg/Lizard"), 0);

  const char* turns[] = {"BirdClick", "LizardClick", "BirdClick"};
  for (const char* state : turns) {
    SCOPED_TRACE(state);
    Tap("Nest/Egg", {0, 0.6f, 0});
    EXPECT_TRUE(In("Nest/Egg", state));
    EXPECT_TRUE(Sounding("Nest/Egg"));
    h.StepSeconds(0.7);
    const bool bird = std::string(state) == "BirdClick";
    EXPECT_GT(scaleOf(bird ? "Nest/Egg/Chick" : "Nest/Egg/Lizard"), 0.9f);
    EXPECT_EQ(scaleOf(bird ? "Nest/Egg/Lizard" : "Nest/Egg/Chick"), 0);
    h.StepSeconds(1.0);
    EXPECT_TRUE(In("Nest/Egg", "Rest"));
  }

  // After three taps the lizard is due: carried about, it peeks out; let go, the egg flies home.
  const Vec3 home = At("Nest/Egg").transform().position();
  Play("frame 0 drag 0 " + at(home + Vec3{0, 0.6f, 0}) + " " + at(home + Vec3{2.5f, 2, 0}) + " 20");
  h.Step(12);
  EXPECT_TRUE(In("Nest/Egg", "LizardDrag"));
  EXPECT_GT(scaleOf("Nest/Egg/Lizard"), 0.5f);
  EXPECT_GT(At("Nest/Egg").transform().position().x, home.x + 1);
  FinishScript();
  h.StepSeconds(1.5);
  EXPECT_NEAR(At("Nest/Egg").transform().position().x, home.x, 0.01f);
  EXPECT_NEAR(At("Nest/Egg").transform().position().y, home.y, 0.01f);
  EXPECT_TRUE(At("Nest/Egg").GetComponent<EggAnimationSwitcher>()->Lizard) << "a drag changes nothing";
  ExpectQuiet();
}

}  // namespace
}  // namespace fh::test
