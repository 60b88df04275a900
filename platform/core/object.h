// Object: what scene objects and components have in common — a name, a unique id, and the life
// token that weak references (Ref<T>) watch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "platform/core/object_pool.h"

namespace fh {

struct LifeToken;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the run, never reused.
  uint64_t instanceId() const { return id_; }
  /// False once destroyed. A destroy requested for the end of the frame leaves it alive until then.
  bool alive() const;
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

  // Objects and components of one class lie side by side, in the order they were made
  // (object_pool.h): the frame's walks over them stream through memory.
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return PoolAllocate(size, align); }
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    PoolFree(p, size, align);
  }

 protected:
  /// Called by the engine when the object is destroyed: every Ref to it reads as absent from now on.
  void markDead();

 private:
  uint64_t id_;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace fh
