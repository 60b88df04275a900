/*
 * Numbers objects from a rising counter and clears the shared life flag on markDead or
 * destruction.
 */
#include "platform/core/object.h"

#include "platform/core/ref.h"

namespace fh {

static uint64_t g_nextId = 1;

Object::Object() : id_(g_nextId++), life_(std::make_shared<LifeToken>()) {}
Object::~Object() { life_->alive = false; }
bool Object::alive() const { return life_->alive; }
void Object::markDead() { life_->alive = false; }

}  // namespace fh
