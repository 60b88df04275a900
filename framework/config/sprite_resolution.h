// The sprite resolution of the run: the "1x" set, or the "2x" set on large screens of capable
// devices.
//
// ChooseSpriteResolution decides from the device facts: "2x" only when the configuration's setting
// kDisable2xKey is not "true", the largest texture side is at least 4096, the smaller screen side
// is at least 1500 pixels and the device has more than 1000 MB of memory; "1x" otherwise (also
// when that setting is unreadable). CurrentSpriteResolution() applies it to this device (fh::
// Application facts and the build configuration).
//
// SpriteResolutionSwitcher, placed in the first scene, makes the choice when it is created, before
// the sprites of the next scenes load, and records it for the run: sprites named by path then come
// from that set (fh::SetSpriteResolution); SelectedSpriteResolution() reads the choice. Before any
// switcher ran the run uses "1x".
#pragma once

#include "platform/core/component.h"
#include "platform/render/sprite_set.h"

namespace Vantor {

struct SpriteResolutionFacts {
  bool disable2x = false;  ///< the configuration's kDisable2xKey setting read as "true"
  int maxTextureSize = 0;  ///< pixels
  int screenWidth = 0;     ///< pixels
  int screenHeight = 0;    ///< pixels
  int memoryMB = 0;
};

fh::SpriteResolution ChooseSpriteResolution(const SpriteResolutionFacts& facts);
/// The choice for this device and build.
fh::SpriteResolution CurrentSpriteResolution();
/// The choice recorded for the run (by SpriteResolutionSwitcher); X1 before one was made.
fh::SpriteResolution SelectedSpriteResolution();
void SelectSpriteResolution(fh::SpriteResolution resolution);

class SpriteResolutionSwitcher : public fh::Component {
  FH_COMPONENT(SpriteResolutionSwitcher, fh::Component)
 public:
  /// The configuration setting that keeps the run on "1x" when it reads "true".
  static constexpr const char* kDisable2xKey = "Disable2xSprites";

  void Awake() override;
};

}  // namespace Vantor
