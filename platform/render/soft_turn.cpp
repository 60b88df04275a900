// The turn of soft_turn.h, in SDL's own arithmetic (its rotozoom sizing and RGBA transform).

#include "platform/render/detail/soft_turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fh::detail {
namespace {

// With y growing downwards, a positive angle turns the point clockwise about `centre`.
void Rotate(double sx, double sy, double s, double c, Vec2 centre, double& dx, double& dy) {
  sx -= centre.x, sy -= centre.y;
  dx = c * sx - s * sy + centre.x;
  dy = s * sx + c * sy + centre.y;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [first, last] to the x with lo <= s0 + x * step < hi.
void Within(int64_t s0, int64_t step, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (step == 0) {
    if (s0 < lo || s0 >= hi) first = 1, last = 0;
  } else if (step > 0) {
    first = std::max(first, CeilDiv(lo - s0, step));
    last = std::min(last, FloorDiv(hi - 1 - s0, step));
  } else {
    // With s0 = 10, step = -3 and the range [0, 8), `first` is ceil(3 / 3) = 1 and `last` is
    // floor(10 / 3) = 3: x from 1 to 3 gives 7, 4 and 1.
    first = std::max(first, CeilDiv(s0 - hi + 1, -step));
    last = std::min(last, FloorDiv(s0 - lo, -step));
  }
}

}  // namespace

TurnedBox TurnedBounds(int width, int height, double degrees, Vec2 centre) {
  const double rad = degrees * (M_PI / 180.0), s = std::sin(rad), c = std::cos(rad);
  double x[4], y[4];
  // The corners are taken at pixel centres, and floor and ceil widen them to whole pixels again:
  // unturned, a width of 10 spans 0.5 to 9.5 and so gives 0 to 10.
  Rotate(0.5, 0.5, s, c, centre, x[0], y[0]);
  Rotate(width - 0.5, 0.5, s, c, centre, x[1], y[1]);
  Rotate(0.5, height - 0.5, s, c, centre, x[2], y[2]);
  Rotate(width - 0.5, height - 0.5, s, c, centre, x[3], y[3]);
  const int minX = int(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
  const int maxX = int(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
  const int minY = int(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
  const int maxY = int(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
  // The sampling walks back from the screen into the picture: the opposite turn.
  return {minX, minY, maxX - minX, maxY - minY, c, -s};
}

void TurnPicture(const Color32* src, int width, int height, int stride, const TurnedBox& box, Vec2 centre,
                 bool flipX, bool flipY, std::vector<Color32>& out) {
  // Pixels outside a row's range keep this clear colour. A picture one texel wide or high has only
  // empty ranges and stays clear throughout.
  out.assign(size_t(box.width) * size_t(box.height), Color32{0, 0, 0, 0});
  const int isin = int(box.sine * 65536.0), icos = int(box.cosine * 65536.0);
  const int cx = int(double(centre.x) * 65536.0), cy = int(double(centre.y) * 65536.0);
  constexpr int kHalf = 1 << 15;
  // SDL samples where the texel and its right and lower neighbours are all inside: a range of
  // 16.16 coordinates (one further along when mirrored), found for each row at once.
  const int64_t xLo = flipX ? 1 << 16 : 0, xHi = int64_t(flipX ? width : width - 1) << 16;
  const int64_t yLo = flipY ? 1 << 16 : 0, yHi = int64_t(flipY ? height : height - 1) << 16;
  const int sw = width - 1, sh = height - 1;
  for (int y = 0; y < box.height; ++y) {
    const double sx = box.x + 0 + 0.5 - double(centre.x);
    const double sy = box.y + y + 0.5 - double(centre.y);
    // Half a texel back from the pixel's centre, so that the whole part names the upper left of
    // four texels and the fraction weighs its neighbours: unturned, 0.5 becomes 0, which is texel
    // 0 alone.
    const int sdx0 = int((icos * sx - isin * sy) + cx - kHalf);
    const int sdy0 = int((isin * sx + icos * sy) + cy - kHalf);
    int64_t first = 0, last = box.width - 1;
    // Works on the same integers the loop below steps by, so that loop needs no bounds test.
    Within(sdx0, icos, xLo, xHi, first, last);
    Within(sdy0, isin, yLo, yHi, first, last);
    Color32* pc = out.data() + ptrdiff_t(y) * box.width;
    int sdx = int(sdx0 + first * icos), sdy = int(sdy0 + first * isin);
    for (int64_t x = first; x <= last; ++x, sdx += icos, sdy += isin) {
      int dx = sdx >> 16, dy = sdy >> 16;
      // With a width of 8, dx runs from 0 to 6, or mirrored from 1 to 7, which this turns into 6
      // to 0; either way sp[1] is still in the row.
      if (flipX) dx = sw - dx;
      if (flipY) dy = sh - dy;
      const Color32* sp = src + ptrdiff_t(dy) * stride + dx;
      Color32 c00 = sp[0], c01 = sp[1], c10 = sp[stride], c11 = sp[stride + 1];
      // Mirrored, a growing sdx moves left in the picture, so the pairs trade places to let `ex`
      // weigh the texel further along.
      if (flipX) std::swap(c00, c01), std::swap(c10, c11);
      if (flipY) std::swap(c00, c10), std::swap(c01, c11);
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
      // Mixes along x in both rows, then along y: 100 and 200 with ex = 16384 give (100 * 16384 >>
      // 16) + 100 = 125. Alpha is mixed like a colour and does not weight the others.
      auto mix = [&](int a00, int a01, int a10, int a11) {
        const int t1 = ((((a01 - a00) * ex) >> 16) + a00) & 0xff;
        const int t2 = ((((a11 - a10) * ex) >> 16) + a10) & 0xff;
        return uint8_t((((t2 - t1) * ey) >> 16) + t1);
      };
      pc[x] = {mix(c00.r, c01.r, c10.r, c11.r), mix(c00.g, c01.g, c10.g, c11.g),
               mix(c00.b, c01.b, c10.b, c11.b), mix(c00.a, c01.a, c10.a, c11.a)};
    }
  }
}

}  // namespace fh::detail
