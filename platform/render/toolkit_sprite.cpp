// Toolkit sprites: sprite by number or name within a set, own scale, tiling in pixels.

#include "platform/render/toolkit_sprite.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(ToolkitSprite)

void ToolkitSprite::Reflect(TypeBuilder<ToolkitSprite>& t) {
  t.field("collection", &ToolkitSprite::collection)
      .field("spriteId", &ToolkitSprite::spriteId)
      .field("scale", &ToolkitSprite::scale)
      .op("SetSprite", static_cast<void (ToolkitSprite::*)(int)>(&ToolkitSprite::SetSprite))
      .op("SetSpriteByName", &ToolkitSprite::SetSpriteByName);
}

void ToolkitSprite::Awake() {
  if (collection && !sprite) SetSprite(spriteId);
  // A sprite named by path in data: the id follows it, so callers that swap by id see this one.
  if (collection && sprite) {
    if (const int id = collection->IdOf(sprite->name); id >= 0) spriteId = id;
  }
}

void ToolkitSprite::SetSprite(int id) {
  SpritePtr s = collection ? collection->Find(id) : nullptr;
  if (!s) {
    Log::Errorf("ToolkitSprite: [{}] has no sprite {} in its collection", gameObject().name(), id);
    return;
  }
  spriteId = id;
  sprite = std::move(s);
}

void ToolkitSprite::SetSprite(const std::string& name) {
  SpritePtr s = collection ? collection->Find(name) : nullptr;
  if (!s) {
    Log::Errorf("ToolkitSprite: [{}] has no sprite \"{}\" in its collection", gameObject().name(), name);
    return;
  }
  spriteId = s->id;
  sprite = std::move(s);
}

void ToolkitSprite::SetSprite(SpriteSetPtr set, int id) {
  collection = std::move(set);
  SetSprite(id);
}

FH_DEFINE_TYPE(ToolkitTiledSprite)

void ToolkitTiledSprite::Reflect(TypeBuilder<ToolkitTiledSprite>& t) {
  t.field("dimensions", &ToolkitTiledSprite::dimensions);
}

Vec2 ToolkitTiledSprite::tiledArea() const {
  return sprite ? dimensions / sprite->pixelsPerUnit : Vec2{0, 0};
}

}  // namespace fh
