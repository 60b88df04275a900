#include "scenes/register_types.h"

#include "scenes/animation_events_go.h"
#include "scenes/auto_shadow.h"
#include "scenes/character_animation_holder.h"
#include "scenes/drag_object.h"
#include "scenes/dragged_object.h"
#include "scenes/dragger.h"
#include "scenes/dragger_actor.h"
#include "scenes/hide_and_respawn.h"
#include "scenes/hide_on_click.h"
#include "scenes/random_animation_runner.h"
#include "scenes/random_render_enabler.h"
#include "scenes/show_on_touch_down.h"
#include "scenes/watching.h"

namespace fh {

void RegisterScenesTypes() {
  // drag and drop
  DraggedObject::StaticType();
  ScaledObject::StaticType();
  DraggerActor::StaticType();
  SquirrelDS::StaticType();
  Dragger::StaticType();
  DragObject::StaticType();
  AutoShadow::StaticType();
  // tap reactions
  CharacterAnimationHolder::StaticType();
  OnClickCharacterAnimation::StaticType();
  OnClickCharacterAnimationHolder::StaticType();
  CharacterSelfAnimationHolder::StaticType();
  RandomAnimationRunner::StaticType();
  HideOnClick::StaticType();
  HideAndRespawn::StaticType();
  ShowOnTouchDown::StaticType();
  RandomRenderEnabler::StaticType();
  AnimationEventsGo::StaticType();
  watching::StaticType();
}

}  // namespace fh
