// Mesh: bounds, normals, validity, the quad; MeshFilter; meshes in scene data.

#include "platform/render/mesh.h"

#include <fmt/format.h>

#include "platform/core/reflect.h"

namespace fh {

// Seeds the box with the first vertex, since starting from the default one would pull the origin
// in: vertices between x = 5 and 6 must not give 0 to 6.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  bounds = Bounds::FromMinMax(vertices[0], vertices[0]);
  for (const Vec3& v : vertices) bounds.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  // Sized and zeroed before the validity check, so an invalid mesh ends with one zero normal per
  // vertex and no index is followed outside the list.
  normals.assign(vertices.size(), Vec3(0.0f));
  if (!Valid().empty()) return;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Left unnormalized on purpose of the sum: its length is twice the triangle's area, so larger
    // triangles pull a shared vertex's normal more.
    const Vec3 n =
        glm::cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
    normals[size_t(a)] += n;
    normals[size_t(b)] += n;
    normals[size_t(c)] += n;
  }
  for (Vec3& n : normals) {
    const float l = glm::length(n);
    // A vertex that no triangle uses, or whose normals cancel out, has length zero and takes a
    // fixed direction instead of a division by zero.
    n = l > 0 ? n / l : Vec3(0, 0, -1);
  }
}

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  normals.clear();
  triangles.clear();
  bounds = Bounds();
}

// Reports the first disagreement found. An empty mesh passes, and the normals list is not checked,
// so code that indexes normals must check its size itself.
std::string Mesh::Valid() const {
  if (!uv.empty() && uv.size() != vertices.size())
    return fmt::format("{} texture coordinates for {} vertices", uv.size(), vertices.size());
  if (!colors.empty() && colors.size() != vertices.size())
    return fmt::format("{} colours for {} vertices", colors.size(), vertices.size());
  if (triangles.size() % 3 != 0)
    return fmt::format("{} triangle indices is not a multiple of three", triangles.size());
  for (int i : triangles)
    if (i < 0 || size_t(i) >= vertices.size())
      return fmt::format("triangle index {} outside {} vertices", i, vertices.size());
  return "";
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  const float x = size.x / 2, y = size.y / 2;
  m->name = "Quad";
  m->vertices = {{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}};
  m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // This winding makes the normals face -z: for the unit square, corners 0, 2, 1 give (0, 1, 0) x
  // (1, 0, 0) = (0, 0, -1).
  m->triangles = {0, 2, 1, 1, 2, 3};
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

FH_DEFINE_TYPE(MeshFilter)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
  t.field("mesh", &MeshFilter::sharedMesh).field("sharedMesh", &MeshFilter::sharedMesh);
}

// own_ is only compared, never followed. Assigning sharedMesh makes the two differ, so the next
// call copies again, and a reference returned earlier should not be kept past such a change.
Mesh& MeshFilter::mesh() {
  // A mesh set since the last copy (or none) is copied again.
  if (!sharedMesh || sharedMesh.get() != own_) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    own_ = sharedMesh.get();
  }
  return *sharedMesh;
}

// Builds into a fresh mesh and assigns `v` last, so an unknown name, a wrong type or disagreeing
// lists leave the old mesh in place; null clears it.
void FieldTraits<MeshPtr, void>::read(const Json& j, MeshPtr& v, FieldReader& r) {
  if (j.is_null()) return void(v = nullptr);
  if (j.is_string()) {
    if (j.get<std::string>() != "Quad")
      return r.Error("unknown mesh " + j.dump() + " (\"Quad\" or an object)");
    v = Mesh::Quad();
    return;
  }
  if (!j.is_object()) return r.Error("expected \"Quad\" or a mesh object, got " + j.dump());
  auto m = std::make_shared<Mesh>();
  // An absent key leaves its list empty, which Valid accepts for uv and colors.
  auto list = [&](const char* key, auto& out) {
    if (!j.contains(key)) return;
    FieldTraits<std::remove_reference_t<decltype(out)>>::read(j[key], out, r);
  };
  list("vertices", m->vertices);
  list("uv", m->uv);
  list("colors", m->colors);
  list("triangles", m->triangles);
  if (std::string why = m->Valid(); !why.empty()) return r.Error("mesh: " + why);
  m->RecalculateNormals();
  m->RecalculateBounds();
  v = std::move(m);
}

}  // namespace fh
