/*
 * Turns the distance along x between this object and the camera into paired animator triggers.
 * _played remembers which one was sent last, so a trigger goes out once per crossing and not every
 * frame.
 */
#include "menu/menu_on_camera.h"

#include <cmath>

#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuOnCamera)
void MenuOnCamera::Reflect(fh::TypeBuilder<MenuOnCamera>& t) {
  t.field("camera", &MenuOnCamera::camera)
      .field("Max", &MenuOnCamera::Max)
      .field("HolderObject", &MenuOnCamera::HolderObject);
}

void MenuOnCamera::Update() {
  if (!camera || !HolderObject) return;
  auto* anim = HolderObject->GetComponent<fh::AnimatorComponent>();
  if (!anim) return;
  const float d = std::abs(transform().position().x - camera->transform().position().x);
  if (!_played && d <= Max) {
    anim->SetTrigger(std::string_view("On"));
    _played = true;
  } else if (_played && d > Max + 2) {
    // With Max at 35, "On" fires at 35 or less, 36 changes nothing and "Off" waits until 37 is
    // passed.
    anim->SetTrigger(std::string_view("Off"));
    _played = false;
  }
}

}  // namespace Vantor
