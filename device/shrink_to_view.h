// ShrinkToView: keeps a picture of a scene's main screen whole in a window narrower than the
// screen was laid out for (a portrait window on a scene whose painting caps the view's height), by
// shrinking it and its sideways distance from the screen's centre. It never grows it; its height
// on the screen stays, as the view's height does.
//
//   {"type": "ShrinkToView", "CentreX": 240, "Width": 341.3}
//
// Every frame: f = min(1, the main camera's view width / `Width`) (world units, ScreenView); the
// object's x becomes `CentreX` + (its x at start - `CentreX`) x f, and its local scale its scale
// at start x f in x and y. With no main camera nothing changes. Meant for pictures that
// nothing else moves (it owns the position and scale; it writes them when the factor changes).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

class ShrinkToView : public Component {
  FH_COMPONENT(ShrinkToView, Component)
 public:
  float CentreX = 0;
  float Width = 10.67f;

  void Start() override;
  void Update() override;

  /// The factor for a view `viewWidth` wide.
  static float Factor(float viewWidth, float width);

 private:
  Vec3 position_{};
  Vec3 scale_{1, 1, 1};
  float applied_ = -1;  // the factor last applied; the transform is written only when it changes
};

}  // namespace fh
