/*
 * Puts downloaded catalogue pictures on objects already in the scene. Both components do their
 * work in a callback that runs once the catalogue is loaded, which can be long after Start, so
 * each callback holds a Ref and checks it before touching the component. MarketplaceImage chooses
 * a banner and hands it to Set; MarketplaceControl makes one background sprite that all its slots
 * share.
 */
#include "promo/marketplace_image.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "promo/marketplace.h"

namespace Vantor {

FH_DEFINE_TYPE(MarketplaceImage)
void MarketplaceImage::Reflect(fh::TypeBuilder<MarketplaceImage>& t) {
  t.field("Category", &MarketplaceImage::Category)
      .field("Id", &MarketplaceImage::Id)
      .field("OnReplace", &MarketplaceImage::OnReplace);
}

void MarketplaceImage::Start() {
  fh::Ref<MarketplaceImage> self(this);
  if (Id.empty()) {
    Marketplace::RandomBanner(Category, [self](const Banner& b) {
      if (self) self->Set(&b);
    });
    return;
  }
  Marketplace::CheckLoad([self] {
    if (!self || !Marketplace::Banners()) return;
    for (const Banner& b : *Marketplace::Banners()) {
      if (b.Id == self->Id && b.Category == self->Category) return self->Set(&b);
    }
    // No banner matched: Set returns at once on null, so the old picture stays and OnReplace does
    // not run.
    self->Set(nullptr);
  });
}

void MarketplaceImage::Set(const Banner* banner) {
  if (!banner) return;
  fh::SpritePtr sprite = Marketplace::Sprite(*banner);
  if (!sprite) return;
  bool placed = false;
  if (auto* image = gameObject().GetComponent<fh::Image>()) {
    image->sprite = sprite;
    placed = true;
  }
  if (auto* renderer = gameObject().GetComponent<fh::SpriteRenderer>()) {
    renderer->sprite = sprite;
    placed = true;
  }
  if (placed) OnReplace.Invoke();
}

FH_DEFINE_TYPE(MarketplaceControl)
void MarketplaceControl::Reflect(fh::TypeBuilder<MarketplaceControl>& t) {
  t.field("_background", &MarketplaceControl::_background);
}

void MarketplaceControl::Start() {
  fh::Ref<MarketplaceControl> self(this);
  Marketplace::CheckLoad([self] {
    if (!self || !Marketplace::UseBackground()) return;
    fh::TexturePtr picture = Marketplace::Texture("background");
    // Texture gives a 1 x 1 picture when the file is missing or refused, and this width test keeps
    // it off the background.
    if (!picture || picture->Width() <= 10) return;
    // The picture's height fills 6 world units (an orthographic half-height of 3).
    const float pixelsPerUnit = float(picture->Height()) / 6.0f;
    // A picture 1200 pixels high gives 200 pixels per unit.
    auto sprite = std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(picture, {0.5f, 0.5f}, pixelsPerUnit));
    for (auto& slot : self->_background) {
      if (slot) slot->sprite = sprite;
    }
  });
}

}  // namespace Vantor
