/*
 * Turns touches and bound calls into sound, particles and animator states for three separate
 * components. A coral tube starts its effects while a press hits its collider and ends them
 * through a delayed StopBubbles, with `animcount` shared between tubes. The seahorse part mostly
 * rewrites the settings of a neighbouring click component, and the urchin keeps one flag between
 * releases.
 */
#include "scenes/water_creatures.h"

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "scenes/character_animation_holder.h"

namespace fh {

FH_DEFINE_TYPE(CoralTube)
void CoralTube::Reflect(TypeBuilder<CoralTube>& t) {
  t.field("Bubbles", &CoralTube::Bubbles)
      .field("_playAudio", &CoralTube::_playAudio)
      .field("_playAudioLoop", &CoralTube::_playAudioLoop)
      .field("_doubleTap", &CoralTube::_doubleTap)
      .field("_canPlayAnimation", &CoralTube::_canPlayAnimation)
      .field("_animation", &CoralTube::_animation)
      .op("StopBubbles", &CoralTube::StopBubbles);
}

FH_DEFINE_TYPE(SeahorseController)
void SeahorseController::Reflect(TypeBuilder<SeahorseController>& t) {
  t.field("Seahorse", &SeahorseController::Seahorse)
      .field("MaracasAnimation", &SeahorseController::MaracasAnimation)
      .field("FirstSelfAnimation", &SeahorseController::FirstSelfAnimation)
      .field("SecondSelfAnimation", &SeahorseController::SecondSelfAnimation)
      .op("Maracasenjoy", &SeahorseController::Maracasenjoy)
      .op("SetFirstAnimation", &SeahorseController::SetFirstAnimation)
      .op("SetSecondAnimation", &SeahorseController::SetSecondAnimation);
}

FH_DEFINE_TYPE(UrchinLogic)
void UrchinLogic::Reflect(TypeBuilder<UrchinLogic>&) {}

namespace {
// False for a null animator, so callers may dereference the pointer once this returns true.
bool InState(AnimatorComponent* a, const char* state) {
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}
}  // namespace

// -- CoralTube --------------------------------------------------------------------------------

void CoralTube::Awake() {
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    if (ParticleSystem* b = Bubbles.get()) {
      b->SetEmission(true);
      if (!b->isEmitting()) b->Play();
    }
    // Scheduled even if the finger stays down; a press still on the tube switches emission back on
    // in its next TouchDown.
    Invoke("StopBubbles", 0.5f);
  });
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) { TouchDown(g); });
  // Uses On, not OnMine, and tests nothing, so a finger that lifts after leaving the tube still
  // ends the effects.
  touches_.On(GestureEvent::TouchUp, [this](const Gesture&) {
    Invoke("StopBubbles", 0.5f);
    if (_playAudio && _playAudioLoop) {
      if (auto* audio = GetComponent<AudioSourceComponent>()) audio->SetLoop(false);
    }
  });
}
void CoralTube::OnEnable() { _animator = GetComponent<AnimatorComponent>(); }

void CoralTube::TouchDown(const Gesture& g) {
  Camera* cam = Camera::main();
  if (!cam) return;
  AudioSourceComponent* audio = GetComponent<AudioSourceComponent>();
  // Looping is cleared before the ray test and set again only on a hit, so a miss lets the current
  // pass run out.
  if (_playAudio && _playAudioLoop && audio) audio->SetLoop(false);

  RaycastHit hit;
  BoxCollider* collider = GetComponent<BoxCollider>();
  if (!collider || !collider->Raycast(cam->ScreenPointToRay(g.position), 200, hit)) {
    Invoke("StopBubbles", 0.5f);
    _tap = false;
    return;
  }

  bool start = false;
  if (_playAudio && audio) {
    if (_playAudioLoop) audio->SetLoop(true);
    // A silent source starts in every mode. One already playing is left alone when looping;
    // otherwise it restarts, unless `_doubleTap` is on and `_tap` is still set, which a miss
    // clears.
    start = !audio->IsPlaying() || (!_playAudioLoop && (!_doubleTap || !_tap));
  }
  if (start) {
    audio->Play();
    _tap = true;
    // The count rises only for tubes with `_canPlayAnimation`. From 0, one start makes it 1 and
    // the next, perhaps on another tube, makes it 2: the Character plays and the count returns to
    // 0, even when no Character exists.
    if (_canPlayAnimation && ++animcount >= 2) {
      if (Character* c = Character::Instance()) c->PlayAnimation(_animation);
      animcount = 0;
    }
  }
  if (ParticleSystem* b = Bubbles.get()) {
    b->SetEmission(true);
    if (!b->isEmitting()) b->Play();
  }
  AnimatorComponent* a = _animator.get();
  // Played only from the rest state, so holding the finger down does not restart the animation on
  // each call.
  if (InState(a, "Base Layer.Nothing")) a->Play("Base Layer.Animate", 0);
}

void CoralTube::StopBubbles() {
  ParticleSystem* b = Bubbles.get();
  if (!b) return;
  b->SetEmission(false);
  AnimatorComponent* a = _animator.get();
  // Stopping playback leaves the tube in its rest pose until the next press plays it again.
  if (InState(a, "Base Layer.Animate")) a->Play("Base Layer.Nothing", 0);
}

// -- SeahorseController -----------------------------------------------------------------------

void SeahorseController::Maracasenjoy() {
  if (AnimatorComponent* a = Seahorse.get()) Vantor::AnimationReference::Play(*a, MaracasAnimation);
}
void SeahorseController::SetFirstAnimation() {
  // Both fields change together, since the flag decides how the new animation is used; without the
  // click component nothing happens.
  if (auto* click = GetComponent<OnClickCharacterAnimation>()) {
    click->IsCharacterAnimation = true;
    click->SelfAnimation = FirstSelfAnimation;
  }
}
void SeahorseController::SetSecondAnimation() {
  if (auto* click = GetComponent<OnClickCharacterAnimation>()) {
    click->IsCharacterAnimation = false;
    click->SelfAnimation = SecondSelfAnimation;
  }
}

// -- UrchinLogic ------------------------------------------------------------------------------

void UrchinLogic::Awake() {
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) {
    // Checks what lies under the finger at release, not what the gesture first picked.
    if (!g.PickNow().Is(&gameObject())) return;
    AnimatorComponent* a = GetComponent<AnimatorComponent>();
    // With `_trigger` false, a first release only arms, even during the wake-up. A second one
    // during the wake-up plays the exit and disarms; at any other time it leaves the urchin armed.
    if (InState(a, "Base Layer.Urchin_wake_up") && _trigger) {
      a->Play("Base Layer.Urchin_go_away", 0);
      _trigger = false;
    } else {
      _trigger = true;
    }
  });
}

}  // namespace fh
