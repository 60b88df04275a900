// Render types for scene files.
#include "platform/render/register_types.h"

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/toolkit_camera.h"
#include "platform/render/toolkit_sprite.h"

namespace fh {

// Calls StaticType() on each render type meant for scene files, and keeps no state of its own; a
// new render type joins them by adding its include and a line to this list.
void RegisterRenderTypes() {
  Camera::StaticType();
  RenderComponent::StaticType();
  SpriteRenderer::StaticType();
  ToolkitSprite::StaticType();
  ToolkitTiledSprite::StaticType();
  ToolkitCamera::StaticType();
  TextMesh::StaticType();
  MeshFilter::StaticType();
  MeshRenderer::StaticType();
  ParticleSystem::StaticType();
  LineRenderer::StaticType();
}

}  // namespace fh
