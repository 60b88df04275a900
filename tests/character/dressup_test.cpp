// The shipped dress-up room: hats dragged onto the head, the hair colours, and the voice effects.
#include <gtest/gtest.h>

#include <cmath>

#include "character/character.h"
#include "character/character_voice_effect.h"
#include "character/hair_color_controller.h"
#include "character/hat_changer.h"
#include "platform/audio/audio_source_component.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/toolkit_sprite.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class Dressup : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    Open("Dressup");
  }
  static std::string Shows(const char* path) {
    return At(path).GetComponent<ToolkitSprite>()->CurrentSpriteName();
  }
  static std::string Worn() { return Shows("Character/Body/Head/Hat"); }
  static Vec3 Head() { return At("Character/Body/Head/Hat").transform().position(); }
  static HatChanger& Hat(const char* name) { return *At(name).GetComponent<HatChanger>(); }
  // Puts a finger on the hat, holds it still at `world` until the hat is there, and lifts it.
  void DropAt(const char* hat, Vec3 world) {
    Play("frame 0 down 0 " + at(hat) + "\nframe 1 move 0 " + at(world) + "\nframe 90 up 0");
    FinishScript();
  }
};

TEST_F(Dressup, AHatDroppedOnTheHeadIsWornAndTheOldOneFliesHomeToTheShelf) {
  const Vec3 shelf = At("Hat1").transform().position();
  EXPECT_EQ(Worn(), "hat_flower");
  DropAt("Hat1", Head());
  EXPECT_EQ(Worn(), "hat_cap");
  EXPECT_EQ(Shows("Mirror/Reflection/Hat"), "hat_cap");
  EXPECT_EQ(Shows("Hat1"), "hat_flower");
  EXPECT_TRUE(In("Character", "Happy"));
  EXPECT_FALSE(Hat("Hat1").AtHome);
  ASSERT_TRUE(h.StepUntil([&] { return Hat("Hat1").AtHome; }, 300));
  EXPECT_LT(glm::distance(At("Hat1").transform().position(), shelf), 0.006f);
  EXPECT_EQ(At("Hat1").transform().localScale(), HatChanger::kShelfScale);

  // The jester hat's bell rings only while that hat is worn.
  auto* bell = At("Character/Body/Head/Bell").GetComponent<AudioSourceComponent>();
  EXPECT_FALSE(bell->PlayOnAwake());
  DropAt("Hat4", Head());
  EXPECT_EQ(Worn(), "hat_bell");
  h.Step();
  EXPECT_TRUE(bell->PlayOnAwake());
  // The happy jump switches the bell on, so it rings; after the jump it is off again.
  h.StepSeconds(0.15);
  EXPECT_TRUE(At("Character/Body/Head/Bell").activeSelf());
  EXPECT_TRUE(Sounding("Character/Body/Head/Bell"));
  h.StepSeconds(1.0);
  EXPECT_FALSE(At("Character/Body/Head/Bell").activeSelf());
  // Another hat's jump switches it on too, but it stays silent.
  DropAt("Hat2", Head());
  h.StepSeconds(0.15);
  EXPECT_TRUE(In("Character", "Happy"));
  EXPECT_FALSE(Sounding("Character/Body/Head/Bell"));
  ExpectQuiet();
}

// The parrot nods with the loudness of its hello (its picture turns instead of a mouth opening),
// and its voice's volume follows the chime under it.
TEST_F(Dressup, TheParrotNodsWhileItSaysHello) {
  At("PhotoButton").SetActive(false);  // at 4:3 it covers the parrot (a layout fault of its own)
  Hold("Parrot", 5, {0, 0.5f, 0});
  float most = 0, loudest = 0;
  auto* hello = At("Parrot").GetComponent<AudioSourceComponent>();
  ASSERT_TRUE(h.StepUntil([&] { return hello->IsPlaying(); }, 10));
  for (int i = 0; i < 40 && hello->IsPlaying(); ++i) {
    h.Step();
    const float z = At("Parrot").transform().localEulerAngles().z;
    most = std::min(most, z > 180 ? z - 360 : z);
    loudest = std::max(loudest, hello->Volume());
  }
  EXPECT_LT(most, -5.0f);
  EXPECT_GT(loudest, 0.5f);
  EXPECT_TRUE(Sounding("ParrotTalk"));
  ASSERT_TRUE(h.StepUntil([&] { return !hello->IsPlaying(); }, 600));
  h.StepSeconds(0.2);
  EXPECT_FALSE(Sounding("ParrotTalk"));
  ExpectQuiet();
}

TEST_F(Dressup, OnlyADropWithinTwoUnitsOfTheHeadSwaps) {
  struct Case {
    float distance;
    bool swaps;
  } cases[] = {{1.99f, true}, {2.01f, false}};
  // The character holds still, so the head stays where the distance was measured from.
  At("Character").GetComponent<AnimatorComponent>()->setEnabled(false);
  const Vec3 shelf = At("Hat2").transform().position();
  for (const Case& c : cases) {
    const std::string before = Worn(), item = Shows("Hat2");
    const Vec3 drop = Head() + Vec3(0, -c.distance, 0);
    DropAt("Hat2", drop);
    EXPECT_EQ(Worn() != before, c.swaps) << c.distance;
    if (!c.swaps) {
      // It flies home from where it was dropped.
      EXPECT_EQ(Shows("Hat2"), item);
      const Vec2 now(At("Hat2").transform().position());
      EXPECT_LT(glm::distance(now, Vec2(drop)), glm::distance(now, Vec2(shelf)));
    }
    ASSERT_TRUE(h.StepUntil([&] { return Hat("Hat2").AtHome; }, 400));
  }
}

// A window turned upright moves the wardrobe and the hats resting in it: a hat dropped later flies
// back to where it rests now, not to where it rested when the room opened.
TEST_F(Dressup, AHatFliesHomeToWhereTheRoomPutItLast) {
  Transform& hat = At("Hat3").transform();
  const Vec3 moved = hat.position() + Vec3(0.5f, 1.0f, 0);
  hat.setPosition(moved);
  h.Step();
  DropAt("Hat3", Head() + Vec3(0, -3.5f, 0));
  ASSERT_TRUE(h.StepUntil([&] { return Hat("Hat3").AtHome; }, 400));
  EXPECT_LT(glm::distance(hat.position(), moved), 0.006f);
}

TEST_F(Dressup, AHatDroppedWhileTheCharacterSpeaksIsSwappedWithoutTheReaction) {
  Character::Instance()->Speaking = true;
  DropAt("Hat3", Head());
  EXPECT_EQ(Worn(), "hat_crown");
  EXPECT_FALSE(In("Character", "Happy"));
}

TEST_F(Dressup, TheHairBlendsTowardAColourUntilItsRoundedHueAndSaturationArrive) {
  auto& hair = *At("HairColor").GetComponent<HairColorController>();
  const MaterialPtr material = hair.hairMaterial;
  EXPECT_EQ(material->GetVector(Material::kHueShift), HairColorController::kNeutral);

  hair.ChangeHairColor(3);  // (190, 1, 1, 0)
  h.Step();
  const float first = material->GetVector(Material::kHueShift).x;
  EXPECT_LT(first, 360.0f);
  EXPECT_GT(first, 350.0f);  // one frame closes 1/60 of the gap
  ASSERT_TRUE(h.StepUntil([&] { return !hair.started; }, 3000));
  EXPECT_EQ(std::nearbyint(material->GetVector(Material::kHueShift).x), 190.0f);
  // Nothing is written after the end.
  material->SetVector(Material::kHueShift, {1, 2, 3, 4});
  h.Step();
  EXPECT_EQ(material->GetVector(Material::kHueShift), Vec4(1, 2, 3, 4));

  // A colour whose rounded hue and saturation are already there ends after one frame; an index
  // outside the palette is ignored.
  material->SetVector(Material::kHueShift, {190.3f, 1.2f, 5, 5});
  hair.ChangeHairColor(3);
  h.Step();
  EXPECT_FALSE(hair.started);
  hair.ChangeHairColor(6);
  hair.ChangeHairColor(-1);
  EXPECT_FALSE(hair.started);
}

TEST_F(Dressup, TheLipsAndStarsFollowTheVoiceAndAQuietVoiceKeepsTheMouthAlmostShut) {
  auto* voice = At("Voice").GetComponent<AudioSourceComponent>();
  auto& fx = *At("Effects").GetComponent<CharacterVoiceEffect>();
  auto* stars = At("Character/Body/Sparkles").GetComponent<ParticleSystem>();
  struct Case {
    float amplitude;
    float mouth;
    bool stars;
  } cases[] = {{0.001f, 0.1f, false}, {0.5f, 1.0f, true}};
  for (const Case& c : cases) {
    // As in the voice toy: the character talks (its rest and closing states shut the mouth).
    At("Character").GetComponent<AnimatorComponent>()->Play("Talk");
    voice->SetClip(AudioClip::FromSamples("v", Sine(400, 48000, 48000, 1, c.amplitude), 1, 48000));
    voice->Play();
    h.StepSeconds(0.3);
    EXPECT_NEAR(At("Character/Body/Mouth").transform().localScale().y, c.mouth, 0.01f) << c.amplitude;
    EXPECT_EQ(stars->emissionRate > 0, c.stars) << c.amplitude;
    // The voice's pitch lifts a little with its loudness, within its bounds (a small lift, so
    // that the character's voice stays at its own pitch).
    EXPECT_GE(voice->Pitch(), 1.0f) << c.amplitude;
    EXPECT_LE(voice->Pitch(), 1.04f) << c.amplitude;
    EXPECT_EQ(voice->Pitch() > 1.01f, c.stars) << c.amplitude;
    EXPECT_TRUE(Sounding("Effects"));
    voice->Stop();
    h.Step();
  }

  // Without a gate the effect loop keeps its own volume and the voice its pitch.
  fx._gateSens = 0;
  auto* own = At("Effects").GetComponent<AudioSourceComponent>();
  own->SetVolume(0.5f);
  voice->Play();
  h.StepSeconds(0.2);
  EXPECT_EQ(own->Volume(), 0.5f);
  EXPECT_EQ(voice->Pitch(), fx._pitch);

  // The end: the closing sound plays once, at its own volume.
  voice->Stop();
  fx.post();
  EXPECT_EQ(own->Clip()->Name(), "voice_done");
  EXPECT_TRUE(fx._post);
  EXPECT_FLOAT_EQ(own->Volume(), fx._postLoud);
  ASSERT_TRUE(h.StepUntil([&] { return !fx._post; }, 120));
}

}  // namespace
}  // namespace fh::test
