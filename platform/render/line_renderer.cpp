// LineRenderer: a strip of quads, one per segment, widths and colours along the length.

#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"

namespace fh {

FH_DEFINE_TYPE(LineRenderer)

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

// A negative count empties the list; otherwise the points that still fit keep their values.
void LineRenderer::setPositionCount(int n) { positions.resize(size_t(std::max(0, n)), Vec3(0.0f)); }

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i >= 0 && size_t(i) < positions.size()) positions[size_t(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && size_t(i) < positions.size() ? positions[size_t(i)] : Vec3(0.0f);
}

Vec3 LineRenderer::world(Vec3 p) const { return useWorldSpace ? p : transform().TransformPoint(p); }

// Runs in world space whatever useWorldSpace says, because world() converts each local point
// first. The box starts at the first point, so the origin is not drawn in, and is then padded by
// the wider end's width in x and y only, as the strip has no thickness in z.
Bounds LineRenderer::bounds() const {
  if (positions.empty()) return RenderComponent::bounds();
  Bounds b = Bounds::FromMinMax(world(positions[0]), world(positions[0]));
  for (const Vec3& p : positions) b.Encapsulate(world(p));
  b.Expand(Vec3(std::max(startWidth, endWidth), std::max(startWidth, endWidth), 0));
  return b;
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions.size() < 2) return;
  std::vector<Vec2> px(positions.size());
  std::vector<float> along(positions.size(), 0.0f);
  for (size_t i = 0; i < positions.size(); ++i) {
    px[i] = ctx.ToPixels(world(positions[i]));
    // Length is summed in pixels, not world units, so width and colour follow the line as seen.
    // Points at (0, 0), (30, 0) and (30, 10) give 0, 30 and 40; the middle one then sits at 30 /
    // 40 = 0.75, and widths 0.1 to 0.3 give 0.25 there.
    if (i) along[i] = along[i - 1] + glm::distance(px[i], px[i - 1]);
  }
  const float total = along.back();
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i + 1 < px.size(); ++i) {
    const Vec2 d = px[i + 1] - px[i];
    const float len = glm::length(d);
    // Repeated points have no direction, and dividing by their length would give an invalid
    // normal.
    if (len < 1e-4f) continue;
    // The segment turned a quarter and cut to length one: (3, 4) gives (-0.8, 0.6).
    const Vec2 n = Vec2{-d.y, d.x} / len;
    // Each segment a quad of its own; widths and colours at its two ends.
    const float t0 = total > 0 ? along[i] / total : 0, t1 = total > 0 ? along[i + 1] / total : 1;
    // Half widths in pixels; never thinner than one pixel in all, so a thin line stays visible.
    const float w0 = std::max(0.5f, (startWidth + (endWidth - startWidth) * t0) * ctx.pixelsPerUnit * 0.5f);
    const float w1 = std::max(0.5f, (startWidth + (endWidth - startWidth) * t1) * ctx.pixelsPerUnit * 0.5f);
    const Color32 c0 = ToColor32(Lerp(startColor, endColor, t0)),
                  c1 = ToColor32(Lerp(startColor, endColor, t1));
    // Taken from the vertices written so far rather than from i * 4, since skipped segments add
    // none.
    const int base = int(vertices_.size());
    vertices_.push_back({px[i] + n * w0, c0, {0, 0}});
    vertices_.push_back({px[i] - n * w0, c0, {0, 0}});
    vertices_.push_back({px[i + 1] + n * w1, c1, {0, 0}});
    vertices_.push_back({px[i + 1] - n * w1, c1, {0, 0}});
    // Two triangles, 0-1-2 and 1-3-2, sharing the diagonal from the start's lower side to the
    // end's upper side.
    for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + k);
  }
  if (!indices_.empty()) ctx.backend.DrawGeometry(nullptr, vertices_, indices_);
}

}  // namespace fh
