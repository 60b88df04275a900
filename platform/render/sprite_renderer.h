// SpriteRenderer: draws a sprite at its object's place in the world.
//
//   {"type": "SpriteRenderer", "sprite": "Sprites/apple", "color": [1, 1, 1, 0.5],
//    "flipX": false, "flipY": false, "sortingLayer": "Foreground", "sortingOrder": 3}
//
// The sprite's pivot sits on the object's position; its world size is its pixels divided by its
// pixels per unit, times the object's scale, and it turns with the object (about z in 2D). `color`
// multiplies the sprite's pixels, alpha included. flipX / flipY mirror it about the pivot.
//
// `drawMode` Tiled repeats the sprite over `size` (world units before the object's scale) instead
// of stretching it: whole tiles from the area's lower-left corner, the last row and column cut
// (the pivot places the area as it places the sprite). Without a sprite nothing draws.
//
// `material` (optional, shared; material.h) recolours the sprite through its "_HueShift": every
// sprite given the same material changes together when the value changes (the hair of a
// character drawn in several pieces). The shifted picture is cached per renderer and made again
// only when the value or the sprite's texture changes.
#pragma once

#include <memory>

#include "platform/render/material.h"
#include "platform/render/pixel_transform.h"
#include "platform/render/render_component.h"
#include "platform/render/scaled_picture.h"
#include "platform/render/sprite.h"

namespace fh {

enum class SpriteDrawMode { Simple = 0, Tiled = 2 };

class SpriteRenderer : public RenderComponent {
  FH_COMPONENT(SpriteRenderer, RenderComponent)
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// The tiled area in world units (Tiled mode only).
  Vec2 size = {1, 1};
  /// Recolours the sprite by its "_HueShift" (none: drawn as painted).
  MaterialPtr material;

  /// The local rectangle it covers (lower-left, upper-right), before the object's transform.
  void LocalRect(Vec2& min, Vec2& max) const;

  Bounds bounds() const override;
  bool boundsCoverDrawing() const override { return true; }
  void Draw(DrawContext& ctx) override;
  /// A renderer that no longer draws (hidden, or its scene left) gives back its picture kept at
  /// the drawn size at once, not when its memory goes.
  void OnDisable() override;

 protected:
  /// Extra local scale applied before the object's transform (toolkit sprites' own scale).
  virtual Vec3 ownScale() const { return {1, 1, 1}; }
  /// Whether it tiles, and over what area in local units (toolkit tiled sprites say in pixels).
  virtual bool tiled() const { return drawMode == SpriteDrawMode::Tiled; }
  virtual Vec2 tiledArea() const { return size; }
  Mat4 localToWorld() const;

 private:
  TransformedTexture hueShifted_;
  std::unique_ptr<ScaledPicture> scaled_;
};

}  // namespace fh
