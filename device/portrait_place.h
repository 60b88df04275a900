// PortraitPlace: where an object goes in a window taller than it is wide, for scenes whose layout
// cannot serve both orientations.
//
//   {"type": "PortraitPlace", "Position": [240, -118], "Scale": [16, 16]}
//
// In a portrait window (the main camera's view higher than wide) the object's local x and y
// become `Position`, and its local x and y scale `Scale` when that is given (not 0); back in a
// landscape window it returns to where and how big the scene laid it out (as it was at Awake).
// It writes only when the orientation changes, so animations and drags are never held in place.
// On a thing that also stands on a painting (StandOnPainting), both places are the laid-out ones,
// on the painting's floor: after each change it follows the floor from there, standing in portrait
// on the height `Ground` of the painting when that is given (not 0), else on its own Ground.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

class PortraitPlace : public Component {
  FH_COMPONENT(PortraitPlace, Component)
 public:
  Vec2 Position{0, 0};
  Vec2 Scale{0, 0};
  float Ground = 0;

  void Awake() override;
  void Update() override;

 private:
  void Follow();
  Vec3 landscapePosition_{0};
  Vec3 landscapeScale_{1};
  float landscapeGround_ = 0;
  int applied_ = -1;  // -1 none yet, 0 landscape, 1 portrait
};

}  // namespace fh
