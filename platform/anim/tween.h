// Tweens: a value moved from a start to an end over time, through a setter.
//
// A tween animates a float, Vec2, Vec3, Vec4, Color or Quat (slerp) — or an angle in degrees that
// turns the short way (`ToAngle`, for Euler z) — over `duration` game seconds, shaped by an ease
// (default `kDefaultEase`, OutQuad). It waits `delay` seconds first, then reads its start value
// through the getter ("from current"), so a tween made now and started later begins where the
// value is by then. Options: loops (count, -1 forever) that restart or yoyo, `SetRelative` (the end
// is an offset from the start) and `From` (play from the given value back to the current one).
//
// Time: `TweenManager::Update(dt)` advances every tween once per frame, in creation order, by `dt`
// game seconds. The caller scales `dt` (a time scale of 0 passes 0 and freezes every tween). A tween
// made during an update (for example in a completion callback) first moves on the next update.
//
// Callbacks: `OnUpdate` runs after every write; `OnComplete` runs once, after the final value was
// written, and the tween is gone by then (its handle reads as inactive). `Kill(false)` stops a
// tween where it is, with no callback; `Kill(true)` writes the end value (the end of the current
// pass for endless loops) and runs `OnComplete`.
//
// Targets: a tween may carry a `TweenTarget` (an object id or an opaque pointer) so that all tweens
// of one object can be found (`IsTweening`) or killed (`Kill(target, complete)`), and a liveness
// test (`SetAlive`) that is asked before every read and write. Once it answers false the tween
// stops silently: no write, no callback. Scene objects die; their tweens must not touch them after.
//
// Sequences play child tweens, intervals and callbacks on one timeline: `Append` puts a tween at
// the end, `Join` at the start of the last tween added, `Insert` at a given time. A sequence loops
// as a whole, completes once, and owns its children (they are no longer updated on their own and
// cannot be killed one by one). If any child's target dies the whole sequence stops silently.
// Children read their start values when the timeline first reaches them; set a child's options
// (delay, loops) before adding it, as its place on the timeline is fixed then. Sequences do not nest.
//
// Handles (`Tween`, `Sequence`) are small ids that may outlive their tween: every call on a handle
// whose tween has finished or was killed is a quiet no-op. Misuse (adding a started tween to a
// sequence, changing a sequence that has started) is logged as an error and ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

#include "platform/anim/ease.h"
#include "platform/core/math.h"  // Required for: fh::Vec2/Vec3/Vec4/Quat/Color

namespace fh {

class TweenManager;

enum class LoopType : uint8_t {
  Restart,  ///< Every loop plays from start to end.
  Yoyo,     ///< Loops alternate forward and backward.
};

/// What a tween animates, for finding and killing all tweens of one thing. Compare by value.
struct TweenTarget {
  uint64_t value = 0;
  uint8_t kind = 0;  ///< 0 none, 1 object id, 2 pointer

  static TweenTarget Id(uint64_t id) { return {id, 1}; }
  static TweenTarget Pointer(const void* p) { return {uint64_t(reinterpret_cast<uintptr_t>(p)), 2}; }
  bool IsSet() const { return kind != 0; }
  friend bool operator==(const TweenTarget&, const TweenTarget&) = default;
};

struct LifeToken;

namespace detail {

/// Up to four floats: the type-erased value that tweens interpolate.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};
enum class TweenValueKind : uint8_t { Float, Vec2, Vec3, Vec4, Color, Quat, Angle };

template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
  static constexpr TweenValueKind kKind = TweenValueKind::Float;
  static TweenValue Pack(float x) { return {{x, 0, 0, 0}}; }
  static float Unpack(const TweenValue& v) { return v.v[0]; }
};
template <>
struct TweenTraits<Vec2> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec2;
  static TweenValue Pack(const Vec2& x) { return {{x.x, x.y, 0, 0}}; }
  static Vec2 Unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};
template <>
struct TweenTraits<Vec3> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec3;
  static TweenValue Pack(const Vec3& x) { return {{x.x, x.y, x.z, 0}}; }
  static Vec3 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};
template <>
struct TweenTraits<Vec4> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec4;
  static TweenValue Pack(const Vec4& x) { return {{x.x, x.y, x.z, x.w}}; }
  static Vec4 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};
template <>
struct TweenTraits<Color> {
  static constexpr TweenValueKind kKind = TweenValueKind::Color;
  static TweenValue Pack(const Color& x) { return {{x.r, x.g, x.b, x.a}}; }
  static Color Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};
template <>
struct TweenTraits<Quat> {
  static constexpr TweenValueKind kKind = TweenValueKind::Quat;
  static TweenValue Pack(const Quat& x) { return {{x.x, x.y, x.z, x.w}}; }
  // glm takes w first.
  static Quat Unpack(const TweenValue& v) { return Quat(v.v[3], v.v[0], v.v[1], v.v[2]); }
};

using ErasedGetter = std::function<TweenValue()>;

/// A tween's setter, called every frame it plays: the typed std::function itself, held in the
/// tween's record. (A std::function wrapping it would sit in a heap block of its own, a cache miss
/// per tween and frame.)
class ErasedSetter {
 public:
  ErasedSetter() = default;
  ErasedSetter(std::nullptr_t) {}  // NOLINT: as std::function, nullptr is "none"
  template <class T>
  explicit ErasedSetter(std::function<void(const T&)> f) {
    if (f) fn_.template emplace<std::function<void(const T&)>>(std::move(f));
  }
  ErasedSetter& operator=(std::nullptr_t) {
    fn_ = std::monostate{};
    return *this;
  }
  explicit operator bool() const { return fn_.index() != 0; }
  void operator()(const TweenValue& v) const {
    std::visit(
        [&v](const auto& f) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(f)>, std::monostate>) f(Unpacked(f, v));
        },
        fn_);
  }

 private:
  template <class T>
  static T Unpacked(const std::function<void(const T&)>&, const TweenValue& v) {
    return TweenTraits<T>::Unpack(v);
  }
  std::variant<std::monostate, std::function<void(const float&)>, std::function<void(const Vec2&)>,
               std::function<void(const Vec3&)>, std::function<void(const Vec4&)>,
               std::function<void(const Color&)>, std::function<void(const Quat&)>>
      fn_;
};

/// Options common to tweens and sequences; `Self` is the handle type that the setters return.
template <class Self>
class TweenHandle {
 public:
  /// True while the tween exists: not yet finished, not killed.
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;

  Self& SetEase(Ease ease);
  /// Seconds to wait before the first loop (once, not per loop).
  Self& SetDelay(float seconds);
  /// `count` passes (1 = once, -1 = forever).
  Self& SetLoops(int count, LoopType type = LoopType::Restart);
  Self& SetTarget(TweenTarget target);
  /// Asked before every read and write; once false the tween stops silently.
  Self& SetAlive(std::function<bool()> alive);
  /// The same test on an object's life token (what Ref<T> watches), read without a call.
  Self& SetAlive(std::shared_ptr<const LifeToken> life);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  void Kill(bool complete = false);

  /// Seconds played since the delay ended, over all loops.
  float Elapsed() const;

 protected:
  friend class fh::TweenManager;
  TweenHandle() = default;
  TweenHandle(TweenManager* m, uint32_t index, uint32_t generation)
      : m_(m), index_(index), gen_(generation) {}
  Self& self() { return static_cast<Self&>(*this); }

  TweenManager* m_ = nullptr;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace detail

/// A handle to one value tween.
class Tween : public detail::TweenHandle<Tween> {
 public:
  Tween() = default;
  /// The end value is an offset added to the start value.
  Tween& SetRelative(bool relative = true);
  /// Play from the given end value back to the value current at start.
  Tween& From();

 private:
  friend class TweenManager;
  friend class Sequence;
  using TweenHandle::TweenHandle;
};

/// A handle to a sequence of tweens, intervals and callbacks. Its ease applies to the whole
/// timeline and defaults to Linear.
class Sequence : public detail::TweenHandle<Sequence> {
 public:
  Sequence() = default;
  /// Put `tween` after everything so far.
  Sequence& Append(Tween tween);
  /// Put `tween` at the start time of the tween added last (0 if none).
  Sequence& Join(Tween tween);
  /// Put `tween` at `atSeconds` on the timeline.
  Sequence& Insert(float atSeconds, Tween tween);
  /// Extend the timeline by `seconds` of nothing.
  Sequence& AppendInterval(float seconds);
  /// Shift everything already added later by `seconds`.
  Sequence& PrependInterval(float seconds);
  /// Call `callback` when the timeline reaches its current end.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  /// Length of one pass of the timeline in seconds.
  float Duration() const;

 private:
  friend class TweenManager;
  using TweenHandle::TweenHandle;
};

/// Owns and advances all tweens of one run (the engine holds one; tests make their own).
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Tween from the value `getter` reads at start to `end` over `duration` seconds.
  template <class T>
  Tween To(std::type_identity_t<std::function<T()>> getter,
           std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    using Tr = detail::TweenTraits<T>;
    return Create(
        Tr::kKind, [g = std::move(getter)] { return Tr::Pack(g()); }, detail::ErasedSetter(std::move(setter)),
        Tr::Pack(end), nullptr, duration);
  }
  /// Tween from `start` to `end`; nothing is read.
  template <class T>
  Tween FromTo(std::type_identity_t<std::function<void(const T&)>> setter, const T& start, const T& end,
               float duration) {
    using Tr = detail::TweenTraits<T>;
    const detail::TweenValue s0 = Tr::Pack(start);
    return Create(Tr::kKind, nullptr, detail::ErasedSetter(std::move(setter)), Tr::Pack(end), &s0, duration);
  }
  /// Tween an angle in degrees. With `shortest` the turn goes the short way round (at most 180
  /// degrees, the end read modulo 360); otherwise the literal difference is played (720 = two turns).
  Tween ToAngle(std::function<float()> getter, std::function<void(const float&)> setter, float endDegrees,
                float duration, bool shortest = true);

  Sequence NewSequence();

  /// Advances every tween by `dt` game seconds (negative counts as 0).
  void Update(float dt);

  /// Kills every tween whose target (or, for a sequence, one of whose children's targets) is
  /// `target`; returns how many were killed.
  int Kill(TweenTarget target, bool complete = false);
  void KillAll(bool complete = false);
  /// True if a tween or sequence of `target` exists (paused ones too unless `playingOnly`).
  bool IsTweening(TweenTarget target, bool playingOnly = false) const;
  /// Tweens and sequences alive (children of sequences not counted separately).
  int ActiveCount() const;

 private:
  template <class>
  friend class detail::TweenHandle;
  friend class Tween;
  friend class Sequence;
  struct Impl;

  Tween Create(detail::TweenValueKind kind, detail::ErasedGetter getter, detail::ErasedSetter setter,
               detail::TweenValue end, const detail::TweenValue* start, float duration);

  std::unique_ptr<Impl> impl_;
};

}  // namespace fh
