// Prize: one reward of the prize chest. Once won, its picture is put on the folk (`TargetSprites`,
// sprite renderers on the folk that show nothing until then).
//
//   {"PrizeName": "Star", "TargetSprites": ["Folk/Body/Badge"], "PrizeSprite": "Sprites/prize_star",
//    "PrizeAnimation": {"Layer": 0, "Animation": "Prize"}}
//
// `PrizeInChestSprite` is the picture inside the chest; unset, it is the prize picture. Pictures
// are named by sprite path (a sprite set and a name), as everywhere in scene data.
#pragma once

#include <string>
#include <vector>

#include "framework/util/animation_reference.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"

namespace fh {

class SpriteRenderer;

struct Prize {
  FH_RECORD(Prize)
  std::string PrizeName;
  std::vector<Ref<SpriteRenderer>> TargetSprites;
  SpritePtr PrizeSprite;
  SpritePtr PrizeInChestSprite;
  bool Achieved = false;
  Vantor::AnimationReference PrizeAnimation;

  /// Fills in the in-chest picture when unset; once achieved, shows the prize on its targets.
  void Check();
};

}  // namespace fh
