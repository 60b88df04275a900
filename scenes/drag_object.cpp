/*
 * Lets the player move, scale and turn the scene's character in front of the photo camera.
 * OnEnable() stores the character's place and scale and centres it, the gesture handlers from
 * Awake() change its transform directly, and OnDisable() puts it back. Drag, pinch and twist end
 * in Clip(), which keeps the character's box in touch with the frame.
 */
#include "scenes/drag_object.h"

#include "character/character.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(DragObject)
void DragObject::Reflect(TypeBuilder<DragObject>& t) {
  t.field("BoxCollider", &DragObject::frame)
      .field("PhotoGameCamera", &DragObject::PhotoGameCamera)
      .field("MaxSize", &DragObject::MaxSize)
      .field("MinSize", &DragObject::MinSize);
}

void DragObject::Awake() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) {
    Character* c = Character::Instance();
    // A drag must begin on this object, not on the character itself.
    if (!c || !g.picked.Is(&gameObject())) return;
    const Vec3 f = FingerPoint(g, 2);
    _prevPos = {f.x, f.y, c->transform().position().z};
    _touched = true;
  });
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) {
    Character* c = Character::Instance();
    if (!c) return;
    if (_touched && g.touchCount == 1) {
      Transform& t = c->transform();
      const Vec3 f = FingerPoint(g, 2);
      const Vec3 now{f.x, f.y, t.position().z};
      // Moves by the finger's step since the last event, so the character does not jump to the
      // finger. Both points carry the character's own z, which keeps its depth.
      t.setPosition(t.position() + (now - _prevPos));
      _prevPos = now;
    }
    // Outside the test above, so it also runs for touches that are not dragging.
    Clip(*c);
  });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture&) { _touched = false; });
  touches_.On(GestureEvent::PinchIn, [this](const Gesture& g) { Pinch(g, -1); });
  touches_.On(GestureEvent::PinchOut, [this](const Gesture& g) { Pinch(g, +1); });
  touches_.On(GestureEvent::Twist, [this](const Gesture& g) {
    Character* c = Character::Instance();
    if (!c) return;
    const Vec3 pivot = FingerPoint(g, 0);
    Transform& t = c->transform();
    const Quat turn = EulerToQuat({0, 0, g.twistAngle});
    // Turns the position about the pivot: with the pivot at (1, 0) and the character at (3, 0), a
    // quarter turn from x to y gives (1, 2). The rotation must turn by the same amount, or the
    // character would circle the pivot without turning.
    t.setPosition(pivot + turn * (t.position() - pivot));
    t.setRotation(turn * t.rotation());
    Clip(*c);
  });
  touches_.On(GestureEvent::SimpleTap, [this](const Gesture& g) {
    Camera* cam = PhotoGameCamera.get();
    if (!cam) return;
    // Only the Character layer is tested, so colliders on other layers do not block the tap.
    const LayerMask mask = LayerBit(Layers::NameToLayer("Character"));
    if (!Physics::Raycast(cam->ScreenPointToRay(g.position), Physics::kInfinity, mask)) return;
    if (Character* c = Character::Instance()) c->Randomation();
  });
}

void DragObject::Start() { Input::Current().setMultiTouch(true); }

void DragObject::OnEnable() {
  Character* c = Character::Instance();
  if (!c) return;
  Transform& t = c->transform();
  _startPos = t.position();
  _startScale = t.localScale();
  // Set only once place and scale are stored; without it OnDisable() would restore values that
  // were never taken.
  holding_ = true;
  // This is 60% of the midpoint: sizes 1 and 3 give 1.2. It comes before the centring because
  // scaling can shift the box's centre away from the pivot.
  t.setLocalScale((MaxSize + MinSize) * 0.3f);
  t.setPosition(t.position() + (ScreenCentre() - CharacterBounds(*c).center));
}

void DragObject::OnDisable() {
  _touched = false;
  Character* c = Character::Instance();
  if (!c || !holding_) return;
  holding_ = false;
  Transform& t = c->transform();
  t.setPosition(_startPos);
  t.setLocalScale(_startScale);
  t.setRotation(Quat(1, 0, 0, 0));
}

Vec3 DragObject::FingerPoint(const Gesture& g, float depth) const {
  // NOTE: through the camera directly: the gesture's own projection only knows the touch cameras
  // and the main camera, and answers raw pixels for any other.
  if (const Camera* cam = PhotoGameCamera.get())
    return cam->ScreenToWorldPoint({g.position.x, g.position.y, depth});
  return g.WorldPoint(depth);
}

Vec3 DragObject::ScreenCentre() const {
  const Camera* cam = PhotoGameCamera.get();
  if (!cam) return Vec3(0);
  // The offset runs along world z, so this is the view's centre only for a camera that looks along
  // +z.
  return cam->transform().position() + Vec3(0, 0, 0.6f * cam->farClipPlane);
}

Bounds DragObject::CharacterBounds(Character& c) {
  GameObject* touch = c.TouchObject.get();
  if (const BoxCollider* col = touch ? touch->GetComponent<BoxCollider>() : nullptr) return col->bounds();
  return Bounds(Vec3(0), Vec3(0));
}

void DragObject::Clip(Character& c) {
  const BoxCollider* box = frame.get();
  if (!box) return;
  const Bounds framed = box->bounds();
  const Bounds body = CharacterBounds(c);
  if (body.Intersects(framed)) return;
  // Shifts the body by the gap between its point nearest the screen centre and the frame. In x, a
  // body from 6 to 8, a frame from -5 to 5 and a centre of 0 give p = 6, q = 5 and a shift of -1,
  // so the body ends touching the edge. Depth is kept.
  const Vec3 p = body.ClosestPoint(ScreenCentre());
  const Vec3 q = framed.ClosestPoint(p);
  Transform& t = c.transform();
  t.setPosition(t.position() + Vec3(q.x - p.x, q.y - p.y, 0));
}

void DragObject::Pinch(const Gesture& g, float sign) {
  Character* c = Character::Instance();
  if (!c) return;
  Transform& t = c->transform();
  const float step = sign * g.pinchDelta / 500.0f;
  const float x = t.localScale().x + step;
  // Only x is tested, yet all axes get the same step. The limits are exclusive and a step past
  // them is dropped whole, not shortened: at 1.95 with a maximum of 2, a pinch of 50 would add
  // 0.1, so the scale stays 1.95.
  if (MinSize.x < x && x < MaxSize.x) t.setLocalScale(t.localScale() + Vec3(step));
  Clip(*c);
}

}  // namespace fh
