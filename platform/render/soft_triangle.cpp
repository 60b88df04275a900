// The triangle fill of soft_triangle.h, step for step SDL's own arithmetic.

#include "platform/render/detail/soft_triangle.h"

#include <algorithm>
#include <cstdlib>

namespace fh::detail {
namespace {

// Twice the signed area of a, b and c. With y growing downwards it is positive when they run
// clockwise, so its sign tells on which side of the edge a-b the point c lies.
int Cross(const TrianglePoint& a, const TrianglePoint& b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Clockwise with y downwards, a top edge runs rightwards and a left edge upwards; the other
// winding reverses both. A pixel centre exactly on such an edge counts as inside, one on any other
// edge does not, so two triangles sharing an edge do not both draw it.
bool TopLeft(const TrianglePoint& a, const TrianglePoint& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// SDL_IntersectRect's arithmetic: an empty result keeps a width or height of zero or less.
struct Rect {
  int x, y, w, h;
};
Rect Intersect(Rect a, Rect b) {
  // An empty input gives size zero, while rectangles that miss each other can come out below with
  // a negative size; hence the caller's test for <= 0.
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {a.x, a.y, 0, 0};
  const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
  const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // Division truncates towards zero, which is one too high for an inexact negative quotient: -7 /
  // 2 gives -3, the floor is -4.
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first and last x (relative to the row start) with w + x * step + bias >= 0; an empty
// range has first > last.
void Limit(int64_t w, int64_t step, int bias, int64_t& first, int64_t& last) {
  const int64_t v = w + bias;
  if (step == 0) {
    // The edge runs along the row, which is wholly in or out. Later calls cannot widen the range,
    // so it stays empty.
    if (v < 0) first = 1, last = 0;
  } else if (step > 0) {
    // With v = -5 and step = 2 the floor is -3 and `first` becomes 3: x = 3 gives 1, while x = 2
    // still gives -1.
    first = std::max(first, -FloorDiv(v, step));  // ceil(-v / step)
  } else {
    last = std::min(last, FloorDiv(v, -step));
  }
}

// A texel coordinate along a row: floor(n / area), stepped by whole and remainder parts.
struct Stepper {
  int64_t q, r, dq, dr, area;
  Stepper(int64_t n, int64_t step, int64_t a) : area(a) {
    q = FloorDiv(n, a), r = n - q * a;
    dq = FloorDiv(step, a), dr = step - dq * a;
  }
  // Both remainders lie in [0, area), so one carry is enough, for negative steps too: with area 7,
  // step -3 is dq = -1, dr = 4, and n = 10 (q = 1, r = 3) moves on to q = 1, r = 0, which is 7 /
  // 7.
  void Next() {
    q += dq, r += dr;
    if (r >= area) r -= area, ++q;
  }
};

// Without `dstAlpha` the destination's top byte is read as 255 and written as 0.
template <TriangleBlend kBlend>
inline uint32_t Shade(Color32 s, uint32_t d, Color32 m, bool dstAlpha) {
  uint32_t sr = s.r * uint32_t(m.r) / 255, sg = s.g * uint32_t(m.g) / 255, sb = s.b * uint32_t(m.b) / 255;
  const uint32_t sa = s.a * uint32_t(m.a) / 255;
  uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = dstAlpha ? d >> 24 : 255;
  if constexpr (kBlend == TriangleBlend::Blend || kBlend == TriangleBlend::Add) {
    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
  }
  if constexpr (kBlend == TriangleBlend::None) {
    dr = sr, dg = sg, db = sb, da = sa;
  } else if constexpr (kBlend == TriangleBlend::Blend) {
    const uint32_t ia = 255 - sa;
    // No sum passes 255, as sr is at most sa and the destination's share at most 255 - sa: sr =
    // 100 and sa = 128 over dr = 50 give 100 + 127 * 50 / 255 = 124.
    dr = sr + ia * dr / 255, dg = sg + ia * dg / 255, db = sb + ia * db / 255, da = sa + ia * da / 255;
  } else if constexpr (kBlend == TriangleBlend::Add) {
    dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
  } else {
    dr = sr * dr / 255, dg = sg * dg / 255, db = sb * db / 255;
  }
  return (dstAlpha ? da << 24 : 0) | dr << 16 | dg << 8 | db;
}

// Cuts each row to the span inside all three edges, so the pixel loops need no inside test. The
// weights are kept without their bias, which only Limit applies, because the texel position needs
// the true values.
template <TriangleBlend kBlend>
void Fill(const TriangleSource& src, const TriangleTarget& dst, Rect box, const int64_t wRow[3],
          const int64_t wx[3], const int64_t wy[3], const int bias[3], int64_t area, const int64_t sBase[2],
          const int64_t sw0[2], const int64_t sw1[2], Color32 m) {
  int64_t w0r = wRow[0], w1r = wRow[1], w2r = wRow[2];
  for (int y = 0; y < box.h; ++y, w0r += wy[0], w1r += wy[1], w2r += wy[2]) {
    int64_t first = 0, last = box.w - 1;
    Limit(w0r, wx[0], bias[0], first, last);
    Limit(w1r, wx[1], bias[1], first, last);
    Limit(w2r, wx[2], bias[2], first, last);
    if (first > last) continue;
    const int64_t w0 = w0r + first * wx[0], w1 = w1r + first * wx[1];
    // The three weights add up to `area`, so the third can be left out: the texel is s2 + (w0 *
    // (s0 - s2) + w1 * (s1 - s2)) / area. No weight is negative within the span, which keeps the
    // texel between the source corners.
    Stepper u(w0 * sw0[0] + w1 * sw1[0] + sBase[0], wx[0] * sw0[0] + wx[1] * sw1[0], area);
    Stepper v(w0 * sw0[1] + w1 * sw1[1] + sBase[1], wx[0] * sw0[1] + wx[1] * sw1[1], area);
    uint32_t* out = dst.pixels + ptrdiff_t(box.y + y) * dst.stride + box.x;
    // The row kernel blends the top byte as alpha, so targets without alpha take the Shade loop
    // instead.
    if (kBlend == TriangleBlend::Blend && dst.alpha) {
      // The blend is the modulated one of soft_blit, rows of texels at a time.
      constexpr int kChunk = 256;
      Color32 texels[kChunk];
      for (int64_t x = first; x <= last;) {
        // A span of 600 pixels goes out as 256, 256 and 88; the steppers run on from one chunk to
        // the next.
        const int n = int(std::min<int64_t>(kChunk, last + 1 - x));
        for (int i = 0; i < n; ++i, u.Next(), v.Next())
          texels[i] = src.pixels[ptrdiff_t(v.q) * src.width + u.q];
        BlendModulatedRow(texels, out + x, n, m, dst.kernel);
        x += n;
      }
      continue;
    }
    for (int64_t x = first; x <= last; ++x, u.Next(), v.Next()) {
      const Color32 s = src.pixels[ptrdiff_t(v.q) * src.width + u.q];
      out[x] = Shade<kBlend>(s, out[x], m, dst.alpha);
    }
  }
}

}  // namespace

void BlitTriangle(const TriangleSource& src, const TrianglePoint sIn[3], const TriangleTarget& dst,
                  const TrianglePoint d[3], Color32 color, TriangleBlend blend) {
  int area = Cross(d[0], d[1], d[2].x, d[2].y);
  // Also keeps Stepper from dividing by zero.
  if (area == 0) return;
  const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  // Destination corners count half pixels: corners from 4 to 10 cover pixels 2 to 4.
  Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};

  // The largest texel coordinate is one past the last texel: SDL pulls it back by one.
  TrianglePoint s[3] = {sIn[0], sIn[1], sIn[2]};
  {
    const int sx0 = std::min({s[0].x, s[1].x, s[2].x}), sx1 = std::max({s[0].x, s[1].x, s[2].x});
    const int sy0 = std::min({s[0].y, s[1].y, s[2].y}), sy1 = std::max({s[0].y, s[1].y, s[2].y});
    for (TrianglePoint& p : s) {
      if (sx1 > sx0 && p.x == sx1) --p.x;
      if (sy1 > sy0 && p.y == sy1) --p.y;
    }
  }
  box = Intersect(box, {0, 0, dst.width, dst.height});
  box = Intersect(box, {dst.clipX, dst.clipY, dst.clipW, dst.clipH});
  if (box.w <= 0 || box.h <= 0) return;

  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Weight i belongs to the edge opposite corner i, and `sign` makes it positive inside for either
  // winding. The shift is there because one pixel is two units of the corner coordinates.
  const int64_t wx[3] = {int64_t(sign) * ((d[1].y - d[2].y) << 1), int64_t(sign) * ((d[2].y - d[0].y) << 1),
                         int64_t(sign) * ((d[0].y - d[1].y) << 1)};
  const int64_t wy[3] = {int64_t(sign) * ((d[2].x - d[1].x) << 1), int64_t(sign) * ((d[0].x - d[2].x) << 1),
                         int64_t(sign) * ((d[1].x - d[0].x) << 1)};
  // The centre of the first pixel left after clipping, so the box must be final here.
  const int px = (box.x << 1) + 1, py = (box.y << 1) + 1;
  const int64_t wRow[3] = {int64_t(sign) * Cross(d[1], d[2], px, py),
                           int64_t(sign) * Cross(d[2], d[0], px, py),
                           int64_t(sign) * Cross(d[0], d[1], px, py)};
  // Weights are whole numbers, so a bias of -1 turns >= 0 into > 0.
  const int bias[3] = {TopLeft(d[1], d[2], clockwise) ? 0 : -1, TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                       TopLeft(d[0], d[1], clockwise) ? 0 : -1};
  const int64_t sBase[2] = {int64_t(s[2].x) * area, int64_t(s[2].y) * area};
  const int64_t sw0[2] = {s[0].x - s[2].x, s[0].y - s[2].y};
  const int64_t sw1[2] = {s[1].x - s[2].x, s[1].y - s[2].y};
  switch (blend) {
    case TriangleBlend::None:
      return Fill<TriangleBlend::None>(src, dst, box, wRow, wx, wy, bias, area, sBase, sw0, sw1, color);
    case TriangleBlend::Blend:
      return Fill<TriangleBlend::Blend>(src, dst, box, wRow, wx, wy, bias, area, sBase, sw0, sw1, color);
    case TriangleBlend::Add:
      return Fill<TriangleBlend::Add>(src, dst, box, wRow, wx, wy, bias, area, sBase, sw0, sw1, color);
    case TriangleBlend::Mod:
      return Fill<TriangleBlend::Mod>(src, dst, box, wRow, wx, wy, bias, area, sBase, sw0, sw1, color);
  }
}

}  // namespace fh::detail
