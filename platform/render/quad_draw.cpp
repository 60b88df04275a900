// Local-space quads to back-end quads or triangles.

#include "platform/render/detail/quad_draw.h"

#include <cmath>

namespace fh::detail {

void DrawLocalQuad(const DrawContext& ctx, const Affine2& m, const LocalQuad& q) {
  const Vec2 tl = m(q.min.x, q.max.y), tr = m(q.max.x, q.max.y);
  const Vec2 bl = m(q.min.x, q.min.y), br = m(q.max.x, q.min.y);
  const Vec2 lo = glm::min(glm::min(tl, tr), glm::min(bl, br));
  if (!ctx.Visible(lo, glm::max(glm::max(tl, tr), glm::max(bl, br)))) return;
  RenderBackend& backend = ctx.backend;
  const Vec2 u = tr - tl;  // along the picture's rows
  const Vec2 w = bl - tl;  // down the picture's columns
  // Unturned (perhaps scaled or mirrored): the rows run level and the columns plumb, exactly, so
  // the lengths are the sides themselves (what the square root would give) and no test is needed.
  const bool level = m.cx.y == 0.0f && m.cy.x == 0.0f;
  const float lu = level ? std::fabs(u.x) : glm::length(u), lw = level ? std::fabs(w.y) : glm::length(w);
  if (lu < 1e-4f || lw < 1e-4f) return;

  const bool rectangle = level || std::fabs(glm::dot(u, w)) <= 1e-3f * lu * lw;
  if (level || (rectangle && std::fabs(u.y) <= 1e-4f * lu)) {
    // Upright, perhaps mirrored (a mirrored row is not a half turn): an unturned quad, which the
    // back end puts on whole pixels so that pictures laid side by side meet without a gap.
    if (q.keep && lu * lw >= float(ScaledPicture::kMinPixels) && q.texture && ctx.wholeTarget && u.x > 0 &&
        w.y > 0) {
      // The same whole pixels as the back end's: each edge rounded on its own.
      const float x0 = std::round(lo.x), y0 = std::round(lo.y);
      const float x1 = std::round(lo.x + lu), y1 = std::round(lo.y + lw);
      const IntRect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
      const IntSize target{int(ctx.viewSize.x), int(ctx.viewSize.y)};
      if (dst.width > 0 && dst.height > 0) {
        if (!*q.keep) *q.keep = std::make_unique<ScaledPicture>();
        if ((*q.keep)->Draw(backend, target, *q.texture, q.source, dst, q.color, q.blend)) return;
      }
    }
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
  // Corners of the z = 0 plane from the x, y and translation columns: the same sums as the full
  // product, whose z term is zero.
  const Vec3 cx(m[0]), cy(m[1]), ct(m[3]);
  auto at = [&](float x, float y) { return cx * x + cy * y + ct; };
  const Vec3 a = at(min.x, min.y), b = at(max.x, max.y), c = at(min.x, max.y), d = at(max.x, min.y);
  return Bounds::FromMinMax(glm::min(glm::min(a, b), glm::min(c, d)),
                            glm::max(glm::max(a, b), glm::max(c, d)));
}

}  // namespace fh::detail
