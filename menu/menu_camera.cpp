/*
 * Moves the map camera sideways from two sources, drag gestures and the scrollbar, and keeps both
 * in agreement. Drag handlers move x directly and leave a speed behind on release; LateUpdate()
 * spends that speed, pulls x back into bounds and updates the handle. `Operable` decides who owns
 * the camera: while it is off, drags are ignored and LateUpdate() only reports the position.
 */
#include "menu/menu_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuCamera)
void MenuCamera::Reflect(fh::TypeBuilder<MenuCamera>& t) {
  t.field("Min", &MenuCamera::Min)
      .field("Max", &MenuCamera::Max)
      .field("Damping", &MenuCamera::Damping)
      .field("Overload", &MenuCamera::Overload)
      .field("ViewWidth", &MenuCamera::ViewWidth)
      .field("FrontObject", &MenuCamera::FrontObject)
      .field("Scrollbar", &MenuCamera::Scrollbar)
      .field("Operable", &MenuCamera::Operable)
      .op("OnScroll", &MenuCamera::OnScroll)
      .op("SetOperable", &MenuCamera::SetOperable);
}

MenuCamera::MenuCamera() {
  using fh::GestureEvent;
  touches_.On(GestureEvent::DragStart, [this](const fh::Gesture&) {
    if (Operable) _drag = true;
  });
  touches_.On(GestureEvent::Drag, [this](const fh::Gesture& g) {
    if (_drag && Operable) SetX(x() + DragDelta(g));
  });
  touches_.On(GestureEvent::DragEnd, [this](const fh::Gesture& g) {
    if (!Operable) return;
    const float dt = fh::Time::deltaTime;
    // A last movement of 0.5 units in a 0.02 s frame leaves a speed of 25 units per second.
    _speed = dt > 0 ? DragDelta(g) / dt : 0;
    _drag = false;
  });
}

void MenuCamera::SetX(float newX) {
  fh::Vec3 p = transform().position();
  p.x = newX;
  transform().setPosition(p);
}

// Both screen points are projected from the same camera position, so their difference is pure
// finger movement. Previous minus current makes the camera move against the finger, which keeps
// the map under it.
float MenuCamera::DragDelta(const fh::Gesture& g) const {
  const float depth = (FrontObject ? FrontObject->transform().position().z : 0.0f) - transform().position().z;
  const fh::Vec2 previous = g.position - g.delta;
  if (const fh::Camera* cam = GetComponent<fh::Camera>()) {
    return cam->ScreenToWorldPoint({previous.x, previous.y, depth}).x -
           cam->ScreenToWorldPoint({g.position.x, g.position.y, depth}).x;
  }
  fh::Gesture before = g;
  before.position = previous;
  return before.WorldPoint(depth).x - g.WorldPoint(depth).x;
}

float MenuCamera::Lowest() const {
  const fh::Camera* cam = GetComponent<fh::Camera>();
  if (!cam || !(ViewWidth > 0)) return Min;
  // With a ViewWidth of 20, an orthographic size of 5 and an aspect of 1, the view is 10 wide and
  // the bound moves out by 5. A wider view than ViewWidth changes nothing, as the difference is
  // held at 0.
  return Min - std::max(0.0f, ViewWidth - 2 * cam->orthographicSize * cam->aspect()) / 2;
}

float MenuCamera::Highest() const { return Max + (Min - Lowest()); }

void MenuCamera::ShowOnScrollbar(float at, bool notify) {
  const float lo = Lowest(), hi = Highest();
  if (!Scrollbar || hi <= lo) return;
  const float value = std::clamp((at - lo) / (hi - lo), 0.0f, 1.0f);
  if (std::abs(value - Scrollbar->value) <= 0.001f) return;
  if (notify)
    Scrollbar->SetValue(value);
  else
    Scrollbar->SetValueWithoutNotify(value);
}

void MenuCamera::LateUpdate() {
  if (!Operable) {
    // Moved by something else (the pan to the map): the handle shows where the view is, quietly,
    // since a change heard by OnScroll would pull the camera away from the pan.
    ShowOnScrollbar(x(), false);
    return;
  }
  const float dt = fh::Time::deltaTime;
  const float cur = x(), lo = Lowest(), hi = Highest();
  if (!_drag) {
    // The pull replaces any inertia left: at 12 with a bound of 10 the speed becomes -8, and it
    // weakens as the camera nears the bound.
    if (cur > hi) _speed = (hi - cur) * 4;
    if (cur < lo) _speed = (lo - cur) * 4;
  }
  const float next = std::clamp(cur + _speed * dt, lo - Overload, hi + Overload);
  _speed *= std::pow(Damping, dt * 0.5f);
  // Must come before SetX(): the notification can run OnScroll(), which places the camera by a
  // value held to 0..1 and so inside the bounds. SetX() then has the last word and keeps any
  // overshoot.
  ShowOnScrollbar(next, true);
  SetX(next);
}

void MenuCamera::OnScroll() {
  if (!enabled() || !Scrollbar) return;
  const float lo = Lowest();
  SetX(lo + (Highest() - lo) * Scrollbar->value);
}

}  // namespace Vantor
