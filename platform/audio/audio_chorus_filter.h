// AudioChorusFilter (the component): a chorus on the sound of the AudioSource on the same object.
//
//   {"type": "AudioChorusFilter", "delay": 26, "rate": 6, "depth": 0.03, "dryMix": 0.5, "wetMix": 0.5}
//
// Units and ranges as ChorusFilter (chorus_filter.h): delay in ms, rate in Hz. While the component
// is enabled its filter is on the source's sound; disabled, the sound passes dry. Setting a value
// from code (SetDelay, SetRate) is heard from the next mixed block. On an object without an
// AudioSource it does nothing (logged once at start).
#pragma once

#include <memory>

#include "platform/audio/chorus_filter.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;

class AudioChorusFilter : public Component {
  FH_COMPONENT(AudioChorusFilter, Component)
 public:
  float delay = 40.0f;
  float rate = 0.8f;
  float depth = 0.03f;
  float dryMix = 0.5f;
  float wetMix = 0.5f;

  void SetDelay(float ms);
  void SetRate(float hz);

  const ChorusFilter& filter() const { return *filter_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<ChorusFilter> filter_ = std::make_shared<ChorusFilter>();
  Ref<AudioSourceComponent> source_;
  bool attached_ = false;
};

}  // namespace fh
