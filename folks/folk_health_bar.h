// FolkHealthBar: one value of a folk shown as a filling interface image whose colour follows a
// gradient.
//
//   {"type": "FolkHealthBar", "BarType": "Health", "bar": "Canvas/HealthBar/Fill",
//    "ColorLine": {"colorKeys": [...]}}
//
// The target is the folk's value divided by the system's Max, read after a drain step (so the bar
// falls while the child watches). At start the fill jumps to the target; each frame it then eases
// toward it by the frame's duration in seconds (a fraction at most 1), and the image's colour is
// `ColorLine` at the new fill. An empty `FolkName` takes the folk of the first FolkFeeder in the
// scene. A folk that has no record shows Min / Max (0.025 by default); that is logged once.
#pragma once

#include <string>

#include "folks/food.h"
#include "platform/anim/gradient.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Image;

class FolkHealthBar : public Component {
  FH_COMPONENT(FolkHealthBar, Component)
 public:
  std::string FolkName;
  FoodType BarType = FoodType::Health;
  Ref<Image> bar;
  Gradient ColorLine;

  /// The fill the bar moves toward (0..1).
  float TargetValue();

  void Start() override;
  void Update() override;

 private:
  void Show(float fill);
  bool missingFolkLogged_ = false;
};

}  // namespace fh
