#include "scenes/teapot_drag.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(TeapotDrag)
void TeapotDrag::Reflect(TypeBuilder<TeapotDrag>& t) {
  t.field("shadow", &TeapotDrag::shadow)
      .field("tea", &TeapotDrag::tea)
      .field("maxY", &TeapotDrag::maxY)
      .field("midY", &TeapotDrag::midY)
      .field("potAngle", &TeapotDrag::potAngle)
      .field("Cup", &TeapotDrag::Cup)
      .field("OnDrop", &TeapotDrag::OnDrop);
}

namespace {
constexpr float kHome = 0.1f;  // share of the way home per frame
constexpr const char* kTea = "tea";
}  // namespace

void TeapotDrag::Awake() {
  touches_.OnMine(GestureEvent::Drag, [this](const Gesture& g) { DragStep(g); });
  touches_.On(GestureEvent::DragEnd, [this](const Gesture&) {
    DragOff = true;
    TeaOn = false;
    held_ = false;
  });
}

void TeapotDrag::Start() {
  startPos = transform().position();
  startRot = transform().rotation();
  if (GameObject* s = shadow.get()) startScale = s->transform().localScale();
  // The cup's picture may sit on a child (a cup with its tea drawn over it).
  if (GameObject* c = Cup.get()) _cupImage = c->GetComponentInChildren<RenderComponent>(true);
}

void TeapotDrag::DragStep(const Gesture& g) {
  if (GameObject* cup = Cup.get()) {
    RenderComponent* image = _cupImage.get();
    if (image && !(cup->activeInHierarchy() && image->enabled())) return;
  }
  Camera* cam = Camera::main();
  if (!cam) return;
  DragOff = true;
  held_ = true;
  Transform& self = transform();
  const float y = g.WorldPoint(self.position().z - cam->transform().position().z).y;
  const float height = std::max(startPos.y, std::min(y, maxY));
  if (y > midY) {
    if (!TeaOn) {
      if (AnimatorComponent* t = tea.get()) t->SetBool(kTea, true);
      if (auto* audio = GetComponent<AudioSourceComponent>()) audio->setEnabled(true);
      TeaOn = true;
    }
    self.Rotate({0, 0, potAngle * (self.position().y - startPos.y)});
  } else {
    TeaOn = false;
  }
  const Vec3 p = self.position();
  self.setPosition({p.x, height, p.z});
  if (GameObject* s = shadow.get()) {
    const Vec3 sc = s->transform().localScale();
    s->transform().setLocalScale({startScale.x - 0.5f * (height - startPos.y), sc.y, sc.z});
  }
}

void TeapotDrag::Update() {
  AnimatorComponent* t = tea.get();
  if (!TeaOn && t && t->GetBool(kTea)) {
    t->SetBool(kTea, false);
    if (auto* audio = GetComponent<AudioSourceComponent>()) audio->setEnabled(false);
    OnDrop.Invoke();
  }
  Transform& self = transform();
  // NOTE: easing by a share per frame only comes infinitely close to home in exact arithmetic; in
  // floats it can stall a few bits away, so near enough counts as home and snaps there.
  const bool nearHome = glm::distance(self.position(), startPos) < 1e-3f &&
                        std::abs(glm::dot(self.rotation(), startRot)) > 0.999999f;
  if (nearHome && DragOff) {
    self.setPosition(startPos);
    self.setRotation(startRot);
    if (GameObject* s = shadow.get()) s->transform().setLocalScale(startScale);
    DragOff = false;
  }
  // A finger that holds the pot still keeps it where it is, pouring: it drifts home only when let go.
  if (!DragOff || held_) return;
  if (GameObject* s = shadow.get()) {
    s->transform().setLocalScale(glm::mix(s->transform().localScale(), startScale, kHome));
  }
  self.setRotation(glm::slerp(self.rotation(), startRot, kHome));
  self.setPosition(glm::mix(self.position(), startPos, kHome));
}

}  // namespace fh
