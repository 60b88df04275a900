/*
 * Edits colours by a round trip through hue, saturation and brightness, with `thisColor` as both
 * input and output.
 */
#include "framework/util/color_helper.h"

#include "platform/anim/color_space.h"

namespace Vantor {

fh::Color ColorHelper::Slerp(const fh::Color& a, const fh::Color& b, float t) { return fh::LerpHsv(a, b, t); }

void ColorHelper::Hue(const fh::Color&, float hue, fh::Color& thisColor) {
  fh::Hsb hsb = fh::ToHsb(thisColor);
  // A grey has no saturation, so a new hue does not show on it.
  hsb.h = hue;
  thisColor = fh::ToColor(hsb);
}

void ColorHelper::Saturation(const fh::Color&, float saturation, fh::Color& thisColor) {
  fh::Hsb hsb = fh::ToHsb(thisColor);
  hsb.s = saturation;
  thisColor = fh::ToColor(hsb);
}

void ColorHelper::Brightness(const fh::Color&, float brightness, fh::Color& thisColor) {
  fh::Hsb hsb = fh::ToHsb(thisColor);
  // Brightness 0 gives black, from which a later call cannot recover the old hue.
  hsb.b = brightness;
  thisColor = fh::ToColor(hsb);
}

}  // namespace Vantor
