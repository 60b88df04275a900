#include "scenes/idle_hint.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/ui/rect_transform.h"

namespace fh {

FH_DEFINE_TYPE(IdleHint)
void IdleHint::Reflect(TypeBuilder<IdleHint>& t) {
  t.field("Target", &IdleHint::Target).field("Delay", &IdleHint::Delay).field("Offset", &IdleHint::Offset);
}

void IdleHint::Awake() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture&) {
    idle_ = 0;
    Show(false);
  });
  Show(false);
}

void IdleHint::OnEnable() { touches_.Subscribe(); }
void IdleHint::OnDisable() { touches_.Unsubscribe(); }
void IdleHint::OnDestroy() { touches_.Unsubscribe(); }

void IdleHint::Show(bool on) {
  showing_ = on;
  for (RenderComponent* r : gameObject().GetComponentsInChildren<RenderComponent>(true)) r->setEnabled(on);
}

void IdleHint::Update() {
  const Vec3 size = Target ? Target->transform().lossyScale() : Vec3(0);
  if (!Target || !Target->activeInHierarchy() || std::abs(size.x) < 1e-3f || std::abs(size.y) < 1e-3f) {
    idle_ = 0;
    if (showing_) Show(false);
    return;
  }
  idle_ += Time::deltaTime;
  if (idle_ < Delay) return;
  if (!showing_) Show(true);
  // Where the target is: a widget's centre on the screen, brought to the hand's depth.
  Vec3 at = Target->transform().position();
  const float z = transform().position().z;
  if (Target->GetComponent<RectTransform>()) {
    const auto placed = PlaceOnScreen(*Target);
    const Camera* camera = Camera::main();
    if (!placed || !camera) return;
    const Vec2 centre =
        placed->ToScreen({placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2});
    at = camera->ScreenToWorldPoint({centre.x, centre.y, z - camera->transform().position().z});
  }
  // A nudge towards the target, easing out and back, every 0.8 s.
  const float phase = std::fmod(idle_ - Delay, 0.8f) / 0.8f;
  const float nudge = phase < 0.3f ? std::sin(phase / 0.3f * 3.14159265f) : 0.0f;
  const Vec2 towards = glm::length(Offset) > 0 ? -glm::normalize(Offset) : Vec2(0);
  const Vec2 p = Vec2(at.x, at.y) + Offset + towards * (0.25f * nudge);
  transform().setPosition({p.x, p.y, z});
}

}  // namespace fh
