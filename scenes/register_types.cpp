/*
 * Registers the scene components and records by calling StaticType on one after another; the
 * results are unused, as the calls are made for their effect. The list is kept by hand, so a new
 * scene type needs its header included above and a line in the function.
 */
#include "scenes/register_types.h"

#include "scenes/ambient_motion.h"
#include "scenes/animation_events_go.h"
#include "scenes/auto_shadow.h"
#include "scenes/background_music.h"
#include "scenes/character_animation_holder.h"
#include "scenes/drag_object.h"
#include "scenes/dragged_object.h"
#include "scenes/dragger.h"
#include "scenes/dragger_actor.h"
#include "scenes/foliage.h"
#include "scenes/forest_creatures.h"
#include "scenes/hide_and_respawn.h"
#include "scenes/hide_on_click.h"
#include "scenes/idle_hint.h"
#include "scenes/kitchen_fish.h"
#include "scenes/kitchen_toys.h"
#include "scenes/placement_fixers.h"
#include "scenes/pupil_watcher.h"
#include "scenes/random_animation_runner.h"
#include "scenes/random_render_enabler.h"
#include "scenes/scene_switches.h"
#include "scenes/show_on_touch_down.h"
#include "scenes/teapot_drag.h"
#include "scenes/water_creatures.h"

namespace fh {

// Has to run before scene files that name these types are read.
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
  IdleHint::StaticType();
  RandomRenderEnabler::StaticType();
  AnimationEventsGo::StaticType();
  // Scene files know this one as "watching", the name given in its class declaration.
  PupilWatcher::StaticType();
  // creatures
  Birds::StaticType();
  BugsController::StaticType();
  BranchController::StaticType();
  CloudAnimalEmitter::StaticType();
  FrogController::StaticType();
  HedgeHogController::StaticType();
  CoralTube::StaticType();
  SeahorseController::StaticType();
  UrchinLogic::StaticType();
  // The shared base is listed beside its two derived types, whose registered names differ from
  // their class names: "Fish1_anim" and "Fiash1_anim2".
  FishBase::StaticType();
  FishTapScream::StaticType();
  FishPartTapScream::StaticType();
  // drag toys
  TeapotDrag::StaticType();
  SpiderDrag::StaticType();
  SnailDrag::StaticType();
  SnailController::StaticType();
  // A record, not a component: it is the element type of the list in ShelvesController, registered
  // next as "ShelfsController".
  ShelfElementVibration::StaticType();
  ShelvesController::StaticType();
  TrollController::StaticType();
  // ambience and small scene scripts
  TextureScroller::StaticType();
  GodRayDust::StaticType();
  StarRotator::StaticType();
  SnowController::StaticType();
  CameraRangeEmission::StaticType();
  FollowAnchorPosition::StaticType();
  Foliage::StaticType();
  // Three of the placement types have registered names unlike their classes: this one is
  // "RotationReseter", LateRotationLock is "laterotator" and DistanceAlphaFade is "alphachange".
  // Renaming a class must leave those strings alone, or scenes that use them no longer match.
  RotationResetter::StaticType();
  LateRotationLock::StaticType();
  Gyrotator::StaticType();
  DistanceAlphaFade::StaticType();
  TopAnchorPlacer::StaticType();
  CloudControl::StaticType();
  // The element type of the list that CogsRotator goes through when it scrolls.
  Cog::StaticType();
  CogsRotator::StaticType();
  SpikeBubbleReaction::StaticType();
  BirdKicker::StaticType();
  AnimatorFlagSwitch::StaticType();
  EggAnimationSwitcher::StaticType();
  BannerMotion::StaticType();
  BannerShow::StaticType();
  MenuMusicFader::StaticType();
}

}  // namespace fh
