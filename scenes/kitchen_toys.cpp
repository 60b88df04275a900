/*
 * Runs the draggable and animated props of the scene and the troll's reactions that tie them
 * together. The gesture handlers are subscribed in Awake: the spider's only stores a pull that
 * Update turns into a force, while the snail's moves it at once. The troll's methods are bound as
 * named ops and hand the shelf and snail work on to the controllers they reference. EatMushroom
 * stores the index that ShowNewMushroom and MushroomTrigger read later, so it has to come first in
 * that sequence.
 */
#include "scenes/kitchen_toys.h"

#include <algorithm>

#include "framework/settings/reduced_motion.h"
#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(SpiderDrag)
void SpiderDrag::Reflect(TypeBuilder<SpiderDrag>& t) { t.field("Point", &SpiderDrag::Point); }

// Only minX is a registered field. maxX is overwritten with the start position in Start, so a
// value given to it earlier would be lost.
FH_DEFINE_TYPE(SnailDrag)
void SnailDrag::Reflect(TypeBuilder<SnailDrag>& t) { t.field("minX", &SnailDrag::minX); }

FH_DEFINE_TYPE(SnailController)
void SnailController::Reflect(TypeBuilder<SnailController>& t) {
  t.field("PickAnimation", &SnailController::PickAnimation)
      .field("DropAnimation", &SnailController::DropAnimation)
      .op("Pick", &SnailController::Pick)
      .op("Drop", &SnailController::Drop);
}

// A plain record with no ops: ShelvesController holds a list of these and plays each one's
// animation on its animator.
FH_DEFINE_TYPE(ShelfElementVibration)
void ShelfElementVibration::Reflect(TypeBuilder<ShelfElementVibration>& t) {
  t.field("Animator", &ShelfElementVibration::Animator)
      .field("AnimationReference", &ShelfElementVibration::AnimationReference);
}

FH_DEFINE_TYPE(ShelvesController)
void ShelvesController::Reflect(TypeBuilder<ShelvesController>& t) {
  t.field("ShelfElementsVibrationAnimation", &ShelvesController::ShelfElementsVibrationAnimation)
      .field("FallingPlate", &ShelvesController::FallingPlate)
      .field("FallingPlateAnimationReference", &ShelvesController::FallingPlateAnimationReference)
      .op("Shake", &ShelvesController::Shake)
      .op("FallPlate", &ShelvesController::FallPlate);
}

FH_DEFINE_TYPE(TrollController)
void TrollController::Reflect(TypeBuilder<TrollController>& t) {
  // _newMushroomId is not registered: it starts at 0, which stands for no mushroom, until
  // EatMushroom sets it.
  t.field("Shelfs", &TrollController::Shelfs)
      .field("Snail", &TrollController::Snail)
      .field("Mushroom1", &TrollController::Mushroom1)
      .field("Mushroom2", &TrollController::Mushroom2)
      .field("Mushroom1InHand", &TrollController::Mushroom1InHand)
      .field("Mushroom2InHand", &TrollController::Mushroom2InHand)
      .field("Mushroom1Triggered", &TrollController::Mushroom1Triggered)
      .field("Mushroom2Triggered", &TrollController::Mushroom2Triggered)
      .field("TriggerName", &TrollController::TriggerName)
      .field("MushroomFallAnimation", &TrollController::MushroomFallAnimation)
      .field("MushroomDelayFallAnimation", &TrollController::MushroomDelayFallAnimation)
      .op("TopTop", &TrollController::TopTop)
      .op("PlateFall", &TrollController::PlateFall)
      .op("SnailPick", &TrollController::SnailPick)
      .op("SnailDrop", &TrollController::SnailDrop)
      .op("EatMushroom", &TrollController::EatMushroom)
      .op("ShowNewMushroom", &TrollController::ShowNewMushroom)
      .op("HideAllMushrooms", &TrollController::HideAllMushrooms)
      .op("MushroomTrigger", &TrollController::MushroomTrigger);
}

namespace {
// Turns the finger's screen point into a world point at the object's own depth, so that the two
// can be compared. The depth is the z distance from the main camera: an object at z 0 and a camera
// at z -10 give 10. With no main camera it is 0.
Vec3 FingerInWorld(const Gesture& g, const Transform& at) {
  Camera* cam = Camera::main();
  const float depth = cam ? at.position().z - cam->transform().position().z : 0;
  return g.WorldPoint(depth);
}
void PlayOn(const Ref<AnimatorComponent>& animator, const Vantor::AnimationReference& ref) {
  if (AnimatorComponent* a = animator.get()) Vantor::AnimationReference::Play(*a, ref);
}
void Show(const Ref<RenderComponent>& r, bool on) {
  if (RenderComponent* c = r.get()) c->setEnabled(on);
}
}  // namespace

// -- SpiderDrag -------------------------------------------------------------------------------

void SpiderDrag::Awake() {
  touches_.OnMine(GestureEvent::Drag, [this](const Gesture& g) {
    const Vec3 finger = FingerInWorld(g, transform());
    const Vec3 p = transform().position();
    // An offset, not a position: a finger at (3, 5) and the spider at (1, 1) store (2, 4). Update
    // reads only x and y, so z is left as it was.
    newPotPos = {finger.x - p.x, finger.y - p.y, newPotPos.z};
  });
  // Without this the last offset would stay stored and Update would go on pulling after the finger
  // has let go.
  touches_.OnMine(GestureEvent::DragEnd, [this](const Gesture&) { newPotPos = Vec3{0}; });
}
void SpiderDrag::Start() { rb = GetComponent<Rigidbody2D>(); }
void SpiderDrag::Update() {
  // The pull grows with the distance, as a spring's does: an offset of (2, 4) gives a force of
  // (20, 40). With no drag the offset is zero and adds nothing.
  if (Rigidbody2D* body = rb.get()) body->AddForce(Vec2{newPotPos.x, newPotPos.y} * 10.0f);
  if (auto* line = GetComponent<LineRenderer>()) {
    // Points 0 and 1 are written below, so the line must have at least two. A line that already
    // has more keeps its count.
    if (line->positionCount() < 2) line->setPositionCount(2);
    line->SetPosition(0, transform().position());
    // With no anchor, point 1 stays where it was while point 0 still follows the spider.
    if (Transform* anchor = Point.get()) line->SetPosition(1, anchor->position());
  }
}

// -- SnailDrag --------------------------------------------------------------------------------

void SnailDrag::Awake() {
  touches_.OnMine(GestureEvent::Drag, [this](const Gesture& g) {
    // min over max rather than a clamp: a snail placed left of `minX` stays put instead of jumping.
    const float x = std::min(std::max(FingerInWorld(g, transform()).x, minX), maxX);
    // Only x follows the finger; y and z are kept. With minX 2.5 and maxX 6, a finger at 1 gives
    // 2.5, at 4 gives 4 and at 9 gives 6. With maxX 1 the result is 1 wherever the finger is.
    const Vec3 p = transform().position();
    transform().setPosition({x, p.y, p.z});
  });
}
// The limit must be read before a drag moves the snail, or the range would end at the moved
// position.
void SnailDrag::Start() { maxX = transform().position().x; }

// -- SnailController, ShelvesController -------------------------------------------------------

void SnailController::Start() { _animator = GetComponent<AnimatorComponent>(); }
void SnailController::Pick() { PlayOn(_animator, PickAnimation); }
void SnailController::Drop() { PlayOn(_animator, DropAnimation); }

void ShelvesController::Shake() {
  // Only the shaking is held back by this setting; FallPlate does not look at it.
  if (Vantor::ReducedMotion::Enabled()) return;
  for (const ShelfElementVibration& e : ShelfElementsVibrationAnimation)
    PlayOn(e.Animator, e.AnimationReference);
}
void ShelvesController::FallPlate() { PlayOn(FallingPlate, FallingPlateAnimationReference); }

// -- TrollController --------------------------------------------------------------------------

void TrollController::PlayOwn(const Vantor::AnimationReference& ref) {
  // Looked up at each call, so the troll needs no Start and no stored animator.
  if (auto* a = GetComponent<AnimatorComponent>()) Vantor::AnimationReference::Play(*a, ref);
}
void TrollController::TopTop() {
  if (ShelvesController* s = Shelfs.get()) s->Shake();
}
void TrollController::PlateFall() {
  if (ShelvesController* s = Shelfs.get()) s->FallPlate();
}
void TrollController::SnailPick() {
  if (SnailController* s = Snail.get()) s->Pick();
}
void TrollController::SnailDrop() {
  if (SnailController* s = Snail.get()) s->Drop();
}
// Both hand renderers are switched off before the chosen one goes on, so a mushroom left from an
// earlier call cannot show beside the new one. An index other than 1 or 2 leaves the hand empty,
// and the later steps then find no mushroom to act on.
void TrollController::EatMushroom(int index) {
  PlayOwn(MushroomFallAnimation);
  _newMushroomId = index;
  Show(Mushroom1InHand, false);
  Show(Mushroom2InHand, false);
  if (index == 1) Show(Mushroom1InHand, true);
  if (index == 2) Show(Mushroom2InHand, true);
}
// Shows only the mushroom chosen by the last EatMushroom and leaves the other as it is. The
// animation plays whatever the index is, even 0.
void TrollController::ShowNewMushroom() {
  if (_newMushroomId == 2) Show(Mushroom2, true);
  if (_newMushroomId == 1) Show(Mushroom1, true);
  PlayOwn(MushroomDelayFallAnimation);
}
// The stored index is kept, so a later ShowNewMushroom still knows which one to bring back. The
// renderers in the hand are not touched.
void TrollController::HideAllMushrooms() {
  Show(Mushroom1, false);
  Show(Mushroom2, false);
}
void TrollController::MushroomTrigger() {
  // An index of 0, or an empty reference for the chosen mushroom, gives null here and no trigger
  // is set.
  AnimatorComponent* a = _newMushroomId == 2   ? Mushroom2Triggered.get()
                         : _newMushroomId == 1 ? Mushroom1Triggered.get()
                                               : nullptr;
  if (a) a->SetTrigger(TriggerName);
}

}  // namespace fh
