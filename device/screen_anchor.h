// ScreenAnchor: pins an object to a corner, an edge or the centre of what a camera shows.
//
//   {"type": "ScreenAnchor", "_type": "TopLeft", "_margin": 0.2, "RepeatInLatePhase": true}
//
// 0.01 s after it is enabled (and again in every late phase with `RepeatInLatePhase`, which keeps
// it in place when the window changes shape) the object moves so that its bounds (its box
// collider's, else its renderer's) sit `_margin` world units inside the chosen edge of the view of
// `_camera` (the main camera when not set), measured as in screen_view.h. Its z stays as it was.
// An object with neither collider nor renderer has no size to anchor by: it is logged and left.
//
// `Left` keeps the object's y offset from the camera and `Right` centres it vertically, as
// `CenterRight` does. `Top` and `Bottom` pin the y to that edge and keep the x offset, the
// counterparts of `Left`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Camera;

class ScreenAnchor : public Component {
  FH_COMPONENT(ScreenAnchor, Component)
 public:
  enum class AnchorPoint {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    CenterLeft = 4,
    CenterRight = 5,
    Left = 6,
    Right = 7,
    TopCenter = 8,
    BottomCenter = 9,
    MiddleCenter = 10,
    Top = 11,
    Bottom = 12,
  };

  Ref<Camera> _camera;
  AnchorPoint _type = AnchorPoint::TopLeft;
  float _margin = 0.2f;  ///< world units kept from the edge
  bool WorldSpace = false;
  bool RepeatInLatePhase = false;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  /// Places the object now; logged once and left when it has no bounds or there is no camera.
  void UpdateAnchor();

 private:
  bool warned_ = false;
};

}  // namespace fh
