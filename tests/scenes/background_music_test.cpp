// The background music across scene changes: one tune for the whole run, fading out in play
// scenes and back in in the menu scenes.
#include "scenes/background_music.h"

#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "platform/audio/audio_source_component.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

class BackgroundMusic : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterAllTypes();
    // Index 1 and 2 are the menu scenes; the menu brings its music along every time it opens.
    h.engine().scenes().SetBuildList({"First", "Menu", "Loader", "Play"});
    for (const char* name : {"Menu", "Play"}) {
      h.engine().scenes().Register(name, [name] {
        if (std::string(name) != "Menu") return;
        GameObject* music = GameObject::Create("Music");
        auto* source = music->AddComponent<AudioSourceComponent>();
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        source->SetClip(Resources::Load<AudioClip>("Sounds/menu_music"));
        music->AddComponent<MenuMusicFader>();
      });
    }
  }
  static std::vector<MenuMusicFader*> Tunes() { return FindObjectsOfType<MenuMusicFader>(); }
  static AudioSourceComponent& Source() { return *Tunes().front()->GetComponent<AudioSourceComponent>(); }
  void Open(const char* scene) {
    h.engine().scenes().LoadScene(scene);
    h.Step(2);
  }
};

TEST_F(BackgroundMusic, OneTunePlaysOnFadingOutInPlayScenesAndBackInTheMenu) {
  Open("Menu");
  ASSERT_EQ(Tunes().size(), 1u);
  AudioSourceComponent* first = &Source();
  EXPECT_TRUE(first->IsPlaying());

  Open("Play");
  ASSERT_EQ(Tunes().size(), 1u);
  EXPECT_EQ(&Source(), first);  // it survived the change
  h.StepSeconds(3);
  EXPECT_NEAR(first->Volume(), 0.7f, 0.03f);  // 0.1 a second
  EXPECT_TRUE(first->IsPlaying());
  h.StepSeconds(7);
  EXPECT_EQ(first->Volume(), 0);
  EXPECT_FALSE(first->IsPlaying());

  // The menu again: its own copy removes itself, the first tune fades back in and plays on.
  Open("Menu");
  ASSERT_EQ(Tunes().size(), 1u);
  EXPECT_EQ(&Source(), first);
  h.StepSeconds(1.5);
  EXPECT_TRUE(first->IsPlaying());  // above 0.1 again
  h.StepSeconds(9);
  EXPECT_EQ(first->Volume(), 1);
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

}  // namespace
}  // namespace fh::test
