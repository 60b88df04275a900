// Engine-internal access to objects while they are built from data or copied.
#pragma once

#include "platform/core/detail/engine_access.h"
#include "platform/core/game_object.h"

namespace fh {

struct GameObject::Internal {
  static void ClearDormant(GameObject& go) {
    go.dormant_ = false;
    for (Transform* c : go.transform().children()) ClearDormant(c->gameObject());
  }
  static void SetDormant(GameObject& go, bool d) { go.dormant_ = d; }
  /// Sets the flag without running any hook (the object is dormant).
  static void SetActiveSelf(GameObject& go, bool a) { go.activeSelf_ = a; }
  /// Ends the dormant state of a built tree and activates it if its flags say so.
  static void Wake(GameObject& root) {
    ClearDormant(root);
    Transform* p = root.transform().parent();
    const bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
    if (root.activeSelf_ && parentActive) detail::EngineAccess::Activate(root);
  }
};

}  // namespace fh
