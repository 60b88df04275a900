// Ref<T>: a weak reference to a scene object or a component.
//
// Scene objects and components die when their scene unloads or when they are destroyed. Code that
// keeps one across frames keeps a Ref, never a raw pointer: a Ref whose target was destroyed reads
// as absent (`!ref`, `ref.get() == nullptr`). Refs are cheap to copy (a pointer and a shared token).
#pragma once

#include <memory>
#include <type_traits>

namespace fh {

/// Shared by an object and every Ref to it; `alive` turns false when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  void reset(T* p = nullptr);

  /// The target, or nullptr once it has been destroyed.
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace fh

#include "platform/core/object.h"

namespace fh {
template <class T>
void Ref<T>::reset(T* p) {
  ptr_ = p;
  life_ = p ? static_cast<const Object*>(p)->lifeToken() : nullptr;
}
}  // namespace fh
