// HangFromTop: keeps something that hangs from above (a hint board on its ropes) at the top edge
// of the window, whatever its shape.
//
//   {"type": "HangFromTop", "Top": 4}
//
// At start and in every late phase (so it follows a turned or resized window after the camera has
// been refitted) the object's world y becomes the top edge of the main camera's view less `Top`
// (world units): a child laid out `Top` above the object's origin touches the edge. Its x and z are
// kept. Only this object moves, so its children's animations (a board dropping down) play as
// authored below it. In a window as high as the scene was laid out for, nothing moves.
#pragma once

#include "platform/core/component.h"

namespace fh {

class HangFromTop : public Component {
  FH_COMPONENT(HangFromTop, Component)
 public:
  float Top = 4;  ///< world units from the object's origin up to the edge

  void Start() override;
  void LateUpdate() override;
  /// Moves the object to the top edge now; does nothing without a main camera.
  void Hang();
};

}  // namespace fh
