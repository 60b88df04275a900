// ColorHelper: colour operations in hue-saturation-brightness space (fh::Hsb, hue as a fraction of
// a turn in [0, 1)).
//
// `Slerp` interpolates two colours through that space (the hue the short way round; see
// platform/anim/color_space.h). `Hue`, `Saturation` and `Brightness` replace one component of
// `thisColor` (converted to the space and back, alpha kept); values outside [0, 1] are clamped by
// the conversion. Their first argument is not used.
#pragma once

#include "platform/core/math.h"  // Required for: fh::Color

namespace Vantor {

class ColorHelper {
 public:
  static fh::Color Slerp(const fh::Color& a, const fh::Color& b, float t);
  static void Hue(const fh::Color& c, float hue, fh::Color& thisColor);
  static void Saturation(const fh::Color& c, float saturation, fh::Color& thisColor);
  static void Brightness(const fh::Color& c, float brightness, fh::Color& thisColor);
};

}  // namespace Vantor
