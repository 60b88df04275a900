// StandOnPainting: keeps a thing standing on the painted floor or table of a background that
// covers the view, in a window taller than the scene was laid out for.
//
//   {"type": "StandOnPainting", "Ground": -3.0, "DesignHeight": 8}
//
// A painted background that covers the view (BGStretch with `Cover`) grows with the view's height
// in a portrait window, so its floor moves down, away from what was laid out on it; the view does
// not get narrower (the camera keeps the play area's width), so nothing needs to move sideways.
// With f = the main camera's view height / `DesignHeight` (never below 1, so landscape windows
// change nothing), the painted point at `Ground` (the height, in the laid-out scene, of the spot
// the thing stands on) is now f times as far from the view's centre: the thing moves by as much
// as that point did, and keeps its own height above it. Several things on one shelf or table share
// its `Ground`, so they stay together. It moves the object by the change of f (first in Awake,
// before other components note where their things rest, then when the window changes shape), so
// a dragged or animated thing is never held in place.
#pragma once

#include "platform/core/component.h"

namespace fh {

class StandOnPainting : public Component {
  FH_COMPONENT(StandOnPainting, Component)
 public:
  float Ground = 0;
  float DesignHeight = 8;

  void Awake() override;
  void Update() override;

  /// How far a thing standing on `ground` moves in a view `viewHeight` high whose centre is at
  /// `centreY` (all world units).
  static float Offset(float ground, float centreY, float viewHeight, float designHeight);

  /// The offset applied now (world units, up).
  float applied() const { return applied_; }
  /// The object was just put back at a laid-out height (PortraitPlace does): apply the whole
  /// offset again from there.
  void Reapply();

 private:
  void Follow();
  float applied_ = 0;  // the offset already applied
};

}  // namespace fh
