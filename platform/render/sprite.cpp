// Sprite helpers.

#include "platform/render/sprite.h"

namespace fh {

Sprite Sprite::FromTexture(TexturePtr texture, Vec2 pivot, float pixelsPerUnit) {
  Sprite s;
  s.pivot = pivot;
  // WorldSize() divides by this, so zero, a negative value or NaN falls back to the default.
  s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  if (texture) s.rect = {0, 0, float(texture->Width()), float(texture->Height())};
  // Moved only after the rect has read the size, since the move empties `texture`.
  s.texture = std::move(texture);
  return s;
}

Rect Sprite::Uv() const {
  if (!texture) return {};
  float w = float(texture->Width()), h = float(texture->Height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace fh
