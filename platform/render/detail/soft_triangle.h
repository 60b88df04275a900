// A textured triangle drawn into a 32-bit surface exactly as SDL's software renderer draws it
// (its barycentric fill with a top-left rule, texel coordinates interpolated with integer
// division, and its per-pixel blend), only without a division per pixel: the texel coordinates
// are stepped along each row with the quotient and remainder kept, and each row's run of covered
// pixels is found from the three edges instead of testing every pixel of the bounding box.
//
// Points are SDL's: destination corners in half pixels (whole pixel corners times two), source
// corners in whole texels. One colour for all three corners modulates the texture.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/detail/soft_blit.h"

namespace fh::detail {

struct TrianglePoint {
  int x = 0, y = 0;
};

enum class TriangleBlend { None, Blend, Add, Mod };

struct TriangleTarget {
  uint32_t* pixels = nullptr;  // 0xAARRGGBB words
  int stride = 0;              // pixels
  int width = 0, height = 0;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // within the surface
  bool alpha = true;                         // false: the surface has no alpha (written as 0, read as opaque)
  BlitKernel kernel = BlitKernel::Portable;  // for the blend of whole rows
};

struct TriangleSource {
  const Color32* pixels = nullptr;  // RGBA bytes, rows of `width`
  int width = 0, height = 0;
};

/// Draws the triangle (d[i] on screen, s[i] in the texture). The source points are those SDL
/// gets, (int)(u * width) and (int)(v * height), and must lie within the texture.
void BlitTriangle(const TriangleSource& src, const TrianglePoint s[3], const TriangleTarget& dst,
                  const TrianglePoint d[3], Color32 color, TriangleBlend blend);

}  // namespace fh::detail
