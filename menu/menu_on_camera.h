// MenuOnCamera: wakes an animation when the camera comes near. Each frame, d = |this object's
// x − the camera object's x| (world units): once d ≤ `Max` the holder's animator gets the trigger
// "On"; once it has and d > `Max` + 2, "Off" (the 2 units keep it from flickering at the edge).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Vantor {

class MenuOnCamera : public fh::Component {
  FH_COMPONENT(MenuOnCamera, fh::Component)
 public:
  fh::Ref<fh::GameObject> camera;
  float Max = 35;
  fh::Ref<fh::GameObject> HolderObject;
  bool _played = false;

  void Update() override;
};

}  // namespace Vantor
