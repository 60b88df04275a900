// MeshRenderer: draws the MeshFilter's mesh on the same object with a material.
//
//   {"type": "MeshFilter", "mesh": "Quad"},
//   {"type": "MeshRenderer", "material": "Materials/water"}
//
// Each triangle is drawn with the material's main texture (hue-shifted when the material says
// so) at the mesh's texture coordinates moved by the "_MainTex" scale and offset, coloured by the
// mesh's vertex colours times the material's colour. Without a mesh, a material or a texture it
// draws the vertex colours alone (white when there are none); an invalid mesh draws nothing and
// is logged once per mesh.
//
// `sharedMaterial` is the material as given (shared with every renderer given it); `material()`
// replaces it, the first time it is called, by a copy for this renderer alone and returns that.
#pragma once

#include <vector>

#include "platform/render/material.h"
#include "platform/render/render_component.h"

namespace fh {

struct Mesh;

class MeshRenderer : public RenderComponent {
  FH_COMPONENT(MeshRenderer, RenderComponent)
 public:
  MaterialPtr sharedMaterial;

  /// This renderer's own material (copied from the shared one on first use; a new one if none).
  Material& material();

  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  const Mesh* mesh() const;

  const Material* own_ = nullptr;
  const Mesh* reported_ = nullptr;
  std::vector<Vertex> vertices_;
};

}  // namespace fh
