/*
 * Passes a layer and state pair from scene data to an animator component, and finds layer indices
 * by name.
 */
#include "framework/util/animation_reference.h"

#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(AnimationReference)
void AnimationReference::Reflect(fh::TypeBuilder<AnimationReference>& t) {
  t.field("Layer", &AnimationReference::Layer).field("Animation", &AnimationReference::Animation);
}

void AnimationReference::Play(fh::AnimatorComponent& animator, const AnimationReference& reference) {
  // The animator takes the state name before the layer, the reverse of the record's field order.
  animator.Play(reference.Animation, reference.Layer, 0.0f);
}

int AnimationReference::FindLayerIndex(fh::AnimatorComponent& animator, std::string_view layerName) {
  return animator.GetLayerIndex(layerName);
}

}  // namespace Vantor
