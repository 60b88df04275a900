// OrthographicCameraSort: makes the camera on its object order what it draws by depth along the
// view direction, whatever its projection.
//
//   {"type": "OrthographicCameraSort"}
//
// When it is created (Awake) it sets the object's camera's `transparencySortMode` to
// `Orthographic`: things farther along the view draw first, not things farther from the camera's
// position, which for an off-centre object of a perspective camera is another order. Without a
// camera on the object it logs an error naming the object and does nothing.
#pragma once

#include "platform/core/component.h"

namespace fh {

class OrthographicCameraSort : public Component {
  FH_COMPONENT(OrthographicCameraSort, Component)
 public:
  void Awake() override;
};

}  // namespace fh
