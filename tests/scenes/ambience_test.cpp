// The small scene scripts: scrolling textures, fades by distance, placement fix-ups, the tilt, and
// the one-operation switches, each in a scene of its own few objects.
#include <gtest/gtest.h>

#include <cmath>

#include "app/register_all_types.h"
#include "platform/anim/animator_component.h"
#include "platform/core/gyroscope.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/ambient_motion.h"
#include "scenes/character_animation_holder.h"
#include "scenes/placement_fixers.h"
#include "scenes/scene_switches.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

// The scene texts name their components by type string, so the types are registered before a test
// loads one. The gyroscope is static state that outlives a test, so it is reset on both sides of
// each one.
class Ambience : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterAllTypes();
    Gyroscope::Reset();
  }
  // The tilt test turns sensor support on; without this reset the next test would start with it.
  void TearDown() override { Gyroscope::Reset(); }
};

// The offsets are read from the shared material, so a component that scrolled a private copy would
// leave them at zero and fail here.
TEST_F(Ambience, TexturesScrollByTheirRatePerSecondAndShareTheirMaterial) {
  LoadSceneText(R"({"objects": [
    {"name": "Water", "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": "Materials/caustics"},
                                     {"type": "watermotioner", "Motion": [0.2, -0.1]}]},
    {"name": "Dust", "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "material": "Materials/god_rays"},
                                    {"type": "GodRayDust", "_textureName": "_DustTex", "_speed": 0.3, "_speedX": 0.1}]}]})");
  // Two seconds at 0.2 and -0.1 a second give 0.4 and -0.2. The 0.01 tolerance leaves room for one
  // frame more or less: at 0.3 a second a sixtieth is 0.005.
  h.StepSeconds(2);
  const Vec2 water =
      Find("Water")->GetComponent<MeshRenderer>()->sharedMaterial->GetTextureOffset("_MainTex");
  EXPECT_NEAR(water.x, 0.4f, 0.01f);
  EXPECT_NEAR(water.y, -0.2f, 0.01f);
  // The offset belongs to the texture that _textureName gives, not to _MainTex. _speedX drives x
  // (0.1 * 2 = 0.2) and _speed drives y (0.3 * 2 = 0.6).
  const Vec2 dust = Find("Dust")->GetComponent<MeshRenderer>()->sharedMaterial->GetTextureOffset("_DustTex");
  EXPECT_NEAR(dust.x, 0.2f, 0.01f);
  EXPECT_NEAR(dust.y, 0.6f, 0.01f);
}

// Full alpha close by, then 1 - |x| / 20, held at 0 from 20 on: -15 gives 1 - 0.75 = 0.25.
TEST_F(Ambience, ASpriteFadesWithItsDistanceFromTheCameraNotByTheMidpointOfItsBounds) {
  LoadSceneText(R"({"objects": [{"name": "Cam"},
    {"name": "Ghost", "components": [{"type": "SpriteRenderer"}, {"type": "alphachange", "Cam": "Cam"}]}]})");
  struct Case {
    float x;
    float alpha;
  } cases[] = {{0.5f, 1}, {-1, 1}, {10, 0.5f}, {-15, 0.25f}, {20, 0}, {40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The height of 3 must not count: at x = 10 the straight distance would be about 10.44 and the
    // alpha about 0.48 instead of 0.5.
    Find("Ghost")->transform().setPosition({c.x, 3, 0});
    h.Step();
    EXPECT_NEAR(Find("Ghost")->GetComponent<SpriteRenderer>()->color.a, c.alpha, 1e-5f);
  }
}

TEST_F(Ambience, RotationFixUpsWinOverAnimationsAndTheTiltFollowsAGyroscopeOnlyWhenThereIsOne) {
  LoadSceneText(R"({"objects": [
    {"name": "Upright", "rotation": [0, 0, 40], "components": [{"type": "RotationReseter"}]},
    {"name": "Sign", "components": [{"type": "laterotator", "Angles": [0, 0, 15]}]},
    {"name": "Hills", "components": [{"type": "Gyrotator", "k": 0.1, "Minimum": 0.04}]}]})");
  // Stands in for an animation that has turned the sign; the component must put its own 15 degrees
  // back.
  Find("Sign")->transform().setEulerAngles({0, 0, 90});
  h.Step(2);
  EXPECT_NEAR(Find("Upright")->transform().eulerAngles().z, 0, 1e-3f);
  EXPECT_NEAR(Find("Sign")->transform().eulerAngles().z, 15, 1e-3f);
  h.StepSeconds(1);
  EXPECT_NEAR(Find("Hills")->transform().eulerAngles().x, 0, 1e-4f);  // a desktop: no sensor

  // Set before the second scene loads, so that its component finds a sensor from its first frame.
  Gyroscope::SetSupported(true);
  Gyroscope::SetRotationRate({0.5f, 0.02f, 0});  // x beyond k, y inside the dead zone
  LoadSceneText(
      R"({"objects": [{"name": "Tilted", "components": [{"type": "Gyrotator", "k": 0.1, "Minimum": 0.04}]}]})");
  h.StepSeconds(3);
  // The x rate of 0.5 ends at the limit k = 0.1; the y rate of 0.02 is under Minimum = 0.04 and
  // turns nothing.
  const Vec3 e = Find("Tilted")->transform().eulerAngles();
  EXPECT_NEAR(e.x, 0.1f, 1e-3f);
  // Euler angles may come back as just under 360, so the angle is wrapped to -180..180 first:
  // 359.9995 becomes -0.0005.
  EXPECT_NEAR(std::fmod(e.y + 180, 360) - 180, 0, 1e-3f);
  // The test only declares the sensor supported; switching it on is left to the component.
  EXPECT_TRUE(Gyroscope::enabled());
}

TEST_F(Ambience, LeavesFallOnlyWhileTheCameraIsOverThemAndTheFixerLeavesWithoutACamera) {
  LoadSceneText(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Leaves", "components": [{"type": "ParticleSystem", "emissionRate": 12},
                                      {"type": "leavesFixer", "leftBound": -5, "rightBound": 5, "TargetCamera": "Main Camera"}]},
    {"name": "Lonely", "components": [{"type": "ParticleSystem", "emissionRate": 12}, {"type": "leavesFixer"}]}]})");
  h.Step(2);
  auto& leaves = *Find("Leaves")->GetComponent<ParticleSystem>();
  EXPECT_EQ(leaves.emissionRate, 12);
  Find("Main Camera")->transform().setPosition({8, 0, -10});
  h.Step();
  EXPECT_EQ(leaves.emissionRate, 0);
  // The bound itself counts as inside, and the rate of 12 returns after having been set to 0, so
  // the component has to remember it.
  Find("Main Camera")->transform().setPosition({-5, 0, -10});
  h.Step();
  EXPECT_EQ(leaves.emissionRate, 12);
  // Without a TargetCamera the component removes itself, even though the scene has a tagged main
  // camera, and the emission stays as it was.
  EXPECT_EQ(Find("Lonely")->GetComponent<CameraRangeEmission>(), nullptr);
  EXPECT_EQ(Find("Lonely")->GetComponent<ParticleSystem>()->emissionRate, 12);
}

TEST_F(Ambience, TheEggSwapsItsTapAndDragReactionsBetweenBirdAndLizard) {
  LoadSceneText(R"({"objects": [{"name": "Egg", "components": [
    {"type": "OnClickCharacterAnimation"}, {"type": "CharacterAnimationHolder"},
    {"type": "EggAnimationSwitcher", "BirdClick": {"Animation": "BirdTap"}, "BirdDrag": {"Animation": "BirdFly"},
     "LizardClick": {"Animation": "LizardTap"}, "LizardDrag": {"Animation": "LizardRun"}}]}]})");
  h.Step();
  auto& egg = *Find("Egg")->GetComponent<EggAnimationSwitcher>();
  auto* click = Find("Egg")->GetComponent<OnClickCharacterAnimation>();
  // The first holder on the object is the click component itself, written second: it ends with
  // the drag reaction, and the second holder is left alone.
  egg.Change();
  EXPECT_TRUE(egg.Lizard);
  EXPECT_EQ(click->CharacterAnimation.Animation, "LizardRun");
  // Changing back writes BirdTap and then BirdFly to the same component, so again the drag
  // reaction remains.
  egg.Change();
  EXPECT_FALSE(egg.Lizard);
  EXPECT_EQ(click->CharacterAnimation.Animation, "BirdFly");
}

TEST_F(Ambience, ABannerThatStartsAfterAnotherHasMovedPlaysItsDefaultAtOnce) {
  // The flag is static and shared by all banners, so it is cleared here and again at the end to
  // keep the tests independent of their order.
  BannerMotion::_wasStarted = false;
  LoadSceneText(R"({"objects": [{"name": "Banner", "components": [
    {"type": "Animator", "runtimeAnimatorController": "Animations/Snow/hare"}, {"type": "BannerMotion", "DefaultAnimation": {"Animation": "Hop"}}]}]})");
  h.Step(2);
  auto* a = Find("Banner")->GetComponent<AnimatorComponent>();
  // With the flag clear, a banner does not start its default animation by itself.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
  Find("Banner")->GetComponent<BannerMotion>()->Animate("Hop");
  EXPECT_TRUE(BannerMotion::_wasStarted);
  LoadSceneText(R"({"objects": [{"name": "Later", "components": [
    {"type": "Animator", "runtimeAnimatorController": "Animations/Snow/hare"}, {"type": "BannerMotion", "DefaultAnimation": {"Animation": "Hop"}}]}]})");
  // The flag survives the scene change, so the new banner reaches Hop without a call to Animate.
  h.Step(2);
  EXPECT_TRUE(Find("Later")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName("Hop"));
  BannerMotion::_wasStarted = false;
}

}  // namespace
}  // namespace fh::test
