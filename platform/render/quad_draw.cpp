// Local-space quads to back-end quads or triangles.

#include "platform/render/detail/quad_draw.h"

#include <cmath>

namespace fh::detail {

void DrawLocalQuad(RenderBackend& backend, const Mat4& m, const LocalQuad& q) {
  // Points of the z = 0 plane: only the x and y columns and the translation take part (the same
  // sums as the full product, whose z term is zero).
  const Vec2 cx(m[0]), cy(m[1]), ct(m[3]);
  auto at = [&](float x, float y) { return cx * x + cy * y + ct; };
  const Vec2 tl = at(q.min.x, q.max.y), tr = at(q.max.x, q.max.y);
  const Vec2 bl = at(q.min.x, q.min.y), br = at(q.max.x, q.min.y);
  const Vec2 u = tr - tl;  // along the picture's rows
  const Vec2 w = bl - tl;  // down the picture's columns
  const float lu = glm::length(u), lw = glm::length(w);
  if (lu < 1e-4f || lw < 1e-4f) return;

  const bool rectangle = std::fabs(glm::dot(u, w)) <= 1e-3f * lu * lw;
  if (rectangle && std::fabs(u.y) <= 1e-4f * lu) {
    // Upright, perhaps mirrored (a mirrored row is not a half turn): an unturned quad, which the
    // back end puts on whole pixels so that pictures laid side by side meet without a gap.
    const Vec2 lo = glm::min(glm::min(tl, tr), glm::min(bl, br));
    backend.DrawQuad({.texture = q.texture,
                      .source = q.source,
                      .position = lo,
                      .size = {lu, lw},
                      .pivot = {0, 0},
                      .color = q.color,
                      .flipX = u.x < 0,
                      .flipY = w.y < 0,
                      .blend = q.blend});
    return;
  }
  if (rectangle) {
    // Still a rectangle: turned by the angle of its rows, mirrored when its columns run up.
    const float angle = std::atan2(u.y, u.x);
    const Vec2 down{-std::sin(angle), std::cos(angle)};
    const bool flipY = glm::dot(w, down) < 0;
    backend.DrawQuad({.texture = q.texture,
                      .source = q.source,
                      .position = flipY ? bl : tl,
                      .size = {lu, lw},
                      .pivot = {0, 0},
                      .rotation = glm::degrees(angle),
                      .color = q.color,
                      .flipY = flipY,
                      .blend = q.blend});
    return;
  }
  // Sheared: two triangles with the picture's coordinates.
  Vec2 uv0{0, 0}, uv1{1, 1};
  if (q.texture) {
    const float tw = float(q.texture->Width()), th = float(q.texture->Height());
    uv0 = {q.source.x / tw, q.source.y / th};
    uv1 = {(q.source.x + q.source.width) / tw, (q.source.y + q.source.height) / th};
  }
  const Color32 c = ToColor32(q.color);
  const Vertex v[4] = {{tl, c, uv0}, {tr, c, {uv1.x, uv0.y}}, {br, c, uv1}, {bl, c, {uv0.x, uv1.y}}};
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawGeometry(q.texture, v, kQuad, q.blend);
}

Bounds RectBounds(const Mat4& m, Vec2 min, Vec2 max) {
  Bounds b = Bounds::FromMinMax(Vec3(m * Vec4(min, 0, 1)), Vec3(m * Vec4(max, 0, 1)));
  b.Encapsulate(Vec3(m * Vec4(min.x, max.y, 0, 1)));
  b.Encapsulate(Vec3(m * Vec4(max.x, min.y, 0, 1)));
  return b;
}

}  // namespace fh::detail
