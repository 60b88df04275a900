/*
 * Animates scene objects by handing the tween manager a getter, a setter and an end value for one
 * property. The service registers a per-frame system that advances its own manager, and the static
 * helpers add tweens to the current engine's manager. Transform helpers go through shared builders
 * that tie a tween to the life of the game object, while sprite and sound helpers tie it to the
 * component. The closures hold plain pointers, so a helper that reaches an object must set the
 * liveness test before it returns the tween.
 */
#include "platform/anim/tweens.h"

#include "platform/audio/audio_source_component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"  // Required for: LifeToken
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

Tweens::Tweens(Engine& engine) : engine_(engine) {
  // Made before the animation system registers (it asks for Tweens first, in animation_system.cpp),
  // so tweens run first in the phase.
  system_ = engine_.AddSystem(Phase::Animate, [this] { manager_.Update(Time::deltaTime); });
}

// The system's callback captures `this`, so it has to go here, in the destructor body, before
// manager_ is destroyed.
Tweens::~Tweens() { engine_.RemoveSystem(system_); }

namespace {

// Takes the life token of the whole game object, where Tweens::Bind takes that of one component.
Tween& BindObject(Tween& tween, const GameObject& go) {
  return tween.SetTarget(Tweens::TargetOf(go)).SetAlive(go.lifeToken());
}

TweenManager& M() { return Tweens::Get().manager(); }

// The transform is only touched after the liveness test passed, so a plain pointer is safe here.
Tween TransformTween(Transform& t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), Vec3 end,
                     float duration) {
  Transform* p = &t;
  Tween tw = M().To<Vec3>([p, get] { return (p->*get)(); }, [p, set](const Vec3& v) { (p->*set)(v); }, end,
                          duration);
  return BindObject(tw, t.gameObject());
}

Tween AxisTween(Transform& t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), int axis,
                float end, float duration) {
  Transform* p = &t;
  Tween tw = M().To<float>([p, get, axis] { return (p->*get)()[axis]; },
                           [p, get, set, axis](const float& v) {
                             // Reads the whole vector again at each write and replaces one axis,
                             // so tweens on different axes of a transform combine. With the
                             // position at (1, 2, 3), axis 0 and v = 5 this writes (5, 2, 3); if a
                             // MoveY has brought y to 4 by the next write, that 4 is kept.
                             Vec3 now = (p->*get)();
                             now[axis] = v;
                             (p->*set)(now);
                           },
                           end, duration);
  return BindObject(tw, t.gameObject());
}

Tween RotateTween(Transform& t, bool world, Vec3 endDegrees, float duration, RotateMode mode) {
  Transform* p = &t;
  Tween tw;
  // The two modes differ in the type that is blended. An end of 720 degrees about one axis,
  // starting from 0, is the same rotation as the start once it is a quaternion, so Shortest shows
  // no turn; Beyond360 blends the numbers 0 to 720 and makes two turns.
  if (mode == RotateMode::Shortest) {
    tw = M().To<Quat>([p, world] { return world ? p->rotation() : p->localRotation(); },
                      [p, world](const Quat& q) { world ? p->setRotation(q) : p->setLocalRotation(q); },
                      EulerToQuat(endDegrees), duration);
  } else {
    tw = M().To<Vec3>([p, world] { return world ? p->eulerAngles() : p->localEulerAngles(); },
                      [p, world](const Vec3& e) { world ? p->setEulerAngles(e) : p->setLocalEulerAngles(e); },
                      endDegrees, duration);
  }
  return BindObject(tw, t.gameObject());
}

}  // namespace

Tween Tweens::Move(Transform& t, Vec3 end, float duration) {
  return TransformTween(t, &Transform::position, &Transform::setPosition, end, duration);
}
Tween Tweens::MoveX(Transform& t, float endX, float duration) {
  return AxisTween(t, &Transform::position, &Transform::setPosition, 0, endX, duration);
}
Tween Tweens::MoveY(Transform& t, float endY, float duration) {
  return AxisTween(t, &Transform::position, &Transform::setPosition, 1, endY, duration);
}
Tween Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
  return TransformTween(t, &Transform::localPosition, &Transform::setLocalPosition, end, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float endX, float duration) {
  return AxisTween(t, &Transform::localPosition, &Transform::setLocalPosition, 0, endX, duration);
}
Tween Tweens::Scale(Transform& t, Vec3 end, float duration) {
  return TransformTween(t, &Transform::localScale, &Transform::setLocalScale, end, duration);
}
Tween Tweens::Rotate(Transform& t, Vec3 endDegrees, float duration, RotateMode mode) {
  return RotateTween(t, true, endDegrees, duration, mode);
}
Tween Tweens::LocalRotate(Transform& t, Vec3 endDegrees, float duration, RotateMode mode) {
  return RotateTween(t, false, endDegrees, duration, mode);
}

Tween Tweens::Color(SpriteRenderer& r, fh::Color end, float duration) {
  SpriteRenderer* p = &r;
  Tween tw =
      M().To<fh::Color>([p] { return p->color; }, [p](const fh::Color& c) { p->color = c; }, end, duration);
  return Bind(tw, r);
}

// Writes alpha alone, so red, green and blue can be changed by other code while it runs. A Color
// tween on the same renderer writes alpha too and would compete with it.
Tween Tweens::Fade(SpriteRenderer& r, float endAlpha, float duration) {
  SpriteRenderer* p = &r;
  Tween tw =
      M().To<float>([p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, endAlpha, duration);
  return Bind(tw, r);
}

Tween Tweens::Volume(AudioSourceComponent& s, float end, float duration) {
  AudioSourceComponent* p = &s;
  Tween tw =
      M().To<float>([p] { return p->Volume(); }, [p](const float& v) { p->SetVolume(v); }, end, duration);
  return Bind(tw, s);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return M().To<float>(
      std::move(getter), [s = std::move(setter)](const float& v) { s(v); }, end, duration);
}

Tween& Tweens::Bind(Tween& tween, Component& owner) {
  return tween.SetTarget(TargetOf(owner)).SetAlive(owner.lifeToken());
}

}  // namespace fh
