// AnimationReference: a state of an animator, named in scene data by layer index and state name.
//
//   {"Layer": 0, "Animation": "Laugh"}
//   Vantor::AnimationReference::Play(animator, ref);        // enters "Laugh" on layer 0 from its start
//   int face = Vantor::AnimationReference::FindLayerIndex(animator, "Face");   // -1 if none
//
// Playing goes through the animator component, so an unknown state or layer is its error line and
// changes nothing; an animator without a controller ignores it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/registry.h"

namespace fh {
class AnimatorComponent;
}

namespace Vantor {

struct AnimationReference {
  FH_RECORD(AnimationReference)
  int Layer = 0;          ///< index of an animator layer
  std::string Animation;  ///< name of a state on that layer

  /// Enters the state on its layer at normalized time 0, restarting it if it is already playing.
  static void Play(fh::AnimatorComponent& animator, const AnimationReference& reference);
  /// The index of the first layer of that name, or -1.
  static int FindLayerIndex(fh::AnimatorComponent& animator, std::string_view layerName);

  friend bool operator==(const AnimationReference&, const AnimationReference&) = default;
};

}  // namespace Vantor
