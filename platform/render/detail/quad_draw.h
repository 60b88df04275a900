// Drawing a textured rectangle given in an object's local space (y up) through a camera.
#pragma once

#include <memory>

#include "platform/physics/bounds.h"
#include "platform/render/render_component.h"
#include "platform/render/scaled_picture.h"

namespace fh::detail {

struct LocalQuad {
  const Texture* texture = nullptr;
  /// Part of the texture, in texture pixels from its top-left corner.
  Rect source;
  /// Lower-left and upper-right corners in local units (y up).
  Vec2 min, max;
  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;
  /// Where a large picture shown scaled is kept at its drawn size (none: always scaled anew);
  /// the slot is made on first need, so that small sprites carry only the pointer.
  std::unique_ptr<ScaledPicture>* keep = nullptr;
};

/// Draws `q` under `planeToPixels` (DrawContext::PlaneToPixels): as one back-end quad when it
/// stays a rectangle on screen (turned, scaled, mirrored), else as two triangles; nothing when it
/// lies wholly outside the viewport.
void DrawLocalQuad(const DrawContext& ctx, const Affine2& planeToPixels, const LocalQuad& q);

/// The world box around the local rectangle [min, max] at z 0 under `localToWorld`.
Bounds RectBounds(const Mat4& localToWorld, Vec2 min, Vec2 max);

}  // namespace fh::detail
