// Gradient: a colour that changes along 0..1, given by keys.
//
//   "ColorLine": {"colorKeys": [{"time": 0, "color": "#E04030"}, {"time": 0.5, "color": "#F0C030"},
//                               {"time": 1, "color": "#40C040"}]}
//
// Evaluate(t) clamps t into 0..1 and blends linearly (in RGBA) between the two keys around it;
// before the first key it gives the first key's colour, after the last the last one's. Keys are
// used in the order of their times (Evaluate sorts a copy when data lists them out of order). No
// keys give white.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace fh {

struct GradientColorKey {
  FH_RECORD(GradientColorKey)
  float time = 0;
  Color color = Color::White();
};

struct Gradient {
  FH_RECORD(Gradient)
  std::vector<GradientColorKey> colorKeys;

  Color Evaluate(float t) const;
};

}  // namespace fh
