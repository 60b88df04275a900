/*
 * Draws an image as a single quad. The active sprite supplies the texture rectangle, and a filled
 * image trims the local rectangle and the texture rectangle by the same fraction, which keeps the
 * visible part of the picture at its original scale.
 */
#include "platform/ui/image.h"

#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"

FH_ENUM_NAMES(fh::ImageType, {{"Simple", 0}, {"Filled", 3}})
FH_ENUM_NAMES(fh::FillMethod, {{"Horizontal", 0}, {"Vertical", 1}})

namespace fh {

FH_DEFINE_TYPE(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("overrideSprite", &Image::overrideSprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .op("SetOverrideSprite", &Image::SetOverrideSprite)
      .op("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetOverrideSprite(std::string path) {
  overrideSprite = path.empty() ? nullptr : LoadSprite(path);
}

void Image::Draw(RenderBackend& backend, const UiPlacement& frame, float screenHeight) {
  const SpritePtr& s = activeSprite();
  Rect local = frame.rect;
  Rect uv = s ? s->Uv() : Rect{0, 0, 1, 1};
  if (imageType == ImageType::Filled) {
    const float f = Clamp01(fillAmount);
    // Nothing is left to show at 0, so no quad is sent.
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float cut = local.width * (1 - f), uvCut = uv.width * (1 - f);
      // At fillAmount 0.25 a 200 wide image has a cut of 150. Origin 0 keeps the leftmost 50
      // units; origin 1 moves both left edges along by their cuts first and so keeps the rightmost
      // 50.
      if (fillOrigin == 1) local.x += cut, uv.x += uvCut;
      local.width -= cut;
      uv.width -= uvCut;
    } else {
      const float cut = local.height * (1 - f), uvCut = uv.height * (1 - f);
      // Texture rows run downwards: filling from the bottom keeps the lower part of the picture.
      if (fillOrigin == 1)
        local.y += cut;
      else
        uv.y += uvCut;
      local.height -= cut;
      uv.height -= uvCut;
    }
  }
  DrawFramedQuad(backend, frame, screenHeight, local, uv, drawColor(), s ? s->texture.get() : nullptr);
}

}  // namespace fh
