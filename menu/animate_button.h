// AnimateButton: a Button that squashes when touched. A touch that starts on it (while `_animate`)
// plays a new sequence on the object's local scale: to the scale remembered when the component
// was enabled minus (0.1, 0.1, 0) in 0.3 s, then back in 0.2 s (an earlier squash is not stopped).
// Cancel() stops the latest squash where it is and puts the remembered scale back.
#pragma once

#include "menu/button.h"
#include "platform/anim/tween.h"
#include "platform/core/math.h"

namespace Vantor {

class AnimateButton : public Button {
  FH_COMPONENT(AnimateButton, Button)
 public:
  static constexpr float kSquashTime = 0.3f;
  static constexpr float kReleaseTime = 0.2f;

  bool _animate = true;
  fh::Vec3 _scale{1, 1, 1};
  fh::Sequence _sequence;

  AnimateButton();
  void OnEnable() override;
  void Cancel();
};

}  // namespace Vantor
