// Render types for scene files.
#include "platform/render/register_types.h"

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

void RegisterRenderTypes() {
  Camera::StaticType();
  SpriteRenderer::StaticType();
}

}  // namespace fh
