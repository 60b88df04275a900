/*
 * Waits until the marketplace has loaded, then builds the category pages once, from top to bottom.
 * Build keeps a running depth, `sum`, measured down from the root's origin; headers and icon rows
 * are placed at negative y from it, and its final value is the page length. Titles are set before
 * anything is measured, because sizes come from the rendered text.
 */
#include "promo/market_categories.h"

#include <cmath>

#include "device/mesh_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/scrollable_area.h"
#include "promo/banner_control.h"
#include "promo/carousel.h"
#include "promo/marketplace.h"

namespace Vantor {
namespace {

// Looks on the object itself, then on its direct children; deeper descendants are not searched.
fh::TextMesh* FirstText(fh::GameObject& go) {
  if (auto* t = go.GetComponent<fh::TextMesh>()) return t;
  for (fh::Transform* child : go.transform().children()) {
    if (auto* t = child->gameObject().GetComponent<fh::TextMesh>()) return t;
  }
  return nullptr;
}

// Prefers the renderer's bounds and falls back to the first text's rendered height; 0 when there
// is neither.
float HalfHeight(fh::GameObject& go) {
  if (auto* r = go.GetComponent<fh::RenderComponent>()) return r->bounds().extents.y;
  if (auto* t = FirstText(go)) return t->RenderedSize().y / 2;
  return 0;
}

}  // namespace

FH_DEFINE_TYPE(MarketCategories)
void MarketCategories::Reflect(fh::TypeBuilder<MarketCategories>& t) {
  t.field("_bannerPrefab", &MarketCategories::_bannerPrefab)
      .field("_categoryPrefab", &MarketCategories::_categoryPrefab)
      .field("_root", &MarketCategories::_root)
      .field("_spacing", &MarketCategories::_spacing)
      .field("_categorySpacing", &MarketCategories::_categorySpacing)
      .field("_txSize", &MarketCategories::_txSize)
      .field("_scrollArea", &MarketCategories::_scrollArea);
}

// With the default sizes a width of 10.24 gives 10.24 / 1.7 = 6.02, so 6 columns. The floor of 1
// matters on narrow screens, because Build divides by this number.
int MarketCategories::Columns(float screenWidth) const {
  return std::max(1, int(std::lround(screenWidth / (_txSize + 2 * _spacing))));
}

void MarketCategories::Start() {
  if (!_root) _root = &gameObject();
  // The reference is passed as a parameter, which the routine's frame keeps. A capture would live
  // in the temporary lambda and be gone after the first wait. It is tested again after the wait
  // because the component may have been destroyed meanwhile.
  StartRoutine([](fh::Ref<MarketCategories> self) -> fh::Routine {
    while (!Marketplace::IsLoad()) co_await fh::WaitForSeconds(0.1);
    if (self) self->Build();
  }(fh::Ref<MarketCategories>(this)));
}

float MarketCategories::Build() {
  if (!_bannerPrefab || !_categoryPrefab) {
    fh::Log::Errorf("MarketCategories: [{}] needs _bannerPrefab and _categoryPrefab", gameObject().name());
    return 0;
  }
  fh::Transform& root = _root ? _root->transform() : transform();
  const fh::Camera* camera = fh::Camera::main();
  // orthographicSize is half the visible height: 3.84 at an aspect of 4:3 gives 7.68 high and
  // 10.24 wide.
  const float screenWidth = camera ? camera->orthographicSize * 2 * camera->aspect() : 10.24f;
  const int rc = Columns(screenWidth);
  float sum = 0;
  for (const Category& category : Marketplace::Categories()) {
    if (category.Id.find("general") == std::string::npos && category.Id.find("other") == std::string::npos) {
      continue;
    }
    fh::GameObject* header = _categoryPrefab->Instantiate(&root);
    // Without its header the whole category is left out, banners included.
    if (!header) continue;
    if (auto* t = FirstText(*header)) t->text = Marketplace::Title(category.Id);
    const float h = HalfHeight(*header);
    header->transform().setLocalPosition({0, -(sum + h), 0});
    sum += h + _categorySpacing * 0.5f;
    for (size_t n = 0; n < category.Banners.size(); ++n) {
      const Banner& banner = category.Banners[n];
      fh::GameObject* icon = _bannerPrefab->Instantiate(&root);
      if (!icon) continue;
      fh::TextMesh* title = FirstText(*icon);
      float titleHeight = 0;
      if (title) {
        title->text = Marketplace::Title(banner.Id);
        // At the default size a title wider than 1.5 is cut to 1.2; its height is taken after the
        // cut.
        if (title->RenderedWidth() > _txSize) Carousel::CutText(*title, _txSize - 0.3f);
        titleHeight = title->RenderedSize().y;
        // Moved only when the text sits on a child. A text on the icon itself has the icon's
        // transform, which is placed below.
        if (title->gameObject().transform().parent() == &icon->transform())
          title->transform().setLocalPosition({0, -(titleHeight / 2 + _txSize * 0.5f), 0});
      }
      icon->setName("Banner_" + category.Id + "_" + banner.Id);
      fh::BoxCollider* box = icon->GetComponent<fh::BoxCollider>();
      if (!box) box = icon->AddComponent<fh::BoxCollider>();
      // The box covers the square picture, not the title beneath it.
      box->size = {_txSize, _txSize, 1};
      box->center = {0, 0, 0};
      MeshUtil::SetTexture(*icon, Marketplace::Texture(banner.Id));
      if (auto* control = icon->GetComponent<BannerControl>()) control->Set(banner);
      const int col = int(n) % rc, row = int(n) / rc;
      // Each later row first moves down by the title height of the icon that starts it, and the
      // addition stays in `sum` for everything below.
      if (col == 0 && row > 0) sum += titleHeight;
      const float x = _txSize * 0.5f + _spacing + (_txSize + _spacing) * float(col);
      // By default x is 0.85 for column 0 and 2.45 for column 1; y is -0.85 - sum for row 0 and
      // -2.45 - sum for row 1.
      const float y = -_txSize * 0.5f - _txSize * float(row) - 0.1f - 0.1f * float(row) - sum;
      icon->transform().setLocalPosition({x, y, 0});
    }
    // Rounds up: 7 banners in 6 columns give (7 + 5) / 6 = 2 rows, and no banners give 0.
    const int rows = int((category.Banners.size() + size_t(rc) - 1) / size_t(rc));
    sum += _spacing + (_txSize + _spacing) * float(rows);
  }
  if (_scrollArea) _scrollArea->ContentLength = sum;
  return sum;
}

}  // namespace Vantor
