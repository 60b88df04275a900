/*
 * Moves an object to a chosen place in a camera's view, allowing for the object's own size.
 * Enabling schedules UpdateAnchor, and LateUpdate can repeat it; each run measures the bounds and
 * the view afresh, works out an offset from the camera's centre and writes the position, restoring
 * z at the end.
 */
#include "device/screen_anchor.h"

#include "device/screen_view.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"

FH_ENUM_NAMES(fh::ScreenAnchor::AnchorPoint, {{"TopLeft", 0},
                                              {"TopRight", 1},
                                              {"BottomLeft", 2},
                                              {"BottomRight", 3},
                                              {"CenterLeft", 4},
                                              {"CenterRight", 5},
                                              {"Left", 6},
                                              {"Right", 7},
                                              {"TopCenter", 8},
                                              {"BottomCenter", 9},
                                              {"MiddleCenter", 10},
                                              {"Top", 11},
                                              {"Bottom", 12}})

namespace fh {

FH_DEFINE_TYPE(ScreenAnchor)
void ScreenAnchor::Reflect(TypeBuilder<ScreenAnchor>& t) {
  t.field("_camera", &ScreenAnchor::_camera)
      .field("_type", &ScreenAnchor::_type)
      .field("_margin", &ScreenAnchor::_margin)
      .field("WorldSpace", &ScreenAnchor::WorldSpace)
      .field("RepeatInLatePhase", &ScreenAnchor::RepeatInLatePhase)
      .op("UpdateAnchor", &ScreenAnchor::UpdateAnchor);
}

// The string is the name under which Reflect lists the method, and OnDisable cancels by the same
// one, so keep the three alike.
void ScreenAnchor::OnEnable() { Invoke("UpdateAnchor", 0.01f); }

// Drops a call that is still waiting, so an object disabled within the delay is not moved.
void ScreenAnchor::OnDisable() { CancelInvoke("UpdateAnchor"); }

void ScreenAnchor::LateUpdate() {
  if (RepeatInLatePhase) UpdateAnchor();
}

void ScreenAnchor::UpdateAnchor() {
  // The main camera found here is kept in the field, so later runs use it without looking again.
  if (!_camera) _camera = Camera::main();
  Camera* cam = _camera.get();
  Vec3 e;
  if (const BoxCollider* box = GetComponent<BoxCollider>()) {
    e = box->bounds().extents;
  } else if (const RenderComponent* r = GetComponent<RenderComponent>()) {
    e = r->bounds().extents;
  } else {
    // An object without bounds shares the exit for a missing camera below; the _camera field keeps
    // its value.
    cam = nullptr;
  }
  if (!cam) {
    // The flag is not cleared again, so a component repeating in the late phase logs one message,
    // not one a frame.
    if (!warned_)
      Log::Error(gameObject().name() + ": ScreenAnchor needs a camera and a collider or renderer");
    warned_ = true;
    return;
  }
  const ScreenView view = ViewOf(cam);
  const float w = view.width / 2, H = view.halfHeight, m = _margin;
  Transform& tr = transform();
  // Read before the object moves: the z is put back from it at the end, in the same space, world
  // or local, in which it was read.
  const Vec3 p = WorldSpace ? tr.position() : tr.localPosition();
  // Limits for the object's position relative to the camera's centre. With a view 10 wide, H = 4,
  // extents (1, 0.5) and a margin of 0.2, left is -5 + 1 + 0.2 = -3.8, right 3.8, top 4 - 0.5 -
  // 0.2 = 3.3 and bottom -3.3.
  const float left = -w + e.x + m, right = w - e.x - m, top = H - e.y - m, bottom = -H + e.y + m;
  Vec2 o{0, 0};
  switch (_type) {
    case AnchorPoint::TopLeft:
      o = {left, top};
      break;
    case AnchorPoint::TopRight:
      o = {right, top};
      break;
    case AnchorPoint::BottomLeft:
      o = {left, bottom};
      break;
    case AnchorPoint::BottomRight:
      o = {right, bottom};
      break;
    case AnchorPoint::CenterLeft:
      o = {left, 0};
      break;
    case AnchorPoint::CenterRight:
      o = {right, 0};
      break;
    case AnchorPoint::Left:
      o = {left, p.y};
      break;
    case AnchorPoint::Right:
      o = {right, 0};
      break;
    case AnchorPoint::TopCenter:
      o = {0, top};
      break;
    case AnchorPoint::BottomCenter:
      o = {0, bottom};
      break;
    case AnchorPoint::MiddleCenter:
      o = {0, 0};
      break;
    case AnchorPoint::Top:
      o = {p.x, top};
      break;
    case AnchorPoint::Bottom:
      o = {p.x, bottom};
      break;
  }
  const Vec3 c = cam->transform().position();
  // Written in world space for both modes, since the offset is measured from the camera; the
  // camera's z is a passing value that the branches below replace.
  tr.setPosition({c.x + o.x, c.y + o.y, c.z});
  if (WorldSpace) {
    const Vec3 n = tr.position();
    tr.setPosition({n.x, n.y, p.z});
  } else {
    // Reading the local position back gives the x and y as seen from the parent.
    const Vec3 n = tr.localPosition();
    tr.setLocalPosition({n.x, n.y, p.z});
  }
}

}  // namespace fh
