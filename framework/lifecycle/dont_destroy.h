// DontDestroy: keeps one object (and its children) alive for the whole run.
//
// When created: if a live DontDestroy already exists, this object is destroyed (no message).
// Otherwise this becomes the instance, its object moves to the root (keeping its world pose) and
// survives scene loads, and every direct child is activated (children may be stored inactive).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Vantor {

class DontDestroy : public fh::Component {
  FH_COMPONENT(DontDestroy, fh::Component)
 public:
  /// The live instance; nullptr when there is none (or it was destroyed).
  static DontDestroy* Instance() { return instance_.get(); }

  void Awake() override;

 private:
  static inline fh::Ref<DontDestroy> instance_;
};

}  // namespace Vantor
