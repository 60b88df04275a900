// SceneManagerLoad: the "Loader" scene's worker. When it starts, the fade overlay (if any) fades
// back to clear, and the scene named by SceneManager::LastLevel loads asynchronously.
//
// `_allowSceneActivation` false holds the loaded scene until a per-frame poll sees the operation
// done or at 0.9 progress. `_unloadResources` first runs the memory step: 1.5 s, the
// DoUnloadResources hook, freeing what nothing references, then 1.0 s more (the loader shows for at
// least 2.5 s). AtlasSceneManagerLoad's hook also drops the renderer's derived pictures.
// `_minimumShowTime` (seconds of game time from the start, 0 by default) holds the loaded scene
// until the loader has shown that long, so that its spinner is seen while the overlay clears
// instead of the next scene appearing under a still dark screen.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene_system.h"

namespace Vantor {

class SceneManagerLoad : public fh::Component {
  FH_COMPONENT(SceneManagerLoad, fh::Component)
 public:
  bool _allowSceneActivation = true;
  bool _unloadResources = false;
  float _minimumShowTime = 0;
  /// The pending asynchronous load.
  std::shared_ptr<fh::AsyncOperation> async;

  void Start() override;
  virtual void DoUnloadResources() {}

 protected:
  fh::Routine Work();
  fh::Routine MemoryStep();
  fh::Routine ActivationPoll();
  fh::Routine MinimumShow();
  double started_ = 0;
};

}  // namespace Vantor

namespace Vantor {

/// The loader variant for scenes drawn from sprite sets: its memory step also lets go of every
/// loaded sprite set and picture that no object holds any more. (Our sprite toolkit keeps no
/// per-material copies of its atlases, so those are all it has to free.)
class AtlasSceneManagerLoad : public SceneManagerLoad {
  FH_COMPONENT(AtlasSceneManagerLoad, SceneManagerLoad)
 public:
  void DoUnloadResources() override;
};

}  // namespace Vantor
