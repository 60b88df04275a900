// Sprite library: sprites and sprite sets by resource path, from the active resolution set.
//
// A sprite path is a set folder and a sprite name: "Sprites/apple" is the sprite "apple" of the
// set folder "Sprites" below a resource root. A set folder holds the two resolution sets "1x" and
// "2x" (sprite_set.h); the active resolution (SetSpriteResolution, "1x" until the resolution
// switch chooses) picks which one is read. A folder without resolution sets is read as one plain
// set, so "Textures/English/title" also names a lone picture "title.png". Roots are searched in
// the order Resources has them; within a root the resolution set comes first.
//
// Sets are loaded once per engine and resolution and shared; a new resolution applies to sprites
// loaded after the switch. A missing set or sprite reads as absent (nullptr); scene fields that
// name one are data errors.
//
// Scene data names sprites in fields of type SpritePtr ("sprite": "Sprites/apple") and sprite
// sets in fields of type SpriteSetPtr ("collection": "Sprites/Hats"); this header declares how
// such fields read, so include it in the .cpp that reflects them. A set's pictures are decoded
// when first drawn (sprite_set.h); a sprite named by a field is decoded as the field is read, so
// a scene's own pictures cost its load, not its first frame.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>  // Required for: the field readers' argument type
#include <string>
#include <string_view>

#include "platform/render/sprite_set.h"

namespace fh {

using SpriteSetPtr = std::shared_ptr<const SpriteSet>;

/// Chooses the resolution set for sprites loaded from now on.
void SetSpriteResolution(SpriteResolution resolution);
SpriteResolution GetSpriteResolution();

/// The sprite at `path` ("Sprites/apple"); nullptr when absent.
SpritePtr LoadSprite(std::string_view path);
/// The set folder at `path` ("Sprites/Hats"), at the active resolution; nullptr when absent.
SpriteSetPtr LoadSpriteSet(std::string_view path);

class FieldReader;
class CopyMap;
template <class T, class>
struct FieldTraits;

template <>
struct FieldTraits<SpritePtr, void> {
  static std::string name() { return "Resource<Sprite>"; }
  static void read(const nlohmann::json& j, SpritePtr& v, FieldReader& r);
  static void copy(const SpritePtr& a, SpritePtr& b, CopyMap&) { b = a; }
};

template <>
struct FieldTraits<SpriteSetPtr, void> {
  static std::string name() { return "Resource<SpriteSet>"; }
  static void read(const nlohmann::json& j, SpriteSetPtr& v, FieldReader& r);
  static void copy(const SpriteSetPtr& a, SpriteSetPtr& b, CopyMap&) { b = a; }
};

}  // namespace fh
