/*
 * Offers small actions that scenes call by name through the ops bound in the Reflect methods:
 * opening a thought cloud, turning cogs, playing an animation, switching animator flags and
 * showing banners. Missing references are skipped, so a partly filled component does nothing or
 * does less. Order matters in two places: EggAnimationSwitcher needs OnEnable to find its
 * components before Change works, and BannerMotion behaves differently when Animate comes before
 * Start.
 */
#include "scenes/scene_switches.h"

#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "scenes/character_animation_holder.h"

namespace fh {

FH_DEFINE_TYPE(CloudControl)
void CloudControl::Reflect(TypeBuilder<CloudControl>& t) {
  t.field("Cloud", &CloudControl::Cloud)
      .field("Wish", &CloudControl::Wish)
      .field("Sprites", &CloudControl::Sprites)
      .op("EnableCloud", &CloudControl::EnableCloud)
      .op("DisableCloud", &CloudControl::DisableCloud);
}
FH_DEFINE_TYPE(Cog)
void Cog::Reflect(TypeBuilder<Cog>& t) { t.field("Image", &Cog::Image).field("Coff", &Cog::Coff); }
FH_DEFINE_TYPE(CogsRotator)
void CogsRotator::Reflect(TypeBuilder<CogsRotator>& t) {
  t.field("Scrollbar", &CogsRotator::Scrollbar)
      .field("Cogs", &CogsRotator::Cogs)
      .op("OnScroll", &CogsRotator::OnScroll);
}
FH_DEFINE_TYPE(SpikeBubbleReaction)
void SpikeBubbleReaction::Reflect(TypeBuilder<SpikeBubbleReaction>& t) {
  t.field("Animator", &SpikeBubbleReaction::Animator)
      .field("Animation", &SpikeBubbleReaction::Animation)
      .op("Play", &SpikeBubbleReaction::Play);
}
FH_DEFINE_TYPE(BirdKicker)
void BirdKicker::Reflect(TypeBuilder<BirdKicker>& t) {
  t.field("animator", &BirdKicker::animator)
      .field("animation", &BirdKicker::animation)
      .op("KickBird", &BirdKicker::KickBird);
}
FH_DEFINE_TYPE(AnimatorFlagSwitch)
void AnimatorFlagSwitch::Reflect(TypeBuilder<AnimatorFlagSwitch>& t) {
  t.field("Animator", &AnimatorFlagSwitch::Animator)
      .field("BoolName", &AnimatorFlagSwitch::BoolName)
      .field("TriggerName", &AnimatorFlagSwitch::TriggerName)
      .op("TurnOn", &AnimatorFlagSwitch::TurnOn)
      .op("TurnOff", &AnimatorFlagSwitch::TurnOff)
      .op("ClearTrigger", &AnimatorFlagSwitch::ClearTrigger);
}
FH_DEFINE_TYPE(EggAnimationSwitcher)
void EggAnimationSwitcher::Reflect(TypeBuilder<EggAnimationSwitcher>& t) {
  t.field("BirdClick", &EggAnimationSwitcher::BirdClick)
      .field("BirdDrag", &EggAnimationSwitcher::BirdDrag)
      .field("LizardClick", &EggAnimationSwitcher::LizardClick)
      .field("LizardDrag", &EggAnimationSwitcher::LizardDrag)
      .op("Change", &EggAnimationSwitcher::Change);
}
FH_DEFINE_TYPE(BannerMotion)
void BannerMotion::Reflect(TypeBuilder<BannerMotion>& t) {
  t.field("DefaultAnimation", &BannerMotion::DefaultAnimation)
      .field("animator", &BannerMotion::animator)
      .op("Animate", &BannerMotion::Animate);
}
FH_DEFINE_TYPE(BannerShow)
void BannerShow::Reflect(TypeBuilder<BannerShow>& t) { t.op("Show", &BannerShow::Show); }

namespace {
void PlayOn(const Ref<AnimatorComponent>& animator, const Vantor::AnimationReference& ref) {
  if (AnimatorComponent* a = animator.get()) Vantor::AnimationReference::Play(*a, ref);
}
// EnableCloud both sets this animator bool and reads it back as the cloud's state, so DisableCloud
// has to clear the same name.
constexpr const char* kEnabled = "enabled";
}  // namespace

void CloudControl::EnableCloud() {
  AnimatorComponent* cloud = Cloud.get();
  SpriteRenderer* wish = Wish.get();
  // While the cloud is open, further calls stop here, so its picture does not change under the
  // viewer. An empty list also stops here, before the flag is set, so the cloud does not open
  // without a new picture and no index is drawn from nothing.
  if (!cloud || !wish || Sprites.empty() || cloud->GetBool(kEnabled)) return;
  cloud->SetBool(kEnabled, true);
  wish->sprite = Sprites[size_t(Random::Range(0, int(Sprites.size())))];
}
void CloudControl::DisableCloud() {
  // The picture stays on the renderer; the next EnableCloud replaces it.
  if (AnimatorComponent* cloud = Cloud.get()) cloud->SetBool(kEnabled, false);
}

void CogsRotator::OnScroll() {
  // The member Scrollbar hides the class of the same name here, hence the fh:: prefix.
  fh::Scrollbar* bar = Scrollbar.get();
  if (!bar) return;
  for (const Cog& cog : Cogs) {
    fh::Image* image = cog.Image.get();
    if (!image) continue;
    const SpritePtr& s = image->activeSprite();
    // With no sprite the width counts as 0, which turns the cog to angle 0 rather than leaving it
    // as it was.
    const float width = s ? s->rect.width : 0;
    // The angle is set from the bar's value, not added to, so scrolling back returns each cog to
    // its earlier angle however many events came between. A value of 0.5, a width of 200 and a
    // Coff of 0.9 give 90 degrees; a negative Coff turns the other way.
    image->transform().setLocalEulerAngles({0, 0, bar->value * width * cog.Coff});
  }
}

void SpikeBubbleReaction::Play() { PlayOn(Animator, Animation); }
void BirdKicker::KickBird() { PlayOn(animator, animation); }

void AnimatorFlagSwitch::TurnOn() {
  // An empty name means there is no flag to switch, so a component may be set up with a trigger
  // alone.
  if (Animator && !BoolName.empty()) Animator->SetBool(BoolName, true);
}
void AnimatorFlagSwitch::TurnOff() {
  if (Animator && !BoolName.empty()) Animator->SetBool(BoolName, false);
}
void AnimatorFlagSwitch::ClearTrigger() {
  if (Animator && !TriggerName.empty()) Animator->ResetTrigger(TriggerName);
}

// Both lookups are repeated at each enable. If either finds nothing, Change returns without
// flipping its state.
void EggAnimationSwitcher::OnEnable() {
  _clickAnimation = GetComponent<OnClickCharacterAnimation>();
  _holder = GetComponent<CharacterAnimationHolder>();
}
void EggAnimationSwitcher::Change() {
  OnClickCharacterAnimation* click = _clickAnimation.get();
  CharacterAnimationHolder* holder = _holder.get();
  if (!click || !holder) return;
  // The state being left picks the new pair: from the lizard both reactions become the bird's, and
  // the other way round. The flip comes after the check above, so the flag and the animations stay
  // in step.
  const bool wasLizard = Lizard;
  Lizard = !Lizard;
  // The holder is written second: when both are one component it ends with the drag reaction.
  click->CharacterAnimation = wasLizard ? BirdClick : LizardClick;
  holder->CharacterAnimation = wasLizard ? BirdDrag : LizardDrag;
}

void BannerMotion::Animate(std::string name) {
  // Repeated from Start because Animate may be called before Start has run.
  if (!animator) animator = GetComponent<AnimatorComponent>();
  if (!name.empty() && animator) animator->Play(name);
  // Both flags are set even when the name is empty or there is no animator, so such a call also
  // keeps Start from playing the default.
  _wasStarted = true;
  animatedItself_ = true;
}
void BannerMotion::Start() {
  if (!animator) animator = GetComponent<AnimatorComponent>();
  // A banner told to animate before its first frame (its picture was already there) keeps that
  // motion: the default is for banners that start after another one has moved.
  if (animatedItself_) return;
  // Animate sets both flags, so when _wasStarted is true here it was not set by this banner's own
  // Animate.
  if (_wasStarted && !DefaultAnimation.Animation.empty() && animator) PlayOn(animator, DefaultAnimation);
}

void BannerShow::Show() {
  // Only switches the picture on; a repeated call leaves it on.
  if (auto* image = GetComponent<fh::Image>()) image->setEnabled(true);
}

}  // namespace fh
