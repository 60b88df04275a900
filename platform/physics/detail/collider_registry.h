// ColliderRegistry: the engine service that lists the colliders queries see. Colliders add
// themselves in OnEnable and leave in OnDisable (which the engine also calls before destroying
// them), so a query walks exactly the live, enabled colliders without searching the scene.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace fh {

class BoxCollider;

class ColliderRegistry : public EngineService {
 public:
  explicit ColliderRegistry(Engine&) {}

  void Add(BoxCollider& c);
  void Remove(BoxCollider& c);
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }

 private:
  // Unordered (removal swaps the last one in); queries order their hits themselves.
  std::vector<BoxCollider*> colliders_;
};

}  // namespace fh
