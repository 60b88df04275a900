// The plain sound toys: objects whose own AudioSource a touch starts.
//
//   Voice3          a touch start on it toggles its sound: starts it when silent, stops it when playing.
//   ref_voice_play  a touch start on it plays its sound from the beginning.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AudioSourceComponent;

class Voice3 : public Component {
  FH_COMPONENT(Voice3, Component)
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<AudioSourceComponent> source_;
  GestureSubscriptions touches_{*this};
};

class PlaySoundOnTouch : public Component {
  FH_COMPONENT_NAMED(PlaySoundOnTouch, Component, "ref_voice_play")
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Ref<AudioSourceComponent> source_;
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
