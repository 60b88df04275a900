// SDL's walk over a triangle list (see detail/triangle_batch.h), decision for decision.

#include "platform/render/detail/triangle_batch.h"

#include <cstring>

namespace fh::detail {
namespace {

bool SameBits(const Color32& a, const Color32& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Without indices a vertex equal to one of the previous triangle's stands for it.
int RemapOne(std::span<const Vertex> v, int prev, int k, bool textured) {
  const Vertex &a = v[size_t(prev)], &b = v[size_t(k)];
  if (a.position.x != b.position.x || a.position.y != b.position.y) return k;
  if (textured && (a.uv.x != b.uv.x || a.uv.y != b.uv.y)) return k;
  if (!SameBits(a.color, b.color)) return k;
  return prev;
}

// Tries the held triangle's corners in order and returns the first match. Without indices k is
// larger than every entry of prev, so a result other than k can only mean a match.
int Remap(std::span<const Vertex> v, const int prev[3], int k, bool textured) {
  if (prev[0] == -1) return k;
  for (int i = 0; i < 3; ++i)
    if (const int m = RemapOne(v, prev[i], k, textured); m != k) return m;
  return k;
}

}  // namespace

// Holds one triangle back in prev until the next shows whether the two form a rectangle; prev[0]
// == -1 means none is held. For corners (0,0), (1,0), (1,1), (0,1) in one colour, indices 0 1 2, 0
// 2 3 give a = 0, b = 2, c = 3, c2 = 1 and a single rect(0, 2, 0).
void WalkTriangles(std::span<const Vertex> v, std::span<const int> indices, bool textured,
                   const TriangleBatchSteps& steps) {
  const size_t count = indices.empty() ? v.size() : indices.size();
  int prev[3] = {-1, -1, -1};
  auto pos = [&](int k) { return v[size_t(k)].position; };
  // One or two entries left over at the end are ignored.
  for (size_t i = 0; i + 2 < count; i += 3) {
    int k[3];
    for (int j = 0; j < 3; ++j)
      k[j] = indices.empty() ? Remap(v, prev, int(i) + j, textured) : indices[i + size_t(j)];
    if (prev[0] == -1) {
      prev[0] = k[0], prev[1] = k[1], prev[2] = k[2];
      continue;
    }
    int shared = 0;
    // Exactly two held corners must recur by index; three would be the same triangle again.
    for (int p : prev) shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
    bool quad = shared == 2;
    int a = -1, b = -1, c = -1, c2 = -1;
    if (quad) {
      const Vec2 p0 = pos(k[0]), p1 = pos(k[1]), p2 = pos(k[2]);
      if (p0.x <= p1.x && p0.y <= p1.y)
        a = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
      else
        a = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
      if (p0.x >= p1.x && p0.y >= p1.y)
        b = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
      else
        b = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
      c = (k[0] != a && k[0] != b) ? k[0] : (k[1] != a && k[1] != b) ? k[1] : k[2];
      c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
      const Vec2 pa = pos(a), pb = pos(b);
      // Each leftover corner must take one coordinate from a and the other from b, so a square
      // standing on its tip stays two triangles.
      for (int third : {c, c2}) {
        const Vec2 pc = pos(third);
        if (!((pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x))) quad = false;
      }
    }
    if (quad) {
      const Color32 col = v[size_t(a)].color;
      quad = SameBits(col, v[size_t(b)].color) && SameBits(col, v[size_t(c)].color) &&
             SameBits(col, v[size_t(c2)].color);
    }
    if (quad) {
      steps.rect(a, b, k[0]);
      prev[0] = -1;
    } else {
      // The held triangle goes out alone; the new one takes its place and may still pair with the
      // one after.
      if (prev[0] != -1) steps.triangle(prev[0], prev[1], prev[2]);
      prev[0] = k[0], prev[1] = k[1], prev[2] = k[2];
    }
  }
  // The last triangle is still held unless it completed a rectangle.
  if (prev[0] != -1) steps.triangle(prev[0], prev[1], prev[2]);
}

}  // namespace fh::detail
