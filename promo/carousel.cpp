/*
 * Builds a row of banner items and keeps it endless by moving items that pass one edge to the
 * other end. Start waits for the catalogue, then UpdateApps creates and places the items, centres
 * one and reads the edges from the strip's collider. A touch stops all motion and timers, drag
 * events shift every item by the finger's step, and the release calls Align, which snaps the row
 * and starts the timers again. The wrap checks run during drags and after each snap or slide, and
 * use the items' world positions.
 */
#include "promo/carousel.h"

#include <algorithm>
#include <cmath>

#include "device/mesh_util.h"
#include "platform/anim/tweens.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/text_mesh.h"
#include "promo/banner_control.h"
#include "promo/marketplace.h"

namespace Vantor {
namespace {

constexpr float kSnapSeconds = 0.5f;
constexpr float kSlideSeconds = 0.9f;
// Longer than the snap, so the check finds the items at rest.
constexpr float kWrapCheckAfterSnap = 0.6f;
constexpr int kMinItems = 8;

// Round(0.004, 2) is 0 and Round(0.126, 2) is 0.13, within float precision.
float Round(float v, int decimals) {
  const float f = std::pow(10.0f, float(decimals));
  return std::nearbyint(v * f) / f;  // the default rounding mode rounds a midpoint to even
}

fh::BoxCollider* Box(const fh::GameObject& go) { return go.GetComponent<fh::BoxCollider>(); }

}  // namespace

FH_DEFINE_TYPE(Carousel)
void Carousel::Reflect(fh::TypeBuilder<Carousel>& t) {
  t.field("_camera", &Carousel::_camera)
      .field("_movedObjPrefab", &Carousel::_movedObjPrefab)
      .field("_autoSlide", &Carousel::_autoSlide)
      .field("_autoSlideSpeed", &Carousel::_autoSlideSpeed)
      .field("_bannerOffset", &Carousel::_bannerOffset)
      .op("AutoSlide", &Carousel::AutoSlide)
      .op("CheckMoveObjLeftOut", &Carousel::CheckMoveObjLeftOut)
      .op("CheckMoveObjRightOut", &Carousel::CheckMoveObjRightOut)
      .op("UpdateApps", &Carousel::UpdateApps);
}

Carousel::Carousel() {
  touches_.On(fh::GestureEvent::TouchStart, [this](const fh::Gesture& g) {
    fh::GameObject* picked = g.picked.ref.get();
    if (_movedObjs.empty() || !picked || picked->tag() != "Carousel") return;
    _touch = true;
    KillTweens();
    // Drops the pending wrap checks and the repeating slide, which would otherwise move items
    // under the finger. Align schedules them again on release.
    CancelInvoke();
    _deviation = 0;
    _initTouchPos = TouchWorld(g);
  });
  touches_.On(fh::GestureEvent::TouchDown, [this](const fh::Gesture& g) {
    if (_movedObjs.empty() || !_touch) return;
    const fh::Vec2 p = TouchWorld(g);
    const float dx = _initTouchPos.x - p.x;
    // Steps that round to 0, under about 0.005 units, keep the former direction, so a trembling
    // finger does not flip it. A positive sign means a drag to the left.
    if (Round(dx, 2) != 0) _deltaVectorSign = dx > 0 ? 1.0f : -1.0f;
    // The sum is signed: a drag out and back cancels itself and does not count as a swipe.
    _deviation += Round(dx, 4);
    if (dx > 0) {
      CheckMoveObjLeftOut();
    } else {
      CheckMoveObjRightOut();
    }
    // The start point follows the finger, which makes dx the step since the last event and not the
    // whole drag.
    _initTouchPos = p;
    MoveAll(-dx);
  });
  touches_.On(fh::GestureEvent::TouchUp, [this](const fh::Gesture&) {
    if (_movedObjs.empty()) return;
    if (_touch) Align();
    _touch = false;
  });
}

void Carousel::Start() {
  // The Ref is passed as a parameter because parameters are copied into the coroutine's frame; a
  // capture would die with the temporary lambda at the first wait.
  StartRoutine([](fh::Ref<Carousel> self) -> fh::Routine {
    while (!Marketplace::IsLoad()) co_await fh::WaitForSeconds(0.1);
    if (self) self->UpdateApps();
  }(fh::Ref<Carousel>(this)));
}

// Forgets a drag that was cut off when the component was disabled.
void Carousel::OnEnable() { _touch = false; }

fh::Vec2 Carousel::TouchWorld(const fh::Gesture& g) const {
  fh::Camera* camera = _camera ? _camera.get() : fh::Camera::main();
  // The distance along z from the camera to the strip, so that the touch is taken in the strip's
  // own plane: a camera at z -10 and a strip at 0 give 10.
  const float depth = camera ? transform().position().z - camera->transform().position().z : 10.0f;
  const fh::Vec3 w = g.WorldPoint(depth);
  return {w.x, w.y};
}

float Carousel::HalfWidth(const fh::GameObject& item) {
  const fh::BoxCollider* box = Box(item);
  return box ? box->bounds().extents.x : 0.5f;
}

void Carousel::UpdateApps() {
  const std::vector<Banner>* big = Marketplace::BigBanners();
  // The strip is built once; a later call finds items and does nothing. This is also where the
  // empty list is stopped, which CreateMovedObject relies on.
  if (!big || big->empty() || !_movedObjs.empty()) return;
  CreateMovedObject();
  if (_movedObjs.empty()) return;
  Align();
  if (fh::BoxCollider* box = Box(gameObject())) {
    const fh::Bounds b = box->bounds();
    _leftEdge = b.min().x;
    _rightEdge = b.max().x;
  }
}

// The dots are added after the cutting and are not measured, so the result is wider than `size` by
// their width.
void Carousel::CutText(fh::TextMesh& text, float size) {
  std::string s = text.text;
  // Whole UTF-8 characters come off the end, never half of one.
  while (!s.empty() && text.RenderedWidth() > size) {
    size_t cut = s.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.erase(cut);
    // The text has to be set on each pass, since RenderedWidth() measures what the mesh holds.
    text.text = s;
  }
  text.text = s + "...";
}

void Carousel::CreateMovedObject() {
  if (!_movedObjPrefab) {
    fh::Log::Errorf("Carousel: [{}] has no item template (_movedObjPrefab)", gameObject().name());
    return;
  }
  std::vector<Banner> list = *Marketplace::BigBanners();
  // A separate copy is needed because a vector must not insert its own range into itself. Whole
  // lists are appended, so the catalogue order also holds where the two ends meet. An empty list
  // would loop here for good.
  const std::vector<Banner> once = list;
  while (list.size() < kMinItems) list.insert(list.end(), once.begin(), once.end());
  const int n = int(list.size());
  for (int i = 0; i < n; ++i) {
    fh::GameObject* item = _movedObjPrefab->Instantiate(&transform());
    if (!item) {
      fh::Log::Errorf("Carousel: [{}] could not make item {}", gameObject().name(), i);
      return;
    }
    item->setName(gameObject().name() + std::to_string(i));
    MeshUtil::SetTexture(*item, Marketplace::Texture(list[i].Id));
    if (auto* control = item->GetComponent<BannerControl>()) control->Set(list[i]);
    if (!item->transform().children().empty()) {
      if (auto* title = item->transform().children().front()->gameObject().GetComponent<fh::TextMesh>()) {
        title->text = Marketplace::Title(list[i].Id);
        const float width = HalfWidth(*item) * 2;
        // A title may overhang a little: with an item 2 wide, only one over 2.4 is cut, down to
        // 1.6 to leave room for the dots.
        if (title->RenderedWidth() > width + 0.4f) CutText(*title, width - 0.4f);
      }
    }
    _movedObjs.emplace_back(item);
  }
  const float w = HalfWidth(*_movedObjs.front()) * 2;
  // With 8 items 1 wide and an offset of 0.2, total is 8 + 6 * 0.1 = 8.6. The first item stands at
  // -4.3 + 1.6 = -2.7 from the strip's centre and the others follow 1.2 apart. The total also
  // sizes the collider from which the wrap edges are read.
  const float total = w * float(n) + float(n - 2) * 0.1f;
  const fh::Vec3 origin = transform().position();
  for (int i = 0; i < n; ++i) {
    fh::Transform& t = _movedObjs[i]->transform();
    const float x = origin.x - total / 2 + _bannerOffset * float(n) +
                    float(i) * (HalfWidth(*_movedObjs[i]) * 2 + _bannerOffset);
    t.setPosition({x, origin.y, origin.z});
  }
  fh::BoxCollider* box = Box(gameObject());
  if (!box) box = gameObject().AddComponent<fh::BoxCollider>();
  // NOTE: thinner than the items' boxes, so that a touch on an item picks the item (equal hits go
  // to the collider made first, which is the strip's).
  box->size = {total, 1, 0.5f};
  box->center = {-w / 2, 0, 0};
}

void Carousel::MoveAll(float dx) {
  for (auto& item : _movedObjs) {
    if (item) item->transform().Translate({dx, 0, 0});
  }
}

void Carousel::KillTweens() {
  for (auto& item : _movedObjs) {
    if (item) fh::Tweens::Kill(item->transform(), true);
  }
}

// After a swipe of more than 0.4 units, only items on the side being pulled in count. With items
// at -0.5 and 0.7, a drag of 0.5 to the left picks 0.7, while one of 0.3 picks -0.5 as the
// nearest. If no item qualifies the result is 0 and the row stays put.
float Carousel::FindNearMovedGO() const {
  const float cx = transform().position().x;
  float best = 0;
  bool found = false;
  auto consider = [&](const fh::GameObject& item) {
    const float d = item.transform().position().x - cx;
    if (!found || std::abs(d) < std::abs(best)) {
      best = d;
      found = true;
    }
  };
  const bool swipe = std::abs(_deviation) > 0.4f;
  for (const auto& item : _movedObjs) {
    if (!item) continue;
    const bool left = item->transform().position().x < cx;
    if (swipe && _deltaVectorSign < 0 && !left) continue;
    if (swipe && _deltaVectorSign > 0 && left) continue;
    consider(*item);
  }
  return best;
}

void Carousel::Align() {
  // One offset is used for all items, which keeps their spacing.
  const float d = FindNearMovedGO();
  for (auto& item : _movedObjs) {
    if (!item) continue;
    fh::Transform& t = item->transform();
    fh::Tweens::MoveX(t, t.position().x - d, kSnapSeconds);
  }
  if (_autoSlide) InvokeRepeating("AutoSlide", _autoSlideSpeed, _autoSlideSpeed);
  Invoke("CheckMoveObjLeftOut", kWrapCheckAfterSnap);
  Invoke("CheckMoveObjRightOut", kWrapCheckAfterSnap);
}

void Carousel::AutoSlide() {
  for (auto& item : _movedObjs) {
    if (!item) continue;
    fh::Transform& t = item->transform();
    // One item's step, 1.2 for a width of 1 and an offset of 0.2. Each item uses its own width, so
    // the spacing holds only while all are equally wide.
    fh::Tweens::MoveX(t, t.position().x - (_bannerOffset + HalfWidth(*item) * 2), kSlideSeconds);
  }
  Invoke("CheckMoveObjLeftOut", kSlideSeconds);
  Invoke("CheckMoveObjRightOut", kSlideSeconds);
}

// NOTE: items that are out are moved nearest-the-edge first, so that two items leaving one end in
// the same check come in at the other end in their order; taken in array order they would swap,
// and the strip would no longer repeat the banners in catalogue order.
std::vector<fh::GameObject*> Carousel::ItemsByX(bool descending) const {
  std::vector<fh::GameObject*> items;
  for (const auto& item : _movedObjs) {
    if (item) items.push_back(item.get());
  }
  // Stable, so items at the same x keep their array order.
  std::stable_sort(items.begin(), items.end(), [descending](fh::GameObject* a, fh::GameObject* b) {
    const float xa = a->transform().position().x, xb = b->transform().position().x;
    return descending ? xa > xb : xa < xb;
  });
  return items;
}

void Carousel::CheckMoveObjLeftOut() {
  for (fh::GameObject* item : ItemsByX(false)) {
    if (item->transform().position().x >= _leftEdge) continue;
    // Tweens end before any position is read; one still running would drag the item away from its
    // new place.
    KillTweens();
    // Looked up again for each item, because an item wrapped just before is now the last one. With
    // the last at 3, half widths of 0.5 and an offset of 0.2, the new x is 4.2.
    const fh::GameObject* last = ItemsByX(true).front();
    const fh::Vec3 p = item->transform().position();
    const float x = last->transform().position().x + HalfWidth(*last) + _bannerOffset + HalfWidth(*item);
    item->transform().setPosition({x, p.y, p.z});
  }
}

void Carousel::CheckMoveObjRightOut() {
  for (fh::GameObject* item : ItemsByX(true)) {
    if (item->transform().position().x <= _rightEdge) continue;
    KillTweens();
    // The mirror case: with the first item at -3 and the same sizes, the new x is -4.2.
    const fh::GameObject* first = ItemsByX(false).front();
    const fh::Vec3 p = item->transform().position();
    const float x = first->transform().position().x - HalfWidth(*first) - _bannerOffset - HalfWidth(*item);
    item->transform().setPosition({x, p.y, p.z});
  }
}

}  // namespace Vantor
