// AutoStretchBounds and AutoStretchSprite: scale an object so that its bounds fill what a 2D
// toolkit camera shows.
//
// At start the camera is `_camera`, else the ToolkitCamera on the main camera; without one the
// component does nothing. Resize() reads the world bounds (GetBounds: the box collider's, or with
// AutoStretchSprite the sprite renderer's), resets the local scale to 1 and sets it to the screen
// extents over those bounds, x and y apart (so the object is stretched to the view's shape).
// Bounds that are empty on an axis leave the scale at 1.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/bounds.h"

namespace fh {

class ToolkitCamera;

class AutoStretchBounds : public Component {
  FH_COMPONENT(AutoStretchBounds, Component)
 public:
  Ref<ToolkitCamera> _camera;

  void Start() override;
  void Resize();
  virtual Bounds GetBounds() const;
};

class AutoStretchSprite : public AutoStretchBounds {
  FH_COMPONENT(AutoStretchSprite, AutoStretchBounds)
 public:
  Bounds GetBounds() const override;
};

}  // namespace fh
