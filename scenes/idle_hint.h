// IdleHint: a pointing hand that shows a child who cannot read yet what to touch, when a scene's
// prompt ("Tap the chest!", "Hold and speak!") is text.
//
//   {"type": "IdleHint", "Target": "Chest", "Delay": 4, "Offset": [0.6, -0.7]}
//
// On the hand's object (its sprite is hidden until needed). After `Delay` seconds of game time
// without a touch while `Target` is active, the hand appears `Offset` (world units) from the
// target (its position, or for a screen widget the widget's centre, at the hand's depth) and
// taps towards it, a short nudge every 0.8 s. A touch anywhere hides it and starts the wait
// again; so does the target going away (inactive, or shrunk to nothing, as a chest out of sight).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class IdleHint : public Component {
  FH_COMPONENT(IdleHint, Component)
 public:
  Ref<GameObject> Target;
  float Delay = 4;
  Vec2 Offset{0.6f, -0.7f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// Whether the hand shows now.
  bool showing() const { return showing_; }

 private:
  void Show(bool on);
  GestureSubscriptions touches_{*this};
  float idle_ = 0;
  bool showing_ = false;
};

}  // namespace fh
