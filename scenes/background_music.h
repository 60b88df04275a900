// fix: the background music that goes on across scene changes.
//
// The first music object survives every scene load; a copy that a scene brings along later (the
// menu scene opened again) removes itself at creation, so the tune never restarts. In the menu
// scenes (build index 1 and 2: the main menu and the loader) the music fades in by `time` volume
// per second, snaps to full above 0.98 and starts again once it is above 0.1 if it had stopped; in
// any other scene it fades out at the same rate and stops once below 0.1. With the default rate
// a fade takes up to 10 s. The AudioSource is the object's own and plays into the music group.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;

class MenuMusicFader : public Component {
  FH_COMPONENT_NAMED(MenuMusicFader, Component, "fix")
 public:
  bool _menu = true;                ///< the open scene is a menu scene
  float time = 0.1f;                ///< volume change per second
  Ref<AudioSourceComponent> music;  ///< run-time: the own source

  void Awake() override;
  void Update() override;
  void OnSceneLoaded(const SceneInfo& scene) override;
};

}  // namespace fh
