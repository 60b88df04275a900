// Food: what a folk can be given, and which of its two values that raises.
//
//   {"Name": "Apple", "Influence": "Health", "Amount": 0.2, "WishSprite": "Sprites/apple",
//    "Reaction": {"Layer": 0, "Animation": "Yum"}}
//
// `Name` is the key that FolkFeeder.FeedByName and the folk's current wish match (exactly).
// `Amount` is in the folk's value units (the records run from Min 0.05 to Max 2 by default); the
// records clamp whatever is added, so a negative or huge amount cannot leave the range.
// `WishSprite` is shown in the thought bubble while the folk wishes for this food, and `Reaction`
// is the folk's thank-you when it gets the food it wished for.
#pragma once

#include <string>

#include "framework/util/animation_reference.h"
#include "platform/core/reflect.h"
#include "platform/core/registry.h"
#include "platform/render/sprite.h"

namespace fh {

/// Which value a food raises. Stored as these numbers in scene data.
enum class FoodType { Health = 0, Mood = 1 };

struct Food {
  FH_RECORD(Food)
  std::string Name;
  FoodType Influence = FoodType::Health;
  float Amount = 0.2f;
  SpritePtr WishSprite;
  Vantor::AnimationReference Reaction;
};

/// What a folk wishes for: a copy of a food's name, reaction and picture.
struct Wish {
  std::string Name;
  Vantor::AnimationReference Reaction;
  SpritePtr WishSprite;
};

}  // namespace fh

FH_ENUM_NAMES(fh::FoodType, {{"Health", 0}, {"Mood", 1}})
