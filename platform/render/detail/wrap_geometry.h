// Texture wrap for triangle drawing: SDL's renderer accepts texture coordinates in [0, 1] only,
// so triangles reaching outside are cut along the texture's cell edges and each piece is mapped
// back into [0, 1] (repeat: shifted by its cell; clamp: held at the edge).
#pragma once

#include <vector>

#include "platform/render/render_backend.h"

namespace fh::detail {

/// True when every texture coordinate lies in [0, 1].
bool UvInside(const Vertex& v);

/// Appends triangles (three vertices each) that draw triangle (a, b, c) with coordinates in
/// [0, 1], for a texture of `texels` (width, height). A triangle spanning more than kMaxWrapCuts
/// cells on an axis is clamped instead.
void AppendWrappedTriangle(const Vertex& a, const Vertex& b, const Vertex& c, WrapMode mode, Vec2 texels,
                           std::vector<Vertex>& out);

inline constexpr int kMaxWrapCuts = 256;

}  // namespace fh::detail
