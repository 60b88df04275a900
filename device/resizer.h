// Resizer and TextureResizer: quads sized at start (MeshUtil does the mesh work).
//
// Resizer: a quad twice the visible width (half-size = the screen extents width of the main
// camera's ToolkitCamera) and as tall as the object's box collider, for strips that run past both
// sides of the screen. Nothing happens without that camera or the collider.
// TextureResizer: with `_texture` set, the object's collider-sized quad shows it on its own copy
// of the material; without, it only gets the collider-sized quad.
#pragma once

#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace fh {

class Resizer : public Component {
  FH_COMPONENT(Resizer, Component)
 public:
  void Start() override;
};

class TextureResizer : public Component {
  FH_COMPONENT(TextureResizer, Component)
 public:
  /// A picture from the sprite sets (its whole texture is shown).
  SpritePtr _texture;
  void Start() override;
};

}  // namespace fh
