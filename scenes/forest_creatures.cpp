/*
 * Turns touch gestures into small reactions: handlers registered in Awake start animations, switch
 * particles or store a new target state. Handlers added with OnMine answer for the component's own
 * object, while those added with On are not tied to it and check the ray hit, the finger or the
 * particle state themselves. BugsController splits the work, as its handler only picks a target
 * colour and Update moves the wings toward it frame by frame.
 */
#include "scenes/forest_creatures.h"

#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

FH_DEFINE_TYPE(Birds)
void Birds::Reflect(TypeBuilder<Birds>& t) {
  // The strings are the keys scene data uses. _animate is not among them because Awake fills it.
  t.field("_layerInt", &Birds::_layerInt).field("_animateName", &Birds::_animateName);
}

FH_DEFINE_TYPE(BugsController)
void BugsController::Reflect(TypeBuilder<BugsController>& t) { t.field("Wings", &BugsController::Wings); }

FH_DEFINE_TYPE(BranchController)
void BranchController::Reflect(TypeBuilder<BranchController>& t) {
  t.field("_animation", &BranchController::_animation);
}

FH_DEFINE_TYPE(CloudAnimalEmitter)
void CloudAnimalEmitter::Reflect(TypeBuilder<CloudAnimalEmitter>& t) {
  t.field("particleSystemDefault", &CloudAnimalEmitter::particleSystemDefault)
      .field("particleSystemAnimals", &CloudAnimalEmitter::particleSystemAnimals)
      .op("OffEmission", &CloudAnimalEmitter::OffEmission);
}

FH_DEFINE_TYPE(FrogController)
void FrogController::Reflect(TypeBuilder<FrogController>& t) {
  t.field("MouseDownTrigger", &FrogController::MouseDownTrigger);
}

FH_DEFINE_TYPE(HedgeHogController)
void HedgeHogController::Reflect(TypeBuilder<HedgeHogController>& t) {
  t.field("_appearHeadAnim", &HedgeHogController::_appearHeadAnim)
      .field("_turnOutAnim", &HedgeHogController::_turnOutAnim);
}

namespace {
void PlayOn(AnimatorComponent* animator, const Vantor::AnimationReference& ref) {
  if (animator) Vantor::AnimationReference::Play(*animator, ref);
}
// The emission flag and the playing state are separate, so switching on also calls Play when the
// system is not emitting yet. A system that already emits is not played again.
void Emit(const Ref<ParticleSystem>& ps, bool on) {
  if (ParticleSystem* p = ps.get()) {
    p->SetEmission(on);
    if (on && !p->isEmitting()) p->Play();
  }
}
}  // namespace

// -- Birds ------------------------------------------------------------------------------------

// NOTE: subscribed for the bird's whole life, not only while enabled, as the birds of the branch
// are switched on and off by their perch's animation and must not miss a held finger.
void Birds::Awake() {
  _animate = GetComponent<AnimatorComponent>();
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) {
    Camera* cam = Camera::main();
    if (!cam) return;
    const float camZ = cam->transform().position().z;
    const Vec3 w = g.WorldPoint(camZ);
    // Only x and y come from the finger, so the ray runs straight along +z whatever the camera's
    // view direction. With the camera at z = -10 it covers z from -10 to 90, and a collider in
    // front of the bird blocks the touch.
    auto hit = Physics::Raycast(Ray{{w.x, w.y, camZ}, {0, 0, 1}}, 100);
    if (hit && &hit->gameObject() == &gameObject()) PlayState();
  });
  touches_.OnMine(GestureEvent::SimpleTap, [this](const Gesture&) { PlayState(); });
  touches_.Subscribe();
}
void Birds::OnDestroy() { touches_.Unsubscribe(); }
void Birds::PlayState() {
  if (AnimatorComponent* a = _animate.get()) a->Play(_animateName, _layerInt);
}

// -- BugsController ---------------------------------------------------------------------------

void BugsController::Awake() {
  touches_.OnMine(GestureEvent::TouchUp, [this](const Gesture&) {
    _nextColor = Hsb{Random::value(), _color.s, _color.b, 1};
  });
}
void BugsController::OnEnable() {
  // Target and current colour start equal, so nothing moves until the first touch up. The first
  // wing stands for all of them: Update writes its colour to every wing.
  if (!Wings.empty() && Wings.front()) _color = _nextColor = ToHsb(Wings.front()->color);
}
void BugsController::Update() {
  // Covers a share of the remaining gap, so the change slows as it nears the target. At 0.02 s per
  // frame the share is 0.04, or 4% of what is left.
  _color = Lerp(_color, _nextColor, 2 * Time::deltaTime);
  const Color c = ToColor(_color);
  for (const auto& w : Wings) {
    if (SpriteRenderer* r = w.get()) r->color = c;
  }
}

// -- BranchController -------------------------------------------------------------------------

void BranchController::Awake() {
  touches_.OnMine(GestureEvent::TouchStart,
                  [this](const Gesture&) { PlayOn(GetComponent<AnimatorComponent>(), _animation); });
}

// -- Dwarf_clouds -----------------------------------------------------------------------------

void CloudAnimalEmitter::Awake() {
  touches_.OnMine(GestureEvent::TouchDown, [this](const Gesture& g) {
    // Once the animals are out, further events of a held finger stop here and do not switch the
    // systems again.
    if (g.finger != 0 || AnimalsEmitting()) return;
    Emit(particleSystemDefault, false);
    Emit(particleSystemAnimals, true);
  });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture&) {
    // The name must match the op registered in Reflect, or the delayed call cannot find its
    // method.
    if (AnimalsEmitting()) Invoke("OffEmission", 1.7f);
  });
}
void CloudAnimalEmitter::OnEnable() { touches_.Subscribe(); }
void CloudAnimalEmitter::OnDisable() { touches_.Unsubscribe(); }
bool CloudAnimalEmitter::AnimalsEmitting() const {
  ParticleSystem* p = particleSystemAnimals.get();
  // Emit switches a system off through its flag without stopping it, so isEmitting alone would not
  // show that the animals are off.
  return p && p->isEmitting() && p->emissionEnabled;
}
void CloudAnimalEmitter::OffEmission() {
  Emit(particleSystemAnimals, false);
  Emit(particleSystemDefault, true);
}

// -- FrogController ---------------------------------------------------------------------------

void FrogController::Awake() {
  touches_.OnMine(GestureEvent::TouchDown, [this](const Gesture& g) {
    if (g.finger == 0) Set(true);
  });
  // Not OnMine, because the finger may have slid off the frog before lifting, and the bool would
  // then stay set.
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) {
    if (g.finger == 0) Set(false);
  });
}
void FrogController::Set(bool on) {
  if (auto* a = GetComponentInChildren<AnimatorComponent>()) a->SetBool(MouseDownTrigger, on);
}

// -- HedgeHogController -----------------------------------------------------------------------

void HedgeHogController::Awake() {
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    auto* a = GetComponent<AnimatorComponent>();
    // The flag flips at the touch, not when the clip ends, so a quick second touch starts the
    // turn-out while the head is still appearing.
    if (_readyToStart) {
      PlayOn(a, _turnOutAnim);
      _readyToStart = false;
    } else {
      PlayOn(a, _appearHeadAnim);
      _readyToStart = true;
    }
  });
}

}  // namespace fh
