// HairColorController: recolours the character's hair by blending its material's "_HueShift"
// toward a palette entry.
//
//   {"type": "HairColorController", "hairMaterial": "Materials/hair",
//    "newColors": [[360, 1, 1, 0], [300, 1.1, 1, 0], ...]}
//
// A colour setting is (hue turn in degrees, saturation and brightness multipliers, unused); the
// neutral (360, 1, 1, 0), written at start, leaves the painted colours as they are. Every sprite
// drawn with the material follows it.
//
// ChangeHairColor(n) (bound to the palette buttons) starts a blend toward entry n from the present
// value; an index outside the palette is ignored. Each frame of a blend closes the fraction
// Time::deltaTime of the remaining gap (a linear interpolation clamped to [0, 1]) and writes the
// result. The blend ends in the first frame in which the first and second components of the value
// and of the target, each rounded to the nearest whole number (halves to even), are equal; the
// third and fourth keep what that frame gave them, and nothing is written afterwards. A new choice
// during a blend restarts it from the present value. Nothing is stored between scene loads.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace fh {

class HairColorController : public Component {
  FH_COMPONENT(HairColorController, Component)
 public:
  static constexpr Vec4 kNeutral = {360, 1, 1, 0};

  MaterialPtr hairMaterial;
  std::vector<Vec4> newColors;
  Vec4 currentColor = kNeutral;
  Vec4 newColor = kNeutral;
  bool started = false;

  void ChangeHairColor(int nColor);

  void Start() override;
  void Update() override;
};

}  // namespace fh
