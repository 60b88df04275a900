/*
 * Places one sprite relative to the nearest of several targets and fades it by how far it lies
 * from its rest place. Awake captures the area and the rest offset once, and Update relies on both
 * every frame. GetDraggedObject chooses the target with the same DistanceTo measure that later
 * drives the fade.
 */
#include "scenes/auto_shadow.h"

#include <algorithm>
#include <limits>

#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_component.h"
#include "platform/render/toolkit_sprite.h"

namespace fh {

FH_DEFINE_TYPE(AutoShadow)
void AutoShadow::Reflect(TypeBuilder<AutoShadow>& t) {
  t.field("_minDist", &AutoShadow::_minDist)
      .field("Targets", &AutoShadow::Targets)
      .field("FadeDistance", &AutoShadow::FadeDistance)
      .field("Move", &AutoShadow::Move)
      .field("Scale", &AutoShadow::Scale);
}

float AutoShadow::DistanceTo(const GameObject& target) const {
  const Vec3 d = transform().position() - target.transform().position() - _offset;
  return glm::length(Vec2(d.x, d.y));
}

GameObject* AutoShadow::GetDraggedObject(bool isMaxDist, bool ignoreHided) const {
  GameObject* best = nullptr;
  float bestDistance = isMaxDist ? 0.0f : std::numeric_limits<float>::max();
  for (const auto& ref : Targets) {
    GameObject* t = ref.get();
    if (!t) continue;
    if (ignoreHided) {
      if (!t->activeInHierarchy()) continue;
      if (const RenderComponent* r = t->GetComponent<RenderComponent>(); r && !r->enabled()) continue;
    }
    const float d = DistanceTo(*t);
    if (isMaxDist ? d > bestDistance : d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

void AutoShadow::Awake() {
  if (BoxCollider* c = GetComponent<BoxCollider>()) {
    _collider = c;
    _bounds = c->bounds();
    c->setEnabled(false);
  }
  _base = GetComponent<ToolkitSprite>();
  // Cleared before the search because DistanceTo subtracts it; the nearest target is thus found by
  // plain distance.
  _offset = Vec3(0);
  // NOTE: a shadow without targets keeps a zero offset instead of failing.
  if (GameObject* nearest = GetDraggedObject(false, false)) {
    _offset = transform().position() - nearest->transform().position();
  }
}

void AutoShadow::Update() {
  ToolkitSprite* sprite = _base.get();
  float alpha = 0;
  if (GameObject* t = GetDraggedObject(false, true)) {
    // Only the size is refreshed. The centre stays where Awake found it, so the area does not
    // travel with the shadow.
    if (const BoxCollider* c = _collider.get(); c && c->enabled()) _bounds.setSize(c->bounds().size());
    if (Move) {
      const Vec3 p = _bounds.ClosestPoint(t->transform().position() + _offset);
      const Vec3 own = transform().position();
      transform().setPosition({p.x, p.y, own.z});
    }
    // Measured after the move, so with Move on it is just the part that clamping to the area left
    // over. With _minDist 1, FadeDistance 4 and a distance of 3, beyond is 2 and alpha is 0.5.
    const float beyond = DistanceTo(*t) - _minDist;
    alpha =
        FadeDistance > 0 ? 1.0f - std::clamp(beyond / FadeDistance, 0.0f, 1.0f) : (beyond <= 0 ? 1.0f : 0.0f);
    if (Scale && sprite) sprite->scale = Vec3(alpha);
  }
  if (sprite) sprite->color.a = alpha;
}

}  // namespace fh
