/*
 * Puts randomly drawn catalogue banners on three kinds of button and decides what a press on them
 * does. Each component asks Marketplace for its data when it starts or is enabled, and fills
 * itself in from a callback that holds a Ref to the component and gives up once that Ref is null.
 * BannerButton and UIMiniBanner keep a copy of the drawn banner for the later press; MiniBanner
 * keeps none. Until a banner is drawn, UIMiniBanner ignores clicks, while BannerButton acts as a
 * plain AnimateButton.
 */
#include "promo/banner_button.h"

#include <algorithm>

#include "device/mesh_util.h"
#include "framework/scene/parental_gate_hook.h"
#include "framework/scene/scene_manager.h"
#include "framework/tracking/event_tracker.h"
#include "framework/util/shuffle_util.h"
#include "platform/anim/animator_component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "promo/marketplace.h"

namespace Vantor {
namespace {

// Any non-empty value counts, so "0" makes a banner external too; an empty value is the same as no
// parameter.
bool External(const Banner& b) {
  auto e = b.Param("external");
  return e && !e->empty();
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] BannerButton
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(BannerButton)
void BannerButton::Reflect(fh::TypeBuilder<BannerButton>& t) {
  t.field("_category", &BannerButton::_category)
      .field("_trackerEvent", &BannerButton::_trackerEvent)
      .field("_spriteRenderer", &BannerButton::_spriteRenderer);
}

void BannerButton::Awake() {
  if (_trackerEvent.empty()) _trackerEvent = "BannerButtonClicked";
  // A renderer set in the scene data is kept. The search covers direct children only; if none has
  // a renderer the pointer stays null, and the button still gets its banner, just without a
  // picture.
  if (!_spriteRenderer) {
    for (fh::Transform* child : transform().children()) {
      if (auto* r = child->gameObject().GetComponent<fh::SpriteRenderer>()) {
        _spriteRenderer = r;
        break;
      }
    }
  }
  fh::Ref<BannerButton> self(this);
  Marketplace::RandomBanner(_category, [self](const Banner& b) {
    if (!self) return;
    self->_banner = b;
    if (self->_spriteRenderer) self->_spriteRenderer->sprite = Marketplace::Sprite(b);
  });
}

void BannerButton::Pressed() {
  if (_banner) {
    // Logged before the branch, so external and ordinary presses are both reported. A press that
    // comes before the banner is not logged and goes straight to the base class.
    EventTracker::Log(_trackerEvent, {"id", _banner->Id}, false);
    if (External(*_banner)) {
      Marketplace::Open(*_banner);
      return;
    }
  }
  AnimateButton::Pressed();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] MiniBanner
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(MiniBanner)
void MiniBanner::Reflect(fh::TypeBuilder<MiniBanner>&) {}

void MiniBanner::Start() {
  if (auto* box = gameObject().GetComponent<fh::BoxCollider>()) box->setEnabled(false);
  if (auto* r = gameObject().GetComponent<fh::MeshRenderer>()) r->setEnabled(false);
  Marketplace::SetLocked(true);
  fh::Ref<MiniBanner> self(this);
  Marketplace::CheckLoad([self] {
    if (!self) return;
    const auto* buttons = Marketplace::Buttons();
    // The big banners only have to exist and may be an empty list; the buttons must hold at least
    // one banner to draw from. Each early return here leaves the collider disabled.
    if (!buttons || !Marketplace::BigBanners() || buttons->empty()) return;
    const Banner b = ShuffleUtil::RandomGet(*buttons);
    fh::TexturePtr picture = Marketplace::Texture(b.Id);
    if (!picture) return;
    if (auto* box = self->gameObject().GetComponent<fh::BoxCollider>()) box->setEnabled(true);
    MeshUtil::SetTexture(self->gameObject(), picture);
    if (auto* animator = self->gameObject().GetComponent<fh::AnimatorComponent>()) {
      animator->setEnabled(true);
      animator->Play("Default", 0, 0.0f);
    }
  });
}

// -----------------------------------------------------------------------------------------------
// [SECTION] UIMiniBanner
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(UIMiniBanner)
void UIMiniBanner::Reflect(fh::TypeBuilder<UIMiniBanner>& t) {
  t.field("_image", &UIMiniBanner::_image)
      .field("_category", &UIMiniBanner::_category)
      .field("OnLoad", &UIMiniBanner::OnLoad)
      .op("Click", &UIMiniBanner::Click);
}

void UIMiniBanner::OnEnable() {
  if (!_image) _image = gameObject().GetComponent<fh::Image>();
  Marketplace::SetLocked(true);
  fh::Ref<UIMiniBanner> self(this);
  Marketplace::CheckLoad([self] {
    if (self) self->Load();
  });
}

// Draws afresh on each call, so enabling the component again may change its banner. With no
// candidate it returns early: a banner and picture from before stay, and OnLoad does not fire.
void UIMiniBanner::Load() {
  std::vector<Banner> candidates;
  if (_category.empty()) {
    if (const auto* buttons = Marketplace::Buttons()) candidates = *buttons;
  } else {
    for (const Banner& b : Marketplace::AllBanners()) {
      if (std::find(_category.begin(), _category.end(), b.Category) != _category.end())
        candidates.push_back(b);
    }
  }
  if (candidates.empty()) return;
  _banner = ShuffleUtil::RandomGet(candidates);
  if (_image) {
    fh::SpritePtr sprite = Marketplace::Sprite(*_banner);
    _image->sprite = sprite;
    if (auto* rect = _image->gameObject().GetComponent<fh::RectTransform>())
      rect->sizeDelta = {sprite->rect.width, sprite->rect.height};
  }
  OnLoad.Invoke();
}

// The catalogue is a gated scene: from a scene outside the parents' area it opens behind the gate.
void UIMiniBanner::OpenCatalogue() {
  // Being constexpr, the name can be read inside the lambda below without a capture.
  constexpr const char* kCatalogue = "Marketplace";
  if (!SceneManager::IsGated(kCatalogue) ||
      SceneManager::IsGated(fh::Engine::Current().scenes().activeScene().name)) {
    SceneManager::Load(kCatalogue, true);
    return;
  }
  ParentalGateHook::Request([] {
    // The permit is given only in the gate's callback and comes before the load, because the
    // catalogue is a gated scene at this point.
    SceneManager::PermitGated(kCatalogue);
    SceneManager::Load(kCatalogue, true);
  });
}

// The category is tested first, so a banner from outside "buttons" goes to OnClick even when it
// has "external".
void UIMiniBanner::Click() {
  if (!_banner) return;
  if (_banner->Category != "buttons") {
    if (OnClick) OnClick(*_banner);
  } else if (!External(*_banner)) {
    OpenCatalogue();
  } else {
    Marketplace::Open(*_banner);
  }
}

}  // namespace Vantor
