// The persistent-object and lifecycle-relay components.
//
// [SECTION] DontDestroy
// [SECTION] DontDestroyOnScenes
// [SECTION] LifeCycleHolder
// [SECTION] PrefFlagControl
#include <algorithm>

#include "framework/lifecycle/dont_destroy.h"
#include "framework/lifecycle/dont_destroy_on_scenes.h"
#include "framework/lifecycle/life_cycle_holder.h"
#include "framework/lifecycle/live_instance.h"
#include "framework/lifecycle/pref_flag_control.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_system.h"

namespace Vantor {

// -----------------------------------------------------------------------------------------------
// [SECTION] DontDestroy
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(DontDestroy)
void DontDestroy::Reflect(fh::TypeBuilder<DontDestroy>&) {}

// Claims the instance slot first and wakes the stored children only for the object that won it.
void DontDestroy::Awake() {
  // A duplicate must stop here: it lives on until the end of the frame, and activating its
  // children would run their hooks next to those of the live instance.
  if (!BecomeLiveInstance(instance_, *this)) return;
  // Copy the list: activating a child runs its hooks, which may change the hierarchy.
  const std::vector<fh::Transform*> children = transform().children();
  // Only direct children are switched on; deeper objects keep their own active flag, so one stored
  // inactive stays inactive.
  for (fh::Transform* child : children) child->gameObject().SetActive(true);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] DontDestroyOnScenes
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(DontDestroyOnScenes)
void DontDestroyOnScenes::Reflect(fh::TypeBuilder<DontDestroyOnScenes>& t) {
  t.field("_scenes", &DontDestroyOnScenes::_scenes);
}

// The claim does all the work: a duplicate is queued for destruction inside it, and the winner has
// nothing further to set up.
void DontDestroyOnScenes::Start() {
  if (!BecomeLiveInstance(instance_, *this)) return;
}

// With `_scenes` holding "Menu" and "Shop", loading "Shop" keeps the object, while "Game" or
// "shop" destroys it; an empty list destroys it after the first load. `instance_` needs no reset
// here, because the reference reads as null once its target is destroyed, which lets a later copy
// claim the slot.
void DontDestroyOnScenes::OnSceneLoaded(const fh::SceneInfo& scene) {
  if (std::find(_scenes.begin(), _scenes.end(), scene.name) == _scenes.end()) fh::Destroy(&gameObject());
}

// -----------------------------------------------------------------------------------------------
// [SECTION] LifeCycleHolder
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(LifeCycleHolder)
void LifeCycleHolder::Reflect(fh::TypeBuilder<LifeCycleHolder>& t) {
  // Only the bound lists come from scene data. The code events, whose names differ just by the
  // underscore, are filled by subscribers at run time.
  t.field("_onDestroy", &LifeCycleHolder::_onDestroy)
      .field("_onEnable", &LifeCycleHolder::_onEnable)
      .field("_onDisable", &LifeCycleHolder::_onDisable);
}

void LifeCycleHolder::OnEnable() {
  _onEnable.Invoke();
  onEnable.Raise();
}

void LifeCycleHolder::OnDisable() {
  onDisable.Raise();
  _onDisable.Invoke();
}

void LifeCycleHolder::OnDestroy() {
  _onDestroy.Invoke();
  onDestroy.Raise();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] PrefFlagControl
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(PrefFlagControl)
void PrefFlagControl::Reflect(fh::TypeBuilder<PrefFlagControl>& t) {
  t.field("Key", &PrefFlagControl::Key)
      .field("_action", &PrefFlagControl::_action)
      .op("Set", &PrefFlagControl::Set)
      .op("Clean", &PrefFlagControl::Clean);
}

// The entry is looked up only at this moment: a Set() made while the component is already enabled
// fires nothing until the next enable.
void PrefFlagControl::OnEnable() {
  if (fh::Prefs::HasKey(Key)) _action.Invoke();
}

// The stored 1 is never read here, since presence alone counts. That is why Clean() deletes the
// key: writing 0 would leave the flag set.
void PrefFlagControl::Set() { fh::Prefs::SetInt(Key, 1); }
void PrefFlagControl::Clean() { fh::Prefs::DeleteKey(Key); }

}  // namespace Vantor
