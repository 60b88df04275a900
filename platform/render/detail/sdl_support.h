// SDL helpers shared by the render folder's .cpp files: owning handles, surfaces over texture
// pixels, a growing in-memory writer for encoders, and one-time library start-up.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/render/texture.h"

namespace fh::detail {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A surface that views (does not copy) the texture's RGBA pixels; valid while the texture is
/// unchanged. Encoders only read through it.
SurfacePtr ViewPixels(const Texture& texture);

/// A new texture holding the surface's pixels converted to RGBA; nullptr on failure.
TexturePtr TextureFromSurface(SDL_Surface* surface);
/// The surface's pixels converted to RGBA, row by row from the top; false on failure.
bool PixelsFromSurface(SDL_Surface* surface, std::vector<Color32>& out);

/// An SDL_RWops that appends everything written to `out`; the caller closes it (SDL_RWclose).
SDL_RWops* OpenVectorWriter(std::vector<uint8_t>* out);

/// Starts SDL_image's PNG and JPEG codecs once per run; false (logged) when unavailable.
bool EnsureImageCodecs();

/// Pixel format whose bytes in memory are R, G, B, A on every platform (Color32's layout).
inline constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;

}  // namespace fh::detail
