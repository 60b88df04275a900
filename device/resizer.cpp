/*
 * Picks a size or a picture for the object's quad once, at start, and leaves the mesh and material
 * work to MeshUtil; a later change of window or collider is not followed.
 */
#include "device/resizer.h"

#include "device/mesh_util.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/toolkit_camera.h"

namespace fh {

FH_DEFINE_TYPE(Resizer)
void Resizer::Reflect(TypeBuilder<Resizer>&) {}
FH_DEFINE_TYPE(TextureResizer)
void TextureResizer::Reflect(TypeBuilder<TextureResizer>& t) {
  t.field("_texture", &TextureResizer::_texture);
}

void Resizer::Start() {
  Camera* main = Camera::main();
  const ToolkitCamera* tk = main ? main->GetComponent<ToolkitCamera>() : nullptr;
  const BoxCollider* box = GetComponent<BoxCollider>();
  if (!tk || !box) return;
  // The whole view width is passed as a half-size: a view 10 wide gives a quad from -10 to 10.
  Vantor::MeshUtil::Resize(gameObject(), {tk->ScreenExtents().width, box->bounds().extents.y});
}

void TextureResizer::Start() {
  // A sprite may be set and still hold no texture; it then gets the plain quad.
  if (_texture && _texture->texture) {
    Vantor::MeshUtil::SetTexture(gameObject(), _texture->texture);
  } else {
    Vantor::MeshUtil::Resize(gameObject());
  }
}

}  // namespace fh
