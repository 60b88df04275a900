// Toolkit sprites: sprites picked by number or name from a sprite set, with a scale of their own.
//
//   {"type": "ToolkitSprite", "collection": "Sprites/Hats", "spriteId": 3, "scale": [1, 1, 1]}
//   {"type": "ToolkitTiledSprite", "collection": "Sprites/Panel", "spriteId": 0, "dimensions": [64, 300]}
//
// A ToolkitSprite is a SpriteRenderer (colour, flips, sorting) whose sprite is the one numbered
// `spriteId` in `collection` (sprite_library.h); SetSprite switches by number or by name. `scale`
// multiplies the object's scale for this sprite alone. An id or name the collection lacks is
// logged with the object's name and the sprite stays as it was.
//
// A ToolkitTiledSprite repeats its sprite over `dimensions`, given in the sprite's pixels (so
// 300 at 100 pixels per unit is 3 units), cut at the far edges.
#pragma once

#include <string>

#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

class ToolkitSprite : public SpriteRenderer {
  FH_COMPONENT(ToolkitSprite, SpriteRenderer)
 public:
  SpriteSetPtr collection;
  int spriteId = 0;
  Vec3 scale = {1, 1, 1};

  /// Shows the sprite numbered `id` (or named `name`) of the collection.
  void SetSprite(int id);
  void SetSprite(const std::string& name);
  void SetSpriteByName(std::string name) { SetSprite(name); }
  /// Another collection and a sprite of it.
  void SetSprite(SpriteSetPtr set, int id);
  /// The shown sprite's name; "" without one.
  std::string CurrentSpriteName() const { return sprite ? sprite->name : std::string(); }

  void Awake() override;

 protected:
  Vec3 ownScale() const override { return scale; }
};

class ToolkitTiledSprite : public ToolkitSprite {
  FH_COMPONENT(ToolkitTiledSprite, ToolkitSprite)
 public:
  /// The tiled area in the sprite's pixels.
  Vec2 dimensions = {100, 100};

 protected:
  bool tiled() const override { return true; }
  Vec2 tiledArea() const override;
};

}  // namespace fh
