// Layers: the 32 physics layers every scene object belongs to, their names, and layer masks.
//
// A layer is an index in [0, 32); a mask has bit `1 << layer` set for each layer it selects. The
// built-in layers always carry their names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2 and
// "UI" 5; "Character" 8 is named by default and, like layers 3, 4 and 6 to 31, can be renamed by
// the project. Names are looked up exactly (case matters). The name table is process-wide and
// belongs to the main thread.
//
// Failures: an unknown name is layer -1 and selects nothing in a mask; an index outside [0, 32)
// has no name and no bit; renaming a built-in layer or an index outside the range is refused with
// a warning.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fh {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kTransparentFXLayer = 1;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kUILayer = 5;
inline constexpr int kCharacterLayer = 8;

inline constexpr LayerMask kEverythingMask = ~LayerMask(0);
inline constexpr LayerMask kNothingMask = 0;
/// What ray casts select unless told otherwise: every layer except "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask(1) << kIgnoreRaycastLayer);

/// The bit of one layer; 0 for an index outside [0, 32).
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask(1) << layer : 0;
}
/// True when `mask` selects `layer`.
constexpr bool MaskHas(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

class Layers {
 public:
  /// The lowest layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The layer's name; empty for an unnamed layer or an index outside the range.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  /// Names (or, with an empty name, unnames) a user layer. Returns false and logs a warning for a
  /// built-in layer or an index outside the range.
  static bool SetName(int layer, std::string_view name);
  /// Back to the built-in names and "Character" on layer 8.
  static void Reset();
};

}  // namespace fh
