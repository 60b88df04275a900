/*
 * Drives the whole hide-and-show cycle from one timestamp: TouchUp sets or shifts timer, and
 * Update compares the time since then with two limits and applies SetShown.
 */
#include "scenes/hide_on_click.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(HideOnClick)
void HideOnClick::Reflect(TypeBuilder<HideOnClick>& t) {
  t.field("WaitTime", &HideOnClick::WaitTime)
      .field("EnableTime", &HideOnClick::EnableTime)
      .field("DoReset", &HideOnClick::DoReset)
      .field("BreakResetTime", &HideOnClick::BreakResetTime)
      .field("hideMe", &HideOnClick::hideMe)
      .field("objectsToHide", &HideOnClick::objectsToHide)
      .op("CheckIsHidden", &HideOnClick::CheckIsHidden);
}

void HideOnClick::Awake() {
  MR = GetComponent<RenderComponent>();
  BC = GetComponent<BoxCollider>();
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) { TouchUp(g); });
  touches_.OnMine(GestureEvent::DragStart, [this](const Gesture&) { dragged = true; });
}

void HideOnClick::TouchUp(const Gesture& g) {
  const float now = float(Time::time);
  // Moves the start back so that BreakResetTime is left. With the defaults at now = 10, timer
  // becomes 9 and the object returns just after 12. A tap on the object itself then overwrites
  // this with now.
  if (touched && DoReset) timer = now - EnableTime + BreakResetTime;
  if (!g.picked.Is(&gameObject())) return;
  if (dragged) {
    dragged = false;
  } else {
    touched = true;
    timer = now;
  }
}

void HideOnClick::SetShown(bool shown) {
  if (hideMe) {
    if (RenderComponent* r = MR.get()) r->setEnabled(shown);
  }
  if (BoxCollider* c = BC.get()) c->setEnabled(shown);
  for (const auto& o : objectsToHide) {
    if (o) o->SetActive(shown);
  }
}

void HideOnClick::Update() {
  if (!touched || dragged) return;
  const float elapsed = float(Time::time) - timer;
  if (elapsed > WaitTime) SetShown(false);
  // Must follow the hide check: past EnableTime both conditions hold, and the later call leaves
  // the object shown.
  if (elapsed > EnableTime) {
    SetShown(true);
    touched = false;
  }
}

void HideOnClick::CheckIsHidden() {
  const bool shown = MR && MR->enabled();
  for (const auto& o : objectsToHide) {
    if (o) o->SetActive(shown);
  }
}

}  // namespace fh
