// BecomeLiveInstance: the start of an object that keeps one live instance for the whole run (the
// fade overlay, the global-objects holder, the objects kept across chosen scenes).
//
// If another instance lives, this object is destroyed (at the end of the frame) and the call
// returns false. Otherwise this one becomes the live instance: it detaches to the root, is marked
// to survive scene loads, and the call returns true.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Vantor {

template <class T>
bool BecomeLiveInstance(fh::Ref<T>& live, T& self) {
  if (live && live.get() != &self) {
    fh::Destroy(&self.gameObject());
    return false;
  }
  live = &self;
  self.transform().DetachFromParent();
  fh::DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace Vantor
