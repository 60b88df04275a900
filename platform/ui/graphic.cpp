/*
 * Multiplies a graphic's colour by its tint, and turns a rectangle in a frame's own units into two
 * triangles for the render backend. Each corner goes through the frame's matrix before y is
 * flipped, so the quad follows the widget's turn and scale.
 */
#include "platform/ui/graphic.h"

#include "platform/core/reflect.h"
#include "platform/render/render_backend.h"

namespace fh {

FH_DEFINE_TYPE(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void DrawFramedQuad(RenderBackend& backend, const UiPlacement& frame, float screenHeight, Rect local, Rect uv,
                    Color color, const Texture* texture) {
  if (local.width <= 0 || local.height <= 0 || color.a <= 0) return;
  const Color32 c = ToColor32(color);
  auto at = [&](float x, float y) {
    const Vec2 s = frame.ToScreen({x, y});
    return Vec2{s.x, screenHeight - s.y};
  };
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
  // Texture v grows downwards while local y grows upwards, so the corners at y0 take vBottom and
  // those at y1 take vTop.
  const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
  const Vertex v[4] = {
      {at(x0, y0), c, {u0, vBottom}},
      {at(x0, y1), c, {u0, vTop}},
      {at(x1, y1), c, {u1, vTop}},
      {at(x1, y0), c, {u1, vBottom}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawGeometry(texture, v, kIndices);
}

}  // namespace fh
