// Cutting triangles along texture cell edges (see detail/wrap_geometry.h).

#include "platform/render/detail/wrap_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace fh::detail {
namespace {

using Polygon = std::vector<Vertex>;

uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
  return uint8_t(std::lround(a + (float(b) - float(a)) * t));
}

Vertex LerpVertex(const Vertex& a, const Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t,
          {LerpByte(a.color.r, b.color.r, t), LerpByte(a.color.g, b.color.g, t),
           LerpByte(a.color.b, b.color.b, t), LerpByte(a.color.a, b.color.a, t)},
          a.uv + (b.uv - a.uv) * t};
}

// Splits a convex polygon by the line uv[axis] == k into the part below and the part above.
void Split(const Polygon& poly, int axis, float k, Polygon& below, Polygon& above) {
  below.clear();
  above.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vertex& p = poly[i];
    const Vertex& q = poly[(i + 1) % poly.size()];
    float dp = p.uv[axis] - k;
    float dq = q.uv[axis] - k;
    if (dp <= 0) below.push_back(p);
    if (dp >= 0) above.push_back(p);
    if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
      Vertex cut = LerpVertex(p, q, dp / (dp - dq));
      cut.uv[axis] = k;
      below.push_back(cut);
      above.push_back(cut);
    }
  }
  if (below.size() < 3) below.clear();
  if (above.size() < 3) above.clear();
}

// The lines a polygon spanning [lo, hi] on one axis is cut at.
std::vector<float> CutLines(float lo, float hi, WrapMode mode) {
  std::vector<float> cuts;
  if (mode == WrapMode::Clamp) {
    if (lo < 0 && hi > 0) cuts.push_back(0);
    if (lo < 1 && hi > 1) cuts.push_back(1);
    return cuts;
  }
  for (float k = std::floor(lo) + 1; k < hi; k += 1) cuts.push_back(k);
  return cuts;
}

// Cuts `poly` along one axis and hands every piece to `next`.
template <class Next>
void CutAxis(const Polygon& poly, int axis, WrapMode mode, Next&& next) {
  float lo = poly[0].uv[axis], hi = lo;
  for (const Vertex& v : poly) lo = std::min(lo, v.uv[axis]), hi = std::max(hi, v.uv[axis]);
  std::vector<float> cuts = CutLines(lo, hi, mode);
  Polygon rest = poly, below, above;
  for (float k : cuts) {
    Split(rest, axis, k, below, above);
    if (!below.empty()) next(below);
    rest.swap(above);
    if (rest.empty()) return;
  }
  next(rest);
}

void EmitPiece(const Polygon& piece, WrapMode mode, Vec2 texels, std::vector<Vertex>& out) {
  Vec2 centre{0, 0}, lo = piece[0].uv, hi = piece[0].uv;
  for (const Vertex& v : piece) centre += v.uv, lo = glm::min(lo, v.uv), hi = glm::max(hi, v.uv);
  centre /= float(piece.size());
  Vec2 cell = mode == WrapMode::Repeat ? Vec2{std::floor(centre.x), std::floor(centre.y)} : Vec2{0, 0};
  Polygon mapped = piece;
  for (Vertex& v : mapped) v.uv = glm::clamp(v.uv - cell, Vec2{0, 0}, Vec2{1, 1});
  if (mode == WrapMode::Clamp) {
    // A piece beyond an edge would sample one line of texels, a triangle of no area in texture
    // space that renderers draw badly. Spread it over the inner half of the edge texel instead:
    // the same colour, a proper triangle.
    for (int axis = 0; axis < 2; ++axis) {
      if (hi[axis] <= lo[axis] || (lo[axis] < 1 && hi[axis] > 0)) continue;
      float eps = 0.5f / std::max(1.0f, texels[axis]);
      float base = lo[axis] >= 1 ? 1 - eps : 0;
      for (size_t i = 0; i < mapped.size(); ++i)
        mapped[i].uv[axis] = base + eps * (piece[i].uv[axis] - lo[axis]) / (hi[axis] - lo[axis]);
    }
  }
  for (size_t i = 1; i + 1 < mapped.size(); ++i) {
    out.push_back(mapped[0]);
    out.push_back(mapped[i]);
    out.push_back(mapped[i + 1]);
  }
}

}  // namespace

bool UvInside(const Vertex& v) { return v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1; }

void AppendWrappedTriangle(const Vertex& a, const Vertex& b, const Vertex& c, WrapMode mode, Vec2 texels,
                           std::vector<Vertex>& out) {
  if (UvInside(a) && UvInside(b) && UvInside(c)) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  if (mode == WrapMode::Repeat) {
    Vec2 lo = glm::min(a.uv, glm::min(b.uv, c.uv));
    Vec2 hi = glm::max(a.uv, glm::max(b.uv, c.uv));
    Vec2 span = hi - lo;
    if (!std::isfinite(span.x) || !std::isfinite(span.y) || span.x > kMaxWrapCuts || span.y > kMaxWrapCuts) {
      Log::Warningf("Render: a triangle tiles its texture more than {} times; drawn clamped", kMaxWrapCuts);
      mode = WrapMode::Clamp;
    }
  }
  if (!std::isfinite(a.uv.x + a.uv.y + b.uv.x + b.uv.y + c.uv.x + c.uv.y)) return;
  Polygon tri = {a, b, c};
  CutAxis(tri, 0, mode, [&](const Polygon& strip) {
    CutAxis(strip, 1, mode, [&](const Polygon& piece) { EmitPiece(piece, mode, texels, out); });
  });
}

}  // namespace fh::detail
