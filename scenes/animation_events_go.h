// AnimationEventsGo: switches for animation events. ColliderActivity(1) enables the box collider of
// `ColliderActivityObject` and any other value disables it; AnimatorActivity and
// MeshRendererActivity do the same for `AnimatorActivityObject` and `MeshRendererActivityObject`
// (any renderer). Debugger(text) writes the text to the log. Missing objects are skipped.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AnimatorComponent;
class RenderComponent;

class AnimationEventsGo : public Component {
  FH_COMPONENT(AnimationEventsGo, Component)
 public:
  Ref<GameObject> ColliderActivityObject;
  Ref<AnimatorComponent> AnimatorActivityObject;
  Ref<RenderComponent> MeshRendererActivityObject;

  void ColliderActivity(int activity);
  void AnimatorActivity(int activity);
  void MeshRendererActivity(int activity);
  void Debugger(std::string str);
};

}  // namespace fh
