/*
 * Lets a dragged hat swap sprites with the worn one, then glides the item back to its place. The
 * touch handlers set Picked and AtHome, and Update reads them: a picked hat is moved by Drag
 * alone, a hat at home only records its position, and the remaining case is the flight. The swap
 * exchanges sprite ids, while the objects keep their roles.
 */
#include "character/hat_changer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "character/character.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/toolkit_sprite.h"

namespace fh {

FH_DEFINE_TYPE(HatChanger)
void HatChanger::Reflect(TypeBuilder<HatChanger>& t) {
  t.field("Target", &HatChanger::Target)
      .field("SecondTarget", &HatChanger::SecondTarget)
      .field("CharacterAnimation", &HatChanger::CharacterAnimation)
      .field("_bell", &HatChanger::_bell)
      .field("_spr", &HatChanger::_spr)
      .op("ChangeHat", &HatChanger::ChangeHat);
}

namespace {

// Clamping keeps a long frame from overshooting: a rate of 15 over 0.1 s is 1.5, which becomes 1
// and lands on the target.
template <class V>
V Toward(V from, V to, float t) {
  return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

float DistanceXY(Vec3 a, Vec3 b) { return glm::length(Vec2(a) - Vec2(b)); }

}  // namespace

void HatChanger::Awake() {
  sprite_ = GetComponent<ToolkitSprite>();
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    Picked = true;
    AtHome = false;
  });
  // Not limited to touches on this hat, so the drag goes on when the finger runs ahead of it;
  // Picked filters out the rest.
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) { Drag(g); });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture&) { Release(); });
}

void HatChanger::Start() { _startPosition = transform().position(); }

float HatChanger::FrontZ() const {
  const ToolkitSprite* t = Target.get();
  return (t ? t->transform().position().z : transform().position().z) - kFrontOffset;
}

void HatChanger::Drag(const Gesture& g) {
  if (!Picked) return;
  const float z = FrontZ();
  const Camera* cam = Camera::main();
  // The gesture projects at a distance in front of the camera; the hat wants a world depth.
  const Vec3 point = g.WorldPoint(cam ? z - cam->transform().position().z : z);
  Transform& tr = transform();
  tr.setPosition(Toward(tr.position(), Vec3(point.x, point.y, z), 15.0f * Time::deltaTime));
  tr.setLocalScale(Toward(tr.localScale(), Vec3(1, 1, 1), 6.0f * Time::deltaTime));
}

void HatChanger::Release() {
  // Depth is left out because a dragged hat is drawn toward a plane kFrontOffset in front of
  // Target, well beyond the 2 units allowed.
  if (Picked && Target && DistanceXY(transform().position(), Target->transform().position()) <= 2.0f)
    ChangeHat();
  Picked = false;
}

void HatChanger::ChangeHat() {
  ToolkitSprite* head = Target.get();
  ToolkitSprite* item = sprite_.get();
  if (!head || !item) return;
  // Both ids are read before either sprite is written, or the worn one would be lost.
  const int worn = head->spriteId, mine = item->spriteId;
  head->SetSprite(mine);
  if (ToolkitSprite* second = SecondTarget.get()) second->SetSprite(mine);
  item->SetSprite(worn);
  if (Character* c = Character::Instance()) c->PlayAnimation(CharacterAnimation);
}

void HatChanger::Update() {
  Transform& tr = transform();
  // NOTE: only the room's placement moves a resting hat (a window turned upright puts the wardrobe
  // elsewhere), so wherever it rests is its home.
  if (!Picked && AtHome) _startPosition = tr.position();
  if (!Picked && !AtHome) {
    if (glm::distance(tr.position(), _startPosition) >= 0.005f) {
      tr.setPosition(Toward(tr.position(), _startPosition, 6.0f * Time::deltaTime));
      tr.setLocalScale(Toward(tr.localScale(), kShelfScale, 2.0f * Time::deltaTime));
    }
    // Runs after the move above, whose z step it overrides, so the hat stays in front until it is
    // near the shelf.
    if (DistanceXY(tr.position(), _startPosition) >= 0.5f) {
      Vec3 p = tr.position();
      p.z = FrontZ();
      tr.setPosition(p);
    }
    // The scale closes more slowly than the position, so it is set exactly on arrival.
    if (glm::distance(tr.position(), _startPosition) <= 0.005f) {
      tr.setLocalScale(kShelfScale);
      AtHome = true;
    }
  }
  if (AudioSourceComponent* bell = _bell.get()) {
    const ToolkitSprite* head = Target.get();
    bell->SetPlayOnAwake(head && head->CurrentSpriteName() == _spr);
  }
}

}  // namespace fh
