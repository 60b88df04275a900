// BGStretch: sizes a background sprite to the view of an orthographic camera.
//
//   {"type": "BGStretch", "camera": "Main Camera", "Cover": true}
//
// At start and every frame (so it follows the window) the object's local scale is set from the
// sprite's own size (sw x sh world units at scale 1) and the view, 2 x orthographic size high and
// that times the screen's width over height wide:
//   - by default it fills the view exactly, x and y scaled apart, so a picture of another shape
//     is distorted;
//   - with `Cover` it keeps the picture's shape and scales it by the larger of the two factors,
//     so it covers the whole view and the overhang is cut on one axis. Painted scenes use this.
// The sprite is assumed centred on the camera. Nothing happens without a sprite renderer, a
// sprite or a camera (`camera`, else the main camera).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Camera;

class BGStretch : public Component {
  FH_COMPONENT(BGStretch, Component)
 public:
  Ref<Camera> camera;
  /// Keep the picture's shape and cover the view instead of filling it exactly.
  bool Cover = false;

  void Start() override;
  void Update() override;
  void Resize();
};

}  // namespace fh
