/*
 * Leans a sprite toward a watched point with two easing steps a frame, one back to rest and one
 * toward the aim. Start has to record the rest position first, since both steps and Aim measure
 * from it. The target is read afresh each frame, so a change of it needs no notice.
 */
#include "scenes/pupil_watcher.h"

#include <algorithm>
#include <cmath>

#include "character/character.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(PupilWatcher)
void PupilWatcher::Reflect(TypeBuilder<PupilWatcher>& t) {
  t.field("MaxDistance", &PupilWatcher::MaxDistance)
      .field("_enable", &PupilWatcher::_enable)
      .field("_disable", &PupilWatcher::_disable);
}

namespace {
constexpr float kRate = 6;  // per second

// The clamp keeps a long frame from passing the goal: 0.25 s at 6 per second gives 1.5, cut to 1.
Vec3 Toward(Vec3 from, Vec3 to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void PupilWatcher::Start() { _startPos = transform().localPosition(); }

Vec3 PupilWatcher::Aim(Vec3 p, Vec3 current) const {
  const float dx = p.x - _startPos.x;
  const float dy = p.y - _startPos.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Avoids dividing by a zero distance below.
  if (d <= 1e-6f) return _startPos;
  // With rest at (0, 0), MaxDistance 0.08 and p at (3, 4), d is 5 and the aim is (0.048, 0.032).
  const float x = _startPos.x + MaxDistance * dx / d;
  float y = _startPos.y + 0.5f * MaxDistance * dy / d;
  if (p.y < current.y && y > current.y) y = _startPos.y;
  return {x, y, _startPos.z};
}

void PupilWatcher::Update() {
  RenderComponent* renderer = GetComponent<RenderComponent>();
  if (renderer) renderer->setEnabled(false);
  Character* character = Character::Instance();
  _target = character ? character->WatchTarget.get() : nullptr;
  _disable.Invoke();

  Transform& self = transform();
  const float step = kRate * Time::deltaTime;
  self.setLocalPosition(Toward(self.localPosition(), _startPos, step));
  Transform* target = _target.get();
  if (!target) return;

  if (renderer) renderer->setEnabled(true);
  _enable.Invoke();
  // The rest place is a local position: compare the target in the same (parent) space.
  const Vec3 world = target->position();
  const Vec3 p = self.parent() ? self.parent()->InverseTransformPoint(world) : world;
  // Read after the step toward rest, so Aim compares against this frame's position.
  const Vec3 current = self.localPosition();
  self.setLocalPosition(Toward(current, Aim(p, current), step));
}

}  // namespace fh
