// ScreenRatioPositionFixer: moves an object up or down by the screen's shape, every frame.
//
// With r = screen height / width and L = `lower`: k = 0.5 x (r - L) / (1.5 - L) for L < r < 1.5,
// k = -0.5 x (1.5 - L) / (r - L) for r > 1.77, k = 0.5 for r between them, else 0 (landscape
// screens). The world y becomes `baseoffset` + k x `Coeff`; x and z stay.
#pragma once

#include "platform/core/component.h"

namespace fh {

class ScreenRatioPositionFixer : public Component {
  FH_COMPONENT(ScreenRatioPositionFixer, Component)
 public:
  float Coeff = 1;
  float baseoffset = 0.12f;
  float lower = 1.3f;

  void Update() override;
  /// k for a screen of height over width `r`.
  static float Factor(float r, float lower);
};

}  // namespace fh
