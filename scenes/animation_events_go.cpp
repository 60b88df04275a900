/*
 * Lets animation events switch a collider, an animator or a renderer on and off, and write a line
 * to the log. Reflect publishes the methods by name as ops, so renaming one there breaks the data
 * that calls it. The switches keep no state of their own, and an unset target makes the call do
 * nothing.
 */
#include "scenes/animation_events_go.h"

#include "platform/anim/animator_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(AnimationEventsGo)
void AnimationEventsGo::Reflect(TypeBuilder<AnimationEventsGo>& t) {
  t.field("ColliderActivityObject", &AnimationEventsGo::ColliderActivityObject)
      .field("AnimatorActivityObject", &AnimationEventsGo::AnimatorActivityObject)
      .field("MeshRendererActivityObject", &AnimationEventsGo::MeshRendererActivityObject)
      .op("ColliderActivity", &AnimationEventsGo::ColliderActivity)
      .op("AnimatorActivity", &AnimationEventsGo::AnimatorActivity)
      .op("MeshRendererActivity", &AnimationEventsGo::MeshRendererActivity)
      .op("Debugger", &AnimationEventsGo::Debugger);
}

void AnimationEventsGo::ColliderActivity(int activity) {
  GameObject* o = ColliderActivityObject.get();
  // Only 1 enables; 0, 2 or -1 all disable, here and in the two methods below. The collider is
  // looked up on its object at each call.
  if (BoxCollider* c = o ? o->GetComponent<BoxCollider>() : nullptr) c->setEnabled(activity == 1);
}

void AnimationEventsGo::AnimatorActivity(int activity) {
  if (AnimatorComponent* a = AnimatorActivityObject.get()) a->setEnabled(activity == 1);
}

void AnimationEventsGo::MeshRendererActivity(int activity) {
  if (RenderComponent* r = MeshRendererActivityObject.get()) r->setEnabled(activity == 1);
}

void AnimationEventsGo::Debugger(std::string str) { Log::Info(str); }

}  // namespace fh
