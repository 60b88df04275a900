// Mesh and MeshFilter: triangles in an object's local space, and the component that holds them.
//
// A Mesh is vertices (local units), texture coordinates (one per vertex; (0, 0) the texture's
// lower-left corner, v up), optional colours (one per vertex, else white), optional normals, and
// triangles as three vertex indices each. `bounds` is what RecalculateBounds last computed; call
// it after changing vertices. A mesh whose lists disagree (uv or colour counts that are not the
// vertex count, an index outside the vertices, a triangle list not a multiple of three) draws
// nothing and logs why once per change (see Valid()).
//
// Scene data gives a MeshFilter's mesh as "Quad" (a unit square centred on the origin, texture
// coordinates 0 to 1) or as an object {"vertices": [[x, y, z], ...], "uv": [[u, v], ...],
// "triangles": [0, 1, 2, ...], "colors": [[r, g, b, a], ...]}. Meshes are shared between the
// filters that are given the same one (`sharedMesh`); `mesh()` gives the filter a copy of its
// own first.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>  // Required for: the field reader's argument type
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"

namespace fh {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  std::vector<Vec3> normals;
  std::vector<int> triangles;
  Bounds bounds;

  /// The box around the vertices (zero-size at the origin without any).
  void RecalculateBounds();
  /// Per-vertex normals: the normalized sum of the normals of the triangles that use it.
  void RecalculateNormals();
  /// Empties every list.
  void Clear();
  /// "" when the lists agree, else what is wrong.
  std::string Valid() const;

  /// A square of `size` centred on the origin, corners (-x, -y), (x, -y), (-x, y), (x, y) with
  /// half sizes x, y; texture coordinates 0 to 1.
  static std::shared_ptr<Mesh> Quad(Vec2 size = {1, 1});
};

using MeshPtr = std::shared_ptr<Mesh>;

class MeshFilter : public Component {
  FH_COMPONENT(MeshFilter, Component)
 public:
  MeshPtr sharedMesh;

  /// The filter's own mesh: a copy of the shared one the first time it is asked for (an empty
  /// mesh without one), so changing it leaves other objects alone.
  Mesh& mesh();

 private:
  const Mesh* own_ = nullptr;
};

class FieldReader;
class CopyMap;
template <class T, class>
struct FieldTraits;

template <>
struct FieldTraits<MeshPtr, void> {
  static std::string name() { return "Mesh"; }
  static void read(const nlohmann::json& j, MeshPtr& v, FieldReader& r);
  static void copy(const MeshPtr& a, MeshPtr& b, CopyMap&) { b = a; }
};

}  // namespace fh
