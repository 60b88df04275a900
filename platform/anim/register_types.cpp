/*
 * Requests the static type of both animation components, which registers them by name.
 */
#include "platform/anim/register_types.h"

#include "platform/anim/animation_component.h"
#include "platform/anim/animator_component.h"

namespace fh {

void RegisterAnimTypes() {
  AnimatorComponent::StaticType();
  Animation::StaticType();
}

}  // namespace fh
