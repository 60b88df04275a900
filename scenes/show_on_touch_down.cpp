/*
 * Switches an object and two lists between a pressed and a resting look: TouchDown applies the
 * pressed one at once, while a miss or a release reaches Show through Invoke, which takes its name
 * as a string that a rename must follow.
 */
#include "scenes/show_on_touch_down.h"

#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(ShowOnTouchDown)
void ShowOnTouchDown::Reflect(TypeBuilder<ShowOnTouchDown>& t) {
  t.field("objectsToHide", &ShowOnTouchDown::objectsToHide)
      .field("objectsToShow", &ShowOnTouchDown::objectsToShow)
      .op("Show", &ShowOnTouchDown::Show);
}

namespace {
void SetAllActive(const std::vector<Ref<GameObject>>& list, bool on) {
  for (const auto& o : list) {
    if (o) o->SetActive(on);
  }
}
}  // namespace

void ShowOnTouchDown::Awake() {
  collider = GetComponent<BoxCollider>();
  MR = GetComponent<RenderComponent>();
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) { TouchDown(g); });
  // The release is not tested against the collider, so a finger lifted elsewhere restores the
  // resting look too.
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) {
    if (g.picked.gameObject()) Invoke("Show", 0);
  });
}

void ShowOnTouchDown::TouchDown(const Gesture& g) {
  Camera* cam = Camera::main();
  if (!g.picked.gameObject() || !cam) return;
  RaycastHit hit;
  // Without a collider every press counts as a miss.
  BoxCollider* c = collider.get();
  if (c && c->Raycast(cam->ScreenPointToRay(g.position), 200, hit)) {
    if (RenderComponent* r = MR.get()) r->setEnabled(true);
    SetAllActive(objectsToShow, true);
    // Applied last, here and in Show, so an object in both lists is inactive while pressed and
    // active at rest.
    SetAllActive(objectsToHide, false);
  } else {
    Invoke("Show", 0);
  }
}

void ShowOnTouchDown::Show() {
  if (RenderComponent* r = MR.get()) r->setEnabled(false);
  SetAllActive(objectsToShow, false);
  SetAllActive(objectsToHide, true);
}

}  // namespace fh
