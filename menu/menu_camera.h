// MenuCamera: the main menu's map camera, dragged left and right by the child with inertia and
// soft bounds, kept in step with the map's scrollbar. It moves only the camera object's x.
//
// Dragging (while `Operable`): the map follows the finger — the camera's x moves by the gesture's
// screen movement projected at the depth of `FrontObject` (its z minus the camera's). When the
// finger lifts, `_speed` becomes that last movement divided by the last frame's time.
// After every frame's updates while `Operable`, x in world units, speeds in units per second:
//   1. not dragging and x beyond [Min, Max]: _speed = (bound − x) × 4 (springs back)
//   2. x += _speed × dt, clamped to [Min − Overload, Max + Overload]
//   3. _speed ×= Damping^(dt × 0.5)   (0.0001 leaves 1 % of the speed after one second)
//   4. the scrollbar shows (x − Min) ÷ (Max − Min), written only when it moved more than 0.001
// While not `Operable` the camera is moved by others (the pan between the main screen and the map);
// after every frame the scrollbar then shows where it is, (x − Min) ÷ (Max − Min) held to [0, 1],
// without raising the scrollbar's change, so that the handle stands where the view is from the
// first frame of the pan on.
// OnScroll() (bound to the scrollbar's value change) puts the camera at Min + (Max − Min) × value
// while the component is enabled. A frame of zero length leaves the speed at 0, and bounds with
// Max ≤ Min leave the scrollbar alone.
//
// `ViewWidth` (world units; 0: none) is the width of the view that Min and Max were set for. A
// narrower view (a phone held upright) may go half the difference further either way, so that a
// pin standing near either end of the map is still reached; everything above uses those bounds.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/ui/scrollbar.h"

namespace Vantor {

class MenuCamera : public fh::Component {
  FH_COMPONENT(MenuCamera, fh::Component)
 public:
  float Min = 0;
  float Max = 0;
  float Damping = 0.0001f;
  float Overload = 34;
  float ViewWidth = 0;
  fh::Ref<fh::GameObject> FrontObject;
  fh::Ref<fh::Scrollbar> Scrollbar;
  bool Operable = false;
  bool _drag = false;
  float _speed = 0;

  MenuCamera();
  void LateUpdate() override;
  void OnScroll();

  void SetOperable(bool on) { Operable = on; }
  float x() const { return transform().position().x; }
  void SetX(float x);

 private:
  /// Min and Max, widened for a view narrower than `ViewWidth`.
  float Lowest() const;
  float Highest() const;
  /// Writes x's place between the bounds to the scrollbar when it moved by more than 0.001.
  void ShowOnScrollbar(float at, bool notify);
  /// The map movement of a gesture in world units (previous x − current x).
  float DragDelta(const fh::Gesture& g) const;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
