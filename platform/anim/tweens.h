// Tweens: the engine's tween service and its helpers for scene objects.
//
//   Tweens::Move(go->transform(), {3, 0, 0}, 1.2f).SetEase(Ease::InOutCubic).OnComplete([] { ... });
//   Tweens::Kill(*go, /*complete=*/true);     // every tween of that object, put at its end
//   if (!Tweens::IsTweening(camera)) ...
//
// One `Tweens` service exists per Engine (Engine::Service<Tweens>(), or the static helpers, which
// use the current engine). It owns a TweenManager (tween.h: eases, loops, sequences, callbacks,
// handles) and advances it once per frame in the engine's Animate phase, after routines and before
// the animators and LateUpdate, by the frame's game time (`Time::deltaTime`, so a time scale of 0
// freezes every tween). Tweens advance in the order they were made. The default ease, when a
// tween names none, is `kDefaultEase` (OutQuad); sequences default to Linear over their timeline.
//
// Every object helper reads its start value when the tween starts (after its delay), writes through
// the object's own setter, and sets two things on the tween: its target, the instance id of the
// object the thing belongs to (so `Kill(object)` and `IsTweening(object)` find the tweens of a
// transform, a sprite renderer and a sound source of one object alike), and a liveness test on a
// weak reference. Once the object (or the tweened component) is destroyed the tween stops silently:
// no write, no callback.
//
// Positions are world units, angles Euler degrees, durations game seconds, volume and colour in
// [0, 1]. `Rotate` turns the short way by default (a spherical blend of the two rotations);
// `RotateMode::Beyond360` plays the literal difference of the Euler angles (720 = two turns).
#pragma once

#include <functional>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace fh {

class AudioSourceComponent;
class SpriteRenderer;

enum class RotateMode {
  Shortest,   ///< the short way between the two rotations
  Beyond360,  ///< the Euler angles move literally from the current to the given ones
};

class Tweens : public EngineService {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;

  /// The current engine's service.
  static Tweens& Get() { return Engine::Current().Service<Tweens>(); }
  TweenManager& manager() { return manager_; }

  // -- Transforms ---------------------------------------------------------------------------------
  /// World position.
  static Tween Move(Transform& t, Vec3 end, float duration);
  /// World x alone (y and z as they are at each write).
  static Tween MoveX(Transform& t, float endX, float duration);
  static Tween MoveY(Transform& t, float endY, float duration);
  static Tween LocalMove(Transform& t, Vec3 end, float duration);
  static Tween LocalMoveX(Transform& t, float endX, float duration);
  /// Local scale.
  static Tween Scale(Transform& t, Vec3 end, float duration);
  static Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3(end, end, end), duration);
  }
  /// World rotation to the given Euler degrees.
  static Tween Rotate(Transform& t, Vec3 endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(Transform& t, Vec3 endDegrees, float duration,
                           RotateMode mode = RotateMode::Shortest);

  // -- Sprites and sounds -------------------------------------------------------------------------
  /// The sprite renderer's colour, alpha included.
  static Tween Color(SpriteRenderer& r, fh::Color end, float duration);
  /// The sprite renderer's alpha alone.
  static Tween Fade(SpriteRenderer& r, float endAlpha, float duration);
  /// The sound source's volume.
  static Tween Volume(AudioSourceComponent& s, float end, float duration);

  // -- Anything -----------------------------------------------------------------------------------
  /// A plain float through a getter and a setter; no target, no liveness test (the caller sets
  /// them when the setter reaches an object that can die).
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);

  /// A value of a component (a widget's colour, a custom field) through a getter and a setter:
  /// targeted at the component's object and stopped once the component is destroyed.
  template <class T>
  static Tween To(Component& owner, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    Tween tw = Get().manager_.To<T>(std::move(getter), std::move(setter), end, duration);
    return Bind(tw, owner);
  }

  static Sequence NewSequence() { return Get().manager_.NewSequence(); }

  // -- Targets ------------------------------------------------------------------------------------
  static TweenTarget TargetOf(const GameObject& go) { return TweenTarget::Id(go.instanceId()); }
  static TweenTarget TargetOf(const Component& c) { return TargetOf(c.gameObject()); }
  static TweenTarget TargetOf(const Transform& t) { return TargetOf(t.gameObject()); }

  /// Kills every tween (and every sequence holding one) of the object; with `complete` each is put
  /// at its end value and its completion callback runs. Returns how many were killed.
  template <class O>
  static int Kill(const O& object, bool complete = false) {
    return Get().manager_.Kill(TargetOf(object), complete);
  }
  /// True while a tween of the object exists (paused ones too unless `playingOnly`).
  template <class O>
  static bool IsTweening(const O& object, bool playingOnly = false) {
    return Get().manager_.IsTweening(TargetOf(object), playingOnly);
  }
  static void KillAll(bool complete = false) { Get().manager_.KillAll(complete); }

  /// Sets `tween`'s target to the component's object and its liveness test to the component.
  static Tween& Bind(Tween& tween, Component& owner);

 private:
  Engine& engine_;
  TweenManager manager_;
  int system_ = 0;
};

}  // namespace fh
