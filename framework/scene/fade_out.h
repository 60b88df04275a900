// FadeOut: the full-screen fade overlay that lives across scene changes.
//
// The first one to start becomes the live instance: it detaches to the root, survives scene loads
// and listens to SceneManagerControl::OnFadeEvent; copies in later scenes destroy themselves when
// they start. A fade tweens the image's colour to the same red, green and blue with alpha 1
// (fading to opaque) or 0 (back to clear) over 0.5 s.
//
// CoverThen(then): fades to opaque and runs `then` once the overlay covers the screen (at once when
// it already does); SceneManager uses it so that every change through the loader is covered, not
// only the ones whose button asked for a fade. While one is pending a second is refused (false),
// so a double tap does not load twice.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace Vantor {

class FadeOut : public fh::Component {
  FH_COMPONENT(FadeOut, fh::Component)
 public:
  /// Starts the live overlay's fade to opaque (true) or clear (false); nothing without one.
  static void FadeIn(bool fadego);
  /// The live overlay, if any.
  static FadeOut* Instance();

  /// Seconds a fade takes.
  static constexpr float kFadeSeconds = 0.5f;

  /// Fades to opaque, then runs `then`; false (nothing runs) while another is pending.
  bool CoverThen(std::function<void()> then);
  /// The overlay covers the screen (its alpha is 1).
  bool Covers() const;

  /// Destroys the overlay's object.
  void End();

  void Start() override;
  void OnDestroy() override;

 private:
  void Fade(bool fadego);
  fh::Routine Cover(std::function<void()> then);
  int handler_ = 0;
  bool covering_ = false;
};

}  // namespace Vantor
