/*
 * Converts colours between red-green-blue and two hue-based forms and blends them there, with no
 * state kept between calls. Hsv does the work: the Hsb functions scale the hue by 360, call the
 * Hsv ones and scale back, and LerpHsv converts both ends, blends and converts the result.
 */
#include "platform/anim/color_space.h"

#include <algorithm>
#include <cmath>  // Required for: std::fmod, std::floor

namespace fh {
namespace {

// std::fmod keeps the sign of its input, so -30 stays -30 and becomes 330. A tiny negative angle
// plus 360 can round to 360 itself, which the last line turns into 0 to keep the range half open.
float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  return w >= 360.0f ? 0.0f : w;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Hsv ToHsv(const Color& in) {
  const float r = Clamp01(in.r), g = Clamp01(in.g), b = Clamp01(in.b);
  const float max = std::max({r, g, b}), min = std::min({r, g, b});
  const float d = max - min;
  Hsv out{0, 0, max, Clamp01(in.a)};
  if (max <= 0 || d <= 0) return out;  // black or grey: no hue, no saturation
  out.s = d / max;
  float h;
  // On a tie red wins, then green. Magenta (1, 0, 1) takes the red branch: (0 - 1) / 1 = -1, so
  // -60 degrees, which wraps to 300.
  if (max == r)
    h = (g - b) / d;
  else if (max == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  out.h = Wrap360(h * 60.0f);
  return out;
}

Color ToColor(const Hsv& in) {
  const float s = Clamp01(in.s), v = Clamp01(in.v), a = Clamp01(in.a);
  if (s <= 0) return {v, v, v, a};
  const float h = Wrap360(in.h) / 60.0f;  // [0, 6)
  const int sector = std::min(int(std::floor(h)), 5);
  // Hue 90 at full saturation and value gives sector 1 with f = 0.5, so q = 0.5 and the colour is
  // (0.5, 1, 0).
  const float f = h - float(sector);
  // The three levels of a hue hexagon's sector: exact at the sector corners (f = 0).
  const float p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return {v, u, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, u, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {u, p, v, a};
    default:
      return {v, p, q, a};
  }
}

Hsb ToHsb(const Color& c) {
  const Hsv h = ToHsv(c);
  return {h.h / 360.0f, h.s, h.v, h.a};
}

Color ToColor(const Hsb& c) { return ToColor(Hsv{c.h * 360.0f, c.s, c.b, c.a}); }

float LerpHue(float from, float to, float t) {
  // From 350 to 10 the difference -340 wraps to 20, so halfway is 360, returned as 0.
  float d = Wrap360(to - from);
  if (d > 180.0f) d -= 360.0f;
  return Wrap360(from + d * Clamp01(t));
}

Hsv Lerp(const Hsv& a, const Hsv& b, float t) {
  t = Clamp01(t);
  Hsv out;
  if (a.v <= 0) {
    out.h = b.h, out.s = b.s;
  } else if (b.v <= 0) {
    out.h = a.h, out.s = a.s;
  } else {
    if (a.s <= 0)
      out.h = b.h;
    else if (b.s <= 0)
      out.h = a.h;
    else
      out.h = LerpHue(a.h, b.h, t);
    out.s = Mix(a.s, b.s, t);
  }
  out.v = Mix(a.v, b.v, t);
  out.a = Mix(a.a, b.a, t);
  return out;
}

Hsb Lerp(const Hsb& a, const Hsb& b, float t) {
  const Hsv m = Lerp(Hsv{a.h * 360.0f, a.s, a.b, a.a}, Hsv{b.h * 360.0f, b.s, b.b, b.a}, t);
  return {m.h / 360.0f, m.s, m.v, m.a};
}

Color LerpHsv(const Color& a, const Color& b, float t) { return ToColor(Lerp(ToHsv(a), ToHsv(b), t)); }

}  // namespace fh
