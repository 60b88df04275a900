// Sprite: a rectangle of a texture with a pivot and a scale, the unit a 2D renderer draws.
//
// `rect` is in texture pixels from the top-left corner. `pivot` is normalized within the rect,
// (0, 0) the bottom-left corner and (1, 1) the top-right, as sprites are placed in world space
// (y up). `pixelsPerUnit` turns pixels into world units: a 200 px wide sprite at 100 pixels per
// unit is 2 units wide. `id` is the sprite's number in its set, -1 outside one.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace fh {

inline constexpr float kDefaultPixelsPerUnit = 100.0f;

struct Sprite {
  std::string name;
  int id = -1;
  TexturePtr texture;
  Rect rect = {};
  Vec2 pivot = {0.5f, 0.5f};
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  /// A sprite covering all of `texture` (an empty rect for a null texture).
  static Sprite FromTexture(TexturePtr texture, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = kDefaultPixelsPerUnit);

  /// Size in world units.
  Vec2 WorldSize() const { return Vec2{rect.width, rect.height} / pixelsPerUnit; }
  /// The sprite's world-space corners relative to its pivot: lower-left and upper-right.
  Vec2 WorldMin() const { return -pivot * WorldSize(); }
  Vec2 WorldMax() const { return (Vec2{1, 1} - pivot) * WorldSize(); }
  /// Normalized texture coordinates of `rect` (v = 0 at the texture's top row).
  Rect Uv() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace fh
