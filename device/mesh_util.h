// MeshUtil: textured quads for pictures that arrive at run time (catalogue banners, icons).
//
//   MeshUtil::SetTexture(item, Marketplace::Texture(banner));   // fills item's box collider
//
// Resize gives the object's mesh filter a new shared quad of half-size (sx, sy), corners
// (-sx, -sy) to (sx, sy), texture coordinates 0 to 1. Without a size it is the object's box
// collider (its local half-size, around the collider's centre), so the quad fills the box whatever
// the object's scale. SetTexture also gives the renderer a copy of its material (other objects keep
// theirs) showing `texture`, and enables it. A missing mesh filter or renderer is added.
#pragma once

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace fh {
class GameObject;
}

namespace Vantor {

struct MeshUtil {
  static void Resize(fh::GameObject& obj, fh::Vec2 halfSize, fh::Vec2 center = {0, 0});
  /// The box collider's size; nothing when the object has none.
  static void Resize(fh::GameObject& obj);
  static void SetTexture(fh::GameObject& obj, fh::TexturePtr texture, fh::Vec2 halfSize,
                         fh::Vec2 center = {0, 0});
  static void SetTexture(fh::GameObject& obj, fh::TexturePtr texture);
  /// A six-vertex plane of `width` x `height` centred on the origin (two separate triangles).
  static std::shared_ptr<fh::Mesh> createPlaneMesh(float width, float height);
};

}  // namespace Vantor
