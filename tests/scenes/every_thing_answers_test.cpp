// A new family taps everything it can see: in the shipped scenes, each visible thing (painted ones
// too, such as the main screen's tree door or the kitchen's hearth) answers a touch with a sound
// and a motion; and each play scene has its bed of sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/idle_hint.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

struct TapCase {
  const char* scene;
  const char* thing;  ///< what is tapped (its touch area's centre)
  const char* sound;  ///< whose AudioSource sounds
  const char* mover;  ///< what moves: it or a part of it, or its sparks
  /// Where on it, from its touch area's centre, when the centre is under a panel.
  Vec3 offset{0};
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.scene << "/" << c.thing; }

const TapCase kCases[] = {
    {"MainMenu", "Greeter", "Greeter", "Greeter"},
    {"MainMenu", "MenuBird/Sprite", "MenuBird", "MenuBird/Sprite"},
    {"MainMenu", "Landscape/Main/TreeDoor", "Landscape/Main/TreeDoor", "Landscape/Main/TreeDoor"},
    {"MainMenu", "Landscape/Main/TreeWindow", "Landscape/Main/TreeWindow", "Landscape/Main/TreeWindow"},
    {"Meadow", "Folk", "Folk", "Folk"},
    {"Meadow", "Glade/TreeLeft", "Glade/TreeLeft", "Glade/TreeLeft"},
    {"Meadow", "Glade/TreeRight", "Glade/TreeRight", "Glade/TreeRight"},
    {"Meadow", "Glade/Sun", "Glade/Sun", "Glade/Sun"},
    {"Meadow", "Glade/CloudLeft", "Glade/CloudLeft", "Glade/CloudLeft", {-0.6f, -0.2f, 0}},
    {"Meadow", "Glade/GrassB", "Glade/GrassB", "Glade/GrassB"},
    {"Meadow", "PhotoButton", "PhotoButton", "PhotoButton"},
    {"Burrow", "Folk", "Folk", "Folk"},
    {"Burrow", "Room/Window", "Room/Window", "Room/Window"},
    {"Burrow", "Room/Shelves", "Room/Shelves", "Room/Shelves"},
    {"Reef", "Background/KelpLeft", "Background/KelpLeft", "Background/KelpLeft"},
    {"Reef", "Background/KelpRight", "Background/KelpRight", "Background/KelpRight"},
    {"Kitchen", "Background/Fire", "Background/Fire", "Background/Fire"},
    {"Kitchen", "Background/Window", "Background/Window", "Background/Window"},
};

class EveryThingAnswers : public ShippedScene, public ::testing::WithParamInterface<TapCase> {
 protected:
  // How much the mover and its parts are moved, turned, scaled or showing sparks now.
  static std::vector<float> Pose(GameObject& mover) {
    std::vector<float> pose;
    std::function<void(Transform&)> add = [&](Transform& t) {
      const Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
      pose.insert(pose.end(), {p.x, p.y, r.z, s.x, s.y, t.gameObject().activeSelf() ? 1.0f : 0.0f});
      if (auto* sparks = t.gameObject().GetComponent<ParticleSystem>())
        pose.push_back(float(sparks->particleCount()));
      for (Transform* child : t.children()) add(*child);
    };
    add(mover.transform());
    return pose;
  }
  // The largest change from the pose `start` over `frames` frames from now.
  float Motion(GameObject& mover, const std::vector<float>& start, int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      h.Step();
      const std::vector<float> now = Pose(mover);
      for (size_t k = 0; k < std::min(now.size(), start.size()); ++k) {
        // Angles wrap: 359 degrees is 1 away from 0.
        float d = std::abs(now[k] - start[k]);
        if (d > 180 && d < 360) d = 360 - d;
        most = std::max(most, d);
      }
    }
    return most;
  }
};

TEST_P(EveryThingAnswers, ATouchGetsASoundAndAMotion) {
  const TapCase& c = GetParam();
  Open(c.scene);
  GameObject& thing = At(c.thing);
  const BoxCollider* box = thing.GetComponent<BoxCollider>();
  ASSERT_TRUE(box) << c.thing << " has no touch area";
  ASSERT_FALSE(Sounding(c.sound)) << c.sound << " sounds before the touch";
  const float idle = Motion(At(c.mover), Pose(At(c.mover)), 30);

  const std::vector<float> before = Pose(At(c.mover));
  Play("frame 0 tap " + at(box->bounds().center + c.offset));
  FinishScript();
  EXPECT_TRUE(Sounding(c.sound)) << "no sound from " << c.sound;
  const float moved = Motion(At(c.mover), before, 30);
  EXPECT_GT(moved, idle * 1.5f + 0.01f) << c.mover << " does not move more than it does by itself";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, EveryThingAnswers, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = std::string(info.param.scene) + "_" + info.param.thing;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
});

// A child who cannot read the prompt is shown what to touch: a hand by the microphone button after
// a few idle seconds, gone at the next touch; none for the chest while it is out of sight.
class IdleHints : public ShippedScene {};

TEST_F(IdleHints, AHandPointsAtThePromptsTargetAfterAFewIdleSeconds) {
  Open("Dressup");
  auto* hint = At("MicHint").GetComponent<IdleHint>();
  ASSERT_TRUE(hint);
  h.StepSeconds(2);
  EXPECT_FALSE(hint->showing());
  h.StepSeconds(3);
  ASSERT_TRUE(hint->showing());
  EXPECT_TRUE(At("MicHint").GetComponent<SpriteRenderer>()->enabled());
  const Vec3 first = At("MicHint").transform().position();
  float reach = 0;
  for (int i = 0; i < 60; ++i) {
    h.Step();
    reach = std::max(reach, glm::distance(At("MicHint").transform().position(), first));
  }
  EXPECT_GT(reach, 0.1f) << "the hand taps towards the button";
  Tap("Character");
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(At("MicHint").GetComponent<SpriteRenderer>()->enabled());

  Open("Meadow");
  h.StepSeconds(6);
  EXPECT_FALSE(At("ChestHint").GetComponent<IdleHint>()->showing()) << "the chest is out of sight";
}

// Between taps a play scene is never silent: its ambience loops from the start.
class SceneAmbience : public ShippedScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneAmbience, PlaysFromTheStartAndLoops) {
  Open(GetParam());
  auto* bed = At("Ambience").GetComponent<AudioSourceComponent>();
  ASSERT_TRUE(bed);
  EXPECT_TRUE(bed->IsPlaying());
  EXPECT_TRUE(bed->Loop());
  h.StepSeconds(9);  // longer than the loop
  EXPECT_TRUE(bed->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, SceneAmbience,
                         ::testing::Values("Meadow", "Burrow", "Forest", "Kitchen", "Reef", "Snowfield",
                                           "Dressup"));

}  // namespace
}  // namespace fh::test
