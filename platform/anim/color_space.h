// Colour spaces: red-green-blue to hue-saturation-value and back, and interpolation in either.
//
// `Hsv` carries the hue in degrees [0, 360); `Hsb` is the same space with the hue as a fraction of a
// turn [0, 1), the form scene scripts use for "a random hue". Saturation, value and alpha are in
// [0, 1]. Conversions are exact for the primaries, the secondaries and greys (a grey has saturation
// 0 and hue 0), so they round-trip without drift. Input outside [0, 1] is clamped, never rejected.
//
// Interpolating in HSV turns the hue the short way round. Where a hue means nothing it is not
// interpolated: with one end black (value 0) the other end's hue and saturation are taken, and with
// one end grey (saturation 0) the other end's hue is taken. So fading red to grey stays red-tinted
// instead of sweeping through the rainbow. `t` is clamped to [0, 1].
#pragma once

#include "platform/core/math.h"  // Required for: fh::Color

namespace fh {

struct Hsv {
  float h = 0;  ///< Hue in degrees, [0, 360).
  float s = 0;
  float v = 0;
  float a = 1;
};

struct Hsb {
  float h = 0;  ///< Hue as a fraction of a turn, [0, 1).
  float s = 0;
  float b = 0;
  float a = 1;
};

Hsv ToHsv(const Color& c);
Color ToColor(const Hsv& c);
Hsb ToHsb(const Color& c);
Color ToColor(const Hsb& c);

/// Hue interpolation in degrees the short way round; the result is in [0, 360). Half a turn apart
/// goes the increasing way.
float LerpHue(float fromDegrees, float toDegrees, float t);

Hsv Lerp(const Hsv& a, const Hsv& b, float t);
Hsb Lerp(const Hsb& a, const Hsb& b, float t);
/// Interpolates two red-green-blue colours through HSV (see above), alpha linearly.
Color LerpHsv(const Color& a, const Color& b, float t);

}  // namespace fh
