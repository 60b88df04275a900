// Image: a sprite (or a plain colour) stretched over its rectangle, optionally only partly filled.
//
// The sprite drawn is `overrideSprite` when set, else `sprite`; with neither the rectangle is
// filled with `color`. Scene data names sprites by path ("sprite": "Sprites/apple", see
// render's sprite_library.h); SetOverrideSprite(path) swaps the picture by path (an empty or
// missing path clears the override so the image's own sprite shows again).
//
// Filled images (`imageType` Filled) show `fillAmount` (0..1) of the picture: Horizontal fills from
// the left (`fillOrigin` 0) or the right (1), Vertical from the bottom (0) or the top (1); the
// picture is cut, not squeezed.
#pragma once

#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace fh {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
  FH_COMPONENT(Image, Graphic)
 public:
  SpritePtr sprite;
  SpritePtr overrideSprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;

  /// The sprite that is drawn (override first); nullptr for a plain colour.
  const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  void SetOverrideSprite(std::string path);
  void SetFillAmount(float amount) { fillAmount = amount; }

  void Draw(RenderBackend& backend, const UiPlacement& frame, float screenHeight) override;
};

}  // namespace fh
