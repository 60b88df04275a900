// MeshRenderer: meshes through the camera with a material's texture, offsets and hue shift.

#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/detail/quad_draw.h"
#include "platform/render/mesh.h"

namespace fh {

namespace {
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

FH_DEFINE_TYPE(MeshRenderer)

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("material", &MeshRenderer::sharedMaterial).field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

// Copies whenever the current material is not the one this renderer made, so assigning
// sharedMaterial later leads to a new copy on the next call. Changes through the returned
// reference stay with this renderer.
Material& MeshRenderer::material() {
  if (!sharedMaterial || sharedMaterial.get() != own_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    own_ = sharedMaterial.get();
  }
  return *sharedMaterial;
}

// Looked up on each call rather than stored, so a filter or mesh swapped at run time is picked up.
const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f && f->sharedMesh ? f->sharedMesh.get() : nullptr;
}

// Transforms all eight corners because rotation can make any of them the outermost. A unit quad
// turned 45 degrees about z is about 1.41 wide, yet its min and max corners alone would both land
// at x = 0. Relies on the mesh's stored box, so RecalculateBounds must follow vertex changes.
Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) return RenderComponent::bounds();
  const Mat4& w = transform().localToWorldMatrix();
  Bounds b;
  bool first = true;
  for (float x : {m->bounds.min().x, m->bounds.max().x})
    for (float y : {m->bounds.min().y, m->bounds.max().y})
      for (float z : {m->bounds.min().z, m->bounds.max().z}) {
        Vec3 p(w * Vec4(x, y, z, 1));
        if (first)
          b = Bounds::FromMinMax(p, p), first = false;
        else
          b.Encapsulate(p);
      }
  return b;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  const Mesh* m = mesh();
  if (!m || m->vertices.empty() || m->triangles.empty()) return;
  if (std::string why = m->Valid(); !why.empty()) {
    // Remembers the mesh by address, so the error is not repeated every frame while the same one
    // stays, and a different bad mesh is logged again.
    if (reported_ != m) Log::Errorf("MeshRenderer: [{}] mesh not drawn: {}", gameObject().name(), why);
    reported_ = m;
    return;
  }
  const Material* mat = sharedMaterial.get();
  TexturePtr texture = mat ? mat->DrawTexture() : nullptr;
  const Color tint = mat ? mat->color : Color::White();
  const Vec2 offset = mat ? mat->GetTextureOffset(Material::kMainTex) : Vec2{0, 0};
  const Vec2 scale = mat ? mat->GetTextureScale(Material::kMainTex) : Vec2{1, 1};

  const Mat4 toPixels = ctx.ObjectToPixels(transform().localToWorldMatrix());
  // One output vertex per mesh vertex, in the same order, so the mesh's triangle indices can be
  // passed on unchanged.
  vertices_.resize(m->vertices.size());
  // The box of the drawn vertices themselves (the mesh's own box may be stale).
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    Vec4 p = toPixels * Vec4(m->vertices[i], 1.0f);
    lo = glm::min(lo, Vec2(p)), hi = glm::max(hi, Vec2(p));
    Color c = m->colors.empty() ? tint : Mul(m->colors[i], tint);
    // Scale comes before offset: 0.25 with scale 2 and offset 0.5 gives 1.0. The flip of v below
    // must come after both, or the offset would move the picture the other way.
    Vec2 uv = m->uv.empty() ? Vec2{0, 0} : m->uv[i] * scale + offset;
    // Mesh coordinates have v up from the texture's bottom row; the back end's run down.
    vertices_[i] = {{p.x, p.y}, ToColor32(c), {uv.x, 1.0f - uv.y}};
  }
  // Tested on the pixel box gathered in the loop, so a mesh wholly out of view costs no draw call.
  if (ctx.Visible(lo, hi)) ctx.backend.DrawGeometry(texture.get(), vertices_, m->triangles);
}

}  // namespace fh
