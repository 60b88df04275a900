/*
 * Drives a panel through its animator's "Drop" flag and one delayed Retract. OnEnable runs before
 * Start, so the panel snaps to its raised pose before the first drop begins.
 */
#include "menu/drop_down_panel.h"

#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(DropDownPanel)
void DropDownPanel::Reflect(fh::TypeBuilder<DropDownPanel>& t) {
  t.op("Click", &DropDownPanel::Click)
      .op("Retract", &DropDownPanel::Retract)
      .op("OnEnable", &DropDownPanel::OnEnable);
}

void DropDownPanel::OnEnable() {
  if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->Play("Up", 0, 1);
}

void DropDownPanel::Start() {
  if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->SetBool("Drop", true);
  Invoke("Retract", kFirstRetract);
}

void DropDownPanel::Click() {
  if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->SetBool("Drop", !anim->GetBool("Drop"));
  // Without this the earlier timer would still fire: a click at 2 s moves the retraction from 3 s
  // to 7 s.
  CancelInvoke("Retract");
  Invoke("Retract", kClickRetract);
}

void DropDownPanel::Retract() {
  if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->SetBool("Drop", false);
}

void DropDownPanel::OnDisable() { fh::Destroy(&gameObject()); }

}  // namespace Vantor
