/*
 * Gives objects flat rectangular meshes and textures, taking the size from the caller or from the
 * object's box collider. The SetTexture overloads go through Resize first, so the mesh always
 * matches the size in use, and renderer or filter components are added where absent.
 */
#include "device/mesh_util.h"

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace Vantor {
namespace {

template <class T>
T& Need(fh::GameObject& obj) {
  T* c = obj.GetComponent<T>();
  return c ? *c : *obj.AddComponent<T>();
}

// On false, half and center are left untouched, which lets SetTexture pass in its defaults. A
// negative collider size still gives positive half extents.
bool BoxOf(fh::GameObject& obj, fh::Vec2& half, fh::Vec2& center) {
  const fh::BoxCollider* box = obj.GetComponent<fh::BoxCollider>();
  if (!box) return false;
  half = {std::abs(box->size.x) * 0.5f, std::abs(box->size.y) * 0.5f};
  center = {box->center.x, box->center.y};
  return true;
}

}  // namespace

void MeshUtil::Resize(fh::GameObject& obj, fh::Vec2 halfSize, fh::Vec2 center) {
  auto quad = fh::Mesh::Quad(halfSize * 2.0f);
  for (fh::Vec3& v : quad->vertices) v += fh::Vec3(center, 0);
  quad->RecalculateNormals();
  quad->RecalculateBounds();
  Need<fh::MeshFilter>(obj).sharedMesh = std::move(quad);
}

void MeshUtil::Resize(fh::GameObject& obj) {
  fh::Vec2 half, center;
  if (BoxOf(obj, half, center)) Resize(obj, half, center);
}

void MeshUtil::SetTexture(fh::GameObject& obj, fh::TexturePtr texture, fh::Vec2 halfSize, fh::Vec2 center) {
  Resize(obj, halfSize, center);
  auto& renderer = Need<fh::MeshRenderer>(obj);
  // The material is cloned so that other objects sharing it keep their own texture.
  fh::MaterialPtr copy =
      renderer.sharedMaterial ? renderer.sharedMaterial->Clone() : std::make_shared<fh::Material>();
  copy->SetTexture(fh::Material::kMainTex, std::move(texture));
  renderer.sharedMaterial = std::move(copy);
  renderer.setEnabled(true);
}

void MeshUtil::SetTexture(fh::GameObject& obj, fh::TexturePtr texture) {
  // These values stand when there is no collider, giving a 1 x 1 quad centred on the object.
  fh::Vec2 half{0.5f, 0.5f}, center{0, 0};
  BoxOf(obj, half, center);
  SetTexture(obj, std::move(texture), half, center);
}

std::shared_ptr<fh::Mesh> MeshUtil::createPlaneMesh(float width, float height) {
  auto m = std::make_shared<fh::Mesh>();
  const float l = -width / 2, b = -height / 2;
  m->vertices = {{l, b, 0},         {l, b + height, 0},         {l + width, b, 0},
                 {l + width, b, 0}, {l + width, b + height, 0}, {l, b + height, 0}};
  m->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The second triangle takes 5 before 4 so that both wind clockwise in x-y and their normals
  // point the same way.
  m->triangles = {0, 1, 2, 3, 5, 4};
  m->RecalculateBounds();
  m->RecalculateNormals();
  return m;
}

}  // namespace Vantor
