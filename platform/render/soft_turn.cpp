// The turn of soft_turn.h, in SDL's own arithmetic (its rotozoom sizing and RGBA transform).

#include "platform/render/detail/soft_turn.h"

#include <algorithm>
#include <cmath>

namespace fh::detail {
namespace {

void Rotate(double sx, double sy, double s, double c, Vec2 centre, double& dx, double& dy) {
  sx -= centre.x, sy -= centre.y;
  dx = c * sx - s * sy + centre.x;
  dy = s * sx + c * sy + centre.y;
}

}  // namespace

TurnedBox TurnedBounds(int width, int height, double degrees, Vec2 centre) {
  const double rad = degrees * (M_PI / 180.0), s = std::sin(rad), c = std::cos(rad);
  double x[4], y[4];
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
  out.assign(size_t(box.width) * size_t(box.height), Color32{0, 0, 0, 0});
  const int isin = int(box.sine * 65536.0), icos = int(box.cosine * 65536.0);
  const int cx = int(double(centre.x) * 65536.0), cy = int(double(centre.y) * 65536.0);
  constexpr int kHalf = 1 << 15;
  const int sw = width - 1, sh = height - 1;
  Color32* pc = out.data();
  for (int y = 0; y < box.height; ++y) {
    const double sx = box.x + 0 + 0.5 - double(centre.x);
    const double sy = box.y + y + 0.5 - double(centre.y);
    int sdx = int((icos * sx - isin * sy) + cx - kHalf);
    int sdy = int((isin * sx + icos * sy) + cy - kHalf);
    for (int x = 0; x < box.width; ++x, sdx += icos, sdy += isin, ++pc) {
      int dx = sdx >> 16, dy = sdy >> 16;
      if (flipX) dx = sw - dx;
      if (flipY) dy = sh - dy;
      if (!(dx > -1 && dy > -1 && dx < width - 1 && dy < height - 1)) continue;
      const Color32* sp = src + ptrdiff_t(dy) * stride + dx;
      Color32 c00 = sp[0], c01 = sp[1], c10 = sp[stride], c11 = sp[stride + 1];
      if (flipX) std::swap(c00, c01), std::swap(c10, c11);
      if (flipY) std::swap(c00, c10), std::swap(c01, c11);
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
      auto mix = [&](int a00, int a01, int a10, int a11) {
        const int t1 = ((((a01 - a00) * ex) >> 16) + a00) & 0xff;
        const int t2 = ((((a11 - a10) * ex) >> 16) + a10) & 0xff;
        return uint8_t((((t2 - t1) * ey) >> 16) + t1);
      };
      *pc = {mix(c00.r, c01.r, c10.r, c11.r), mix(c00.g, c01.g, c10.g, c11.g),
             mix(c00.b, c01.b, c10.b, c11.b), mix(c00.a, c01.a, c10.a, c11.a)};
    }
  }
}

}  // namespace fh::detail
