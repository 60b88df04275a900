// Singleton<T>: the one component of type T in the loaded scenes (MenuController, SceneUI,
// Character, the persistent routine runner, ...).
//
//   class SceneUI : public Vantor::Singleton<SceneUI> {
//     FH_COMPONENT(SceneUI, fh::Component)   // Singleton adds no fields or operations
//     ...
//   };
//   if (SceneUI* ui = SceneUI::Instance()) ui->Show();
//
// The held instance is a weak reference: once its object is destroyed (a scene change, the end of
// a run) it counts as absent and the next `Instance()` searches the loaded objects again, logging
// what it found:
//   two or more   error "[Singleton] Something went really wrong  - there should never be more
//                 than 1 singleton! Reopening the scene might fix it." (the first one is held)
//   none          "[Singleton] Could not find singletone <T>", and nullptr
//   one           "[Singleton] Using instance already created: <object name>"
// While a live instance is held it is returned without a search or a log line.
//
// `GetOrCreateInstance()` makes the instance when there is none: a new root object named after T
// that survives scene loads (it lives for the run). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace Vantor {

template <class T>
class Singleton : public fh::Component {
 public:
  static T* Instance() {
    if (T* held = instance_.get()) return held;
    const std::vector<T*> found = fh::FindObjectsOfType<T>();
    if (!found.empty()) instance_ = found.front();
    if (found.size() > 1) {
      fh::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
          "the "
          "scene might fix it.");
    } else if (found.empty()) {
      fh::Log::Info("[Singleton] Could not find singletone " + std::string(T::kTypeName));
    } else {
      fh::Log::Info("[Singleton] Using instance already created: " + found.front()->gameObject().name());
    }
    return instance_.get();
  }

  static T* GetOrCreateInstance() {
    if (T* held = instance_.get()) return held;
    fh::GameObject* go = fh::GameObject::Create(std::string(T::kTypeName));
    T* t = go->AddComponent<T>();
    instance_ = t;
    fh::DontDestroyOnLoad(go);
    return t;
  }

 private:
  static inline fh::Ref<T> instance_;
};

}  // namespace Vantor
