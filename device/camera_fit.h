// CameraFit: keeps a scene's play area whole in a window of any shape.
//
//   {"type": "CameraFit", "SafeSize": [10.67, 8], "MaxSize": [0, 8.9]}
//
// Scenes are painted for one shape. Every frame (so it follows the window) the orthographic size
// of the camera on its object becomes the smallest that still shows `SafeSize` (world units,
// centred on the camera) whole: a wider window shows more at the sides, a narrower or portrait
// one shows more above and below. `MaxSize` (0: no limit on that axis) caps what is shown, for
// scenes whose painting ends: past the cap the view shrinks to it, the cap winning over the safe
// area, since an empty strip beside the painting is worse than cutting its edge.
//
// `PortraitSafeSize` (0 x 0: `SafeSize`) is the area kept whole in a window higher than wide, for
// a scene that rearranges itself there (PortraitPlace): a column narrower than the landscape play
// area, so that what the child touches is not shrunk to fit a phone held upright.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

class CameraFit : public Component {
  FH_COMPONENT(CameraFit, Component)
 public:
  Vec2 SafeSize{10.67f, 8};
  Vec2 MaxSize{0, 0};
  Vec2 PortraitSafeSize{0, 0};

  void Awake() override;
  void Update() override;
  void Fit();

  /// The orthographic size for a camera of `aspect` (width over height).
  static float SizeFor(Vec2 safe, Vec2 max, float aspect);
};

}  // namespace fh
