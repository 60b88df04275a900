/*
 * Calls StaticType() once for each listed framework type and drops the results, so the calls
 * matter only for what they set off: the registration. The list is written by hand and grouped by
 * area. Nothing here finds a component by itself, so a new one needs both its header above and a
 * line below.
 */
#include "framework/register_types.h"

#include "framework/config/build_config.h"
#include "framework/config/build_config_loader.h"
#include "framework/config/sprite_resolution.h"
#include "framework/lifecycle/background_sound_pause.h"
#include "framework/lifecycle/debug_log_file.h"
#include "framework/lifecycle/dont_destroy.h"
#include "framework/lifecycle/dont_destroy_on_scenes.h"
#include "framework/lifecycle/life_cycle_holder.h"
#include "framework/lifecycle/pref_flag_control.h"
#include "framework/messaging/actuators.h"
#include "framework/messaging/event_caller.h"
#include "framework/messaging/message_event.h"
#include "framework/messaging/start_event_from_another_object.h"
#include "framework/scene/fade_out.h"
#include "framework/scene/scene_loader.h"
#include "framework/scene/scene_manager_control.h"
#include "framework/scene/scene_manager_load.h"
#include "framework/scene/scenes.h"
#include "framework/scene/splash.h"
#include "framework/util/animation_reference.h"

namespace fh {

void RegisterFrameworkTypes() {
  // config
  Vantor::BuildConfigCollection::StaticType();
  Vantor::UserSettings::StaticType();
  Vantor::BuildConfigLoader::StaticType();
  // A separate class from Vantor::DontDestroy further down: the two share a name but not a
  // namespace, and each needs its own call.
  BuildSystem::DontDestroy::StaticType();
  Vantor::SpriteResolutionSwitcher::StaticType();
  // messaging
  Vantor::MessageEvent::StaticType();
  Vantor::MessageActuator::StaticType();
  Vantor::Actuator::StaticType();
  Vantor::TimeActuator::StaticType();
  Vantor::ActionActuator::StaticType();
  Vantor::DelegateProxy::StaticType();
  Vantor::CallableEvent::StaticType();
  Vantor::EventCaller::StaticType();
  Vantor::StartEventFromAnotherObject::StaticType();
  // lifecycle
  Vantor::DontDestroy::StaticType();
  Vantor::DontDestroyOnScenes::StaticType();
  Vantor::LifeCycleHolder::StaticType();
  Vantor::PrefFlagControl::StaticType();
  Vantor::DebugLogFileComponent::StaticType();
  Vantor::BackgroundSoundPause::StaticType();
  // util
  Vantor::AnimationReference::StaticType();
  // scene
  Vantor::SceneManagerControl::StaticType();
  Vantor::Splash::StaticType();
  Vantor::SceneManagerLoad::StaticType();
  // Derives from SceneManagerLoad and overrides only its DoUnloadResources step, yet it is
  // registered as a type of its own beside its base.
  Vantor::AtlasSceneManagerLoad::StaticType();
  Vantor::FadeOut::StaticType();
  Vantor::SceneLoader::StaticType();
  Vantor::Scenes::StaticType();
}

}  // namespace fh
