// RenderBackend: what every back end shares unless it does better.

#include "platform/render/render_backend.h"

namespace fh {

TexturePtr RenderBackend::ScaledCopy(const Texture& texture, IntRect part, IntSize size) {
  const RenderTarget previous = CurrentTarget();
  const RenderTarget scratch = CreateRenderTarget(size.width, size.height);
  if (!scratch) return nullptr;
  TexturePtr scaled;
  if (SetTarget(scratch)) {
    // Replace copies alpha as it is; blending onto the transparent target would alter translucent
    // pixels.
    DrawQuad({.texture = &texture,
              .source = {float(part.x), float(part.y), float(part.width), float(part.height)},
              .position = {0, 0},
              .size = {float(size.width), float(size.height)},
              .pivot = {0, 0},
              .blend = BlendMode::Replace});
    scaled = ReadPixels();
  }
  // The caller's target is restored before the scratch one goes, as destroying the current target
  // selects the output. Switching targets resets viewport and clip, so callers must set theirs
  // again.
  SetTarget(previous);
  DestroyRenderTarget(scratch);
  return scaled;
}

}  // namespace fh
