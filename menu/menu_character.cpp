/*
 * Fades a character's sounds with its distance from the middle of the view and plays a random idle
 * animation whenever the cooldown allows. Volume follows the main camera each frame, while idle
 * triggers also need an animator resting in its "Empty" state.
 */
#include "menu/menu_character.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuCharacter)
void MenuCharacter::Reflect(fh::TypeBuilder<MenuCharacter>& t) {
  t.field("Sounds", &MenuCharacter::Sounds)
      .field("Triggers", &MenuCharacter::Triggers)
      .field("IdleAnimationCooldownTime", &MenuCharacter::IdleAnimationCooldownTime);
}

MenuCharacter::MenuCharacter() {
  touches_.OnMine(fh::GestureEvent::TouchUp, [this](const fh::Gesture&) {
    if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->SetTrigger(std::string_view("Hide"));
  });
}

// Built here rather than in the constructor so that it takes the period set through reflection.
void MenuCharacter::Awake() { idle_ = std::make_unique<Cooldown>(IdleAnimationCooldownTime, 0.0f); }

// Gives each trigger an equal share of 0..1. With three triggers and r = 0.5, the first share of
// 0.333 is too small, r drops to 0.167 and the second trigger is returned.
std::string MenuCharacter::PickTrigger(const std::vector<std::string>& triggers, float r) {
  if (triggers.empty()) return {};
  const float step = 1.0f / float(triggers.size());
  for (const std::string& trigger : triggers) {
    if (step >= r) return trigger;
    r -= step;
  }
  // Rounding can leave r a hair above the last step.
  return triggers.back();
}

float MenuCharacter::VolumeAt(float v) {
  if (v <= 0.3f) return 1;
  // At v = 0.5 the volume is 0.56, and it reaches silence at about v = 0.75, before the view's
  // edge.
  return std::clamp(1.0f - (v - 0.3f) * 2.2f, 0.0f, 1.0f);
}

void MenuCharacter::Update() {
  if (const fh::Camera* cam = fh::Camera::main()) {
    // Maps the viewport's x to 0 in the middle and 1 at the left or right edge.
    const float v = std::abs((cam->WorldToViewportPoint(transform().position()).x - 0.5f) * 2);
    const float volume = VolumeAt(v);
    for (const auto& source : Sounds) {
      if (source) source->SetVolume(volume);
    }
  }
  auto* anim = GetComponent<fh::AnimatorComponent>();
  // Cast() is tested last, so a missing animator or an empty trigger list does not use up the
  // cooldown.
  if (!anim || !idle_ || Triggers.empty() || !idle_->Cast()) return;
  // NOTE: the cooldown's firing is spent even when the animator is busy, as the period restarts.
  if (anim->IsInTransition(0) || !anim->GetCurrentAnimatorStateInfo(0).IsName("Empty")) return;
  anim->SetTrigger(std::string_view(PickTrigger(Triggers, fh::Random::value())));
}

}  // namespace Vantor
