// FadeOut: the full-screen fade overlay that lives across scene changes.
//
// The first one to start becomes the live instance: it detaches to the root, survives scene loads
// and listens to SceneManagerControl::OnFadeEvent; copies in later scenes destroy themselves when
// they start. A fade tweens the image's colour to the same red, green and blue with alpha 1
// (fading to opaque) or 0 (back to clear) over 0.5 s.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Vantor {

class FadeOut : public fh::Component {
  FH_COMPONENT(FadeOut, fh::Component)
 public:
  /// Starts the live overlay's fade to opaque (true) or clear (false); nothing without one.
  static void FadeIn(bool fadego);
  /// The live overlay, if any.
  static FadeOut* Instance();

  /// Destroys the overlay's object.
  void End();

  void Start() override;
  void OnDestroy() override;

 private:
  void Fade(bool fadego);
  int handler_ = 0;
};

}  // namespace Vantor
