// DontDestroyOnScenes: keeps one object alive while the app moves between the scenes of `_scenes`.
//
// When it starts: if a live instance exists, this object is destroyed; otherwise it becomes the
// instance, moves to the root and survives scene loads. After every scene load whose name is not
// in `_scenes` (exact comparison), the object is destroyed; the next copy that starts in a later
// scene becomes the instance.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Vantor {

class DontDestroyOnScenes : public fh::Component {
  FH_COMPONENT(DontDestroyOnScenes, fh::Component)
 public:
  std::vector<std::string> _scenes;

  static DontDestroyOnScenes* Instance() { return instance_.get(); }

  void Start() override;
  void OnSceneLoaded(const fh::SceneInfo& scene) override;

 private:
  static inline fh::Ref<DontDestroyOnScenes> instance_;
};

}  // namespace Vantor
