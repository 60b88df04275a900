// How SDL's software renderer takes apart a list of triangles: pairs of triangles that make an
// upright rectangle of one colour become one (scaled) copy, the rest are filled one by one. A
// back end that fills triangles itself walks the list the same way, so that it draws the same
// pixels as SDL does.
#pragma once

#include <functional>
#include <span>

#include "platform/render/render_backend.h"

namespace fh::detail {

struct TriangleBatchSteps {
  /// A rectangle from corner `a` (top left) to corner `b` (bottom right), in the colour of
  /// `colour`; vertex indices.
  std::function<void(int a, int b, int colour)> rect;
  std::function<void(int k0, int k1, int k2)> triangle;
};

/// Walks `vertices` (three to a triangle, or as `indices` give them when not empty) the way SDL's
/// software renderer does and calls `steps` in drawing order.
void WalkTriangles(std::span<const Vertex> vertices, std::span<const int> indices, bool textured,
                   const TriangleBatchSteps& steps);

}  // namespace fh::detail
