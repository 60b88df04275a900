// The chorus toggles: sound objects tapped on and off that colour their sound with a chorus of
// fixed settings. Each is a component type of its own, as the scene data names them:
//
//   type          starts/stops its sound   on at creation   cycle P (s)   delay (ms)   rate (Hz)
//   Flanger       yes                      no               2             26           6
//   Flanger_rec   no                       yes              2             26           6
//   Voice2        yes                      no               2             8            12
//   Voice2_rec    no                       yes              2             8            12
//   voice4        yes                      no               1.2           10           10
//   voice4_rec    no                       yes              1.2           10           10
//
// The object carries an AudioSource and an AudioChorusFilter. A touch start on it: when on, the
// toggles that own their sound stop it, and every toggle clears `isStarted`, `once` and `flange`;
// when off, `flange` is set, the sound starts (for those that own it) and `isStarted` is set.
// Each frame, with `flange` set and `once` clear, the first frame whose game time modulo P falls
// below 1 s gives the chorus its delay and rate and sets `once` (so a toggle switched on and off
// quickly may never apply them). voice4_rec is also a loudness reaction (loudness_reaction.h).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AudioChorusFilter;
class AudioSourceComponent;

class ChorusToggle : public Component {
 public:
  struct Settings {
    bool ownsSound;
    bool startedAtCreation;
    float period;  ///< s
    float delay;   ///< ms
    float rate;    ///< Hz
  };

  bool once = false;
  bool flange = false;
  bool isStarted = false;

  void Awake() override;
  void Update() override;

  /// What a touch start on the object does.
  void Toggle();

 protected:
  explicit ChorusToggle(const Settings& settings)
      : settings_(settings), isStartedInit_(settings.startedAtCreation) {
    isStarted = isStartedInit_;
  }
  AudioSourceComponent* source() const { return source_.get(); }

 private:
  Settings settings_;
  bool isStartedInit_;
  Ref<AudioSourceComponent> source_;
  Ref<AudioChorusFilter> chorus_;
  GestureSubscriptions touches_{*this};
};

#define FH_CHORUS_TOGGLE(Name, DataName, owns, started, period, delay, rate) \
  class Name : public ChorusToggle {                                         \
    FH_COMPONENT_NAMED(Name, Component, DataName)                            \
   public:                                                                   \
    Name() : ChorusToggle({owns, started, period, delay, rate}) {}           \
  };

FH_CHORUS_TOGGLE(Flanger, "Flanger", true, false, 2.0f, 26.0f, 6.0f)
FH_CHORUS_TOGGLE(RecordingFlanger, "Flanger_rec", false, true, 2.0f, 26.0f, 6.0f)
FH_CHORUS_TOGGLE(Voice2, "Voice2", true, false, 2.0f, 8.0f, 12.0f)
FH_CHORUS_TOGGLE(RecordingVoice2, "Voice2_rec", false, true, 2.0f, 8.0f, 12.0f)
FH_CHORUS_TOGGLE(Voice4, "voice4", true, false, 1.2f, 10.0f, 10.0f)

#undef FH_CHORUS_TOGGLE

}  // namespace fh
