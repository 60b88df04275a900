// Software blits of unturned, unscaled pictures into a 32-bit ARGB surface, pixel for pixel the
// same as SDL's software blitter gives for the same copy, only faster.
//
// Source pixels are the texture's own: `Color32` (bytes R, G, B, A), straight (not premultiplied)
// alpha. Destination pixels are 32-bit words 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888). Both are
// given as the first pixel of the area and the distance between rows in pixels; the caller has
// already cut the area to both pictures.
//
// SDL rounds in two ways, and each is reproduced exactly:
//   - a blended copy without modulation: per channel (s * a >> 8) + (d * (255 - a) >> 8), alpha
//     blended as a channel whose source is 255; a source alpha of 0 keeps the destination pixel
//     and one of 255 replaces it;
//   - with a colour or alpha modulation: channels and alpha first scaled by the modulation
//     (x * m / 255), the colour then premultiplied (c * a / 255), and
//     out = s + (255 - a) * d / 255 for channels and alpha alike (integer division throughout).
// A copy without blending (Replace, no modulation) moves the pixels as they are.
//
// The kernels all give the same pixels: `Portable` (plain C++, one pixel at a time, what CPUs
// without the others run), `Sse2` (four pixels at a time; every x86-64 has it), `Avx2` (eight at a
// time, where the CPU has it, found at run time). A kernel the build or CPU lacks runs the next
// narrower one; `Best` is the widest there is.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace fh::detail {

enum class BlitKernel { Portable, Sse2, Avx2, Best };

/// The widest kernel this build and CPU have.
BlitKernel BestBlitKernel();

struct BlitArea {
  const Color32* src = nullptr;
  int srcStride = 0;  // pixels
  uint32_t* dst = nullptr;
  int dstStride = 0;  // pixels
  int width = 0, height = 0;
};

/// Alpha blending of the area; `modulate` multiplies the source ({255, 255, 255, 255}: none).
void BlendOver(const BlitArea& area, Color32 modulate, BlitKernel kernel);

/// One row of `n` pixels blended with the rounding of a modulated blend whatever `modulate` is
/// (SDL's textured triangle fill blends so even untinted).
void BlendModulatedRow(const Color32* src, uint32_t* dst, int n, Color32 modulate, BlitKernel kernel);

/// Replaces the area's pixels by the source's (no blending, no modulation).
void CopyOver(const BlitArea& area, BlitKernel kernel);

}  // namespace fh::detail
