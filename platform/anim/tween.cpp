// [SECTION] Records and bookkeeping
// [SECTION] Value tweens
// [SECTION] Sequences
// [SECTION] Manager
// [SECTION] Handles
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>  // Required for: std::floor, std::ceil, std::fmod
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/ref.h"  // Required for: LifeToken

namespace fh {

using detail::TweenValue;
using detail::TweenValueKind;

// =============================================================================================
// [SECTION] Records and bookkeeping
// =============================================================================================

namespace {
// Stands for the length of an endless loop. It is also the time step that plays a sequence through
// all its remaining passes when it is killed with completion.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Maps an angle difference into (-180, 180]. For example 270 becomes -90, 540 becomes 180, and
// -180 becomes 180, so half a turn goes the increasing way.
float WrapSigned180(float d) {
  float w = std::fmod(d, 360.0f);
  if (w <= -180.0f) w += 360.0f;
  if (w > 180.0f) w -= 360.0f;
  return w;
}
}  // namespace

// Holds all tween state, which handles reach by index and generation. A root record is stepped by
// Update; a record with a parent is positioned only by its sequence. User callbacks can run in the
// middle of almost any step and may kill the tween being played, so code that calls one checks the
// generation again before touching the record's state.
struct TweenManager::Impl {
  struct Item {
    // Seconds on the sequence's own timeline, before easing. A child's delay is not included; it
    // is added when the child's span is worked out.
    double at = 0;
    int32_t child = -1;  ///< record index of a child tween, or -1 for a callback
    std::function<void()> callback;
  };

  struct Record {
    // Grows each time the record is released, so a handle that kept the old number no longer
    // matches, even after the slot serves another tween.
    uint32_t gen = 1;
    bool used = false;
    bool isSequence = false;
    bool paused = false;
    bool started = false;
    // hasStart means the start value was given at creation and the getter is not read. The other
    // flags are settled into start and end by Startup, when the tween first plays.
    bool relative = false, from = false, hasStart = false, shortest = false;
    bool inclusiveNext = true;  ///< a sequence's next span includes its first instant
    TweenValueKind kind = TweenValueKind::Float;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int32_t parent = -1;
    int loops = 1;
    double duration = 0;
    // delay is the configured wait, which a sequence uses to place a child; delayLeft is the
    // countdown that Step runs for roots.
    double delay = 0, delayLeft = 0;
    // Seconds played over all passes, without the delay. A tween's position is computed from it; a
    // sequence keeps its position in loop and progress instead.
    double elapsed = 0;
    // Sequence timeline: the pass being played and the progress into it.
    int64_t loop = 0;
    double progress = 0;
    // Where the last added tween was inserted; Join places the next one there. Callbacks and
    // appended intervals do not move it.
    double lastAt = 0;
    TweenValue start, end, change;
    detail::ErasedGetter getter;
    detail::ErasedSetter setter;
    std::function<bool()> alive;
    std::shared_ptr<const LifeToken> life;  ///< the other form of the liveness test
    std::function<void()> onUpdate, onComplete;
    TweenTarget target;
    std::vector<Item> items;
  };

  // Records in blocks of 64 side by side: the update walks them all each frame, and a record
  // alone on the heap (as a deque holds records this large) costs a miss of its own. Blocks never
  // move, so that a record stays put while a callback of one of them is running (a callback may
  // create tweens). Released slots are only reused once no call is in progress.
  class RecordStore {
   public:
    // With blocks of 64, index 130 is slot 2 of block 2.
    Record& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const Record& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    size_t size() const { return size_; }
    void emplace_back() {
      if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<Record[]>(kBlock));
      ++size_;
    }

   private:
    static constexpr size_t kBlock = 64;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    size_t size_ = 0;
  };
  RecordStore recs;
  // Released slots wait in `released` until no call is in progress, then Recycle moves them to
  // freeList, from which Alloc takes them.
  std::vector<uint32_t> freeList, released;
  // Tweens created during an update go to `pending` and are first stepped in the next update, so
  // `order` does not grow while it is being walked.
  std::vector<uint32_t> order, pending;
  int busy = 0;
  bool updating = false;
  int active = 0;

  // Marks a public operation in progress. The count lets a callback inside Update call Kill
  // without its callables being destroyed under it: only the outermost scope recycles.
  struct Busy {
    Impl& impl;
    explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
    ~Busy() {
      if (--impl.busy == 0) impl.Recycle();
    }
  };

  // Gives null for an index out of range, a released record, or a slot that now belongs to a later
  // tween.
  Record* Get(uint32_t index, uint32_t gen) {
    if (index >= recs.size()) return nullptr;
    Record& r = recs[index];
    return (r.used && r.gen == gen) ? &r : nullptr;
  }
  bool Same(uint32_t index, uint32_t gen) { return Get(index, gen) != nullptr; }

  uint32_t Alloc() {
    uint32_t idx;
    if (!freeList.empty()) {
      idx = freeList.back();
      freeList.pop_back();
    } else {
      idx = uint32_t(recs.size());
      recs.emplace_back();
    }
    // The reset clears every field, so the generation is carried over by hand; starting again at 1
    // could make old handles match the new tween.
    const uint32_t gen = recs[idx].gen;
    recs[idx] = Record{};
    recs[idx].gen = gen;
    recs[idx].used = true;
    ++active;
    (updating ? pending : order).push_back(idx);
    return idx;
  }

  // Ends a record and, for a sequence, its children. Callables and items stay in place because one
  // of them may be the caller. The generation changes at once, so every later Same check fails. A
  // second release does nothing.
  void Release(uint32_t idx) {
    Record& r = recs[idx];
    if (!r.used) return;
    r.used = false;
    ++r.gen;
    // Children were taken out of the count when they were inserted, so only roots lower it.
    if (r.parent < 0) --active;
    released.push_back(idx);
    if (r.isSequence)
      for (const Item& it : r.items)
        if (it.child >= 0) Release(uint32_t(it.child));
  }

  // Drops the callables of released records (safe only when none of them can be running).
  void Recycle() {
    for (uint32_t idx : released) {
      Record& r = recs[idx];
      r.getter = nullptr, r.setter = nullptr, r.alive = nullptr, r.life = nullptr;
      r.onUpdate = nullptr, r.onComplete = nullptr;
      r.items.clear();
      freeList.push_back(idx);
    }
    released.clear();
  }

  // Seconds over all passes, without the delay: 3 loops of 2 seconds give 6. Any endless loop
  // gives infinity, whatever its duration.
  static double Total(const Record& r) {
    if (r.loops < 0) return kForever;
    return r.duration * std::max(r.loops, 1);
  }

  bool Dead(const Record& r) const { return (r.life && !r.life->alive) || (r.alive && !r.alive()); }

  // The completion of a root: its record goes first, so the callback sees it inactive.
  void Finish(uint32_t idx) {
    std::function<void()> done = std::move(recs[idx].onComplete);
    Release(idx);
    if (done) done();
  }

  // ===========================================================================================
  // [SECTION] Value tweens
  // ===========================================================================================

  static TweenValue Add(const TweenValue& a, const TweenValue& b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
  }

  // Reads the start value and settles start, end and change. False if the target is dead.
  bool Startup(uint32_t idx) {
    Record& r = recs[idx];
    if (Dead(r)) return false;
    const TweenValue current = r.getter && !r.hasStart ? r.getter() : r.start;
    // With a current value of 4 and a given 10, From runs 10 to 4, or 14 to 4 when relative.
    // Without From it runs 4 to 10, or 4 to 14 when relative.
    if (r.from) {
      const TweenValue given = r.end;
      r.end = current;
      r.start = r.relative ? Add(current, given) : given;
    } else {
      r.start = current;
      if (r.relative) r.end = Add(current, r.end);
    }
    // The end is moved to within half a turn of the start: from 350 to 10 the difference -340
    // becomes 20 and the end 370, so the angle rises by 20 degrees.
    if (r.kind == TweenValueKind::Angle && r.shortest)
      r.end.v[0] = r.start.v[0] + WrapSigned180(r.end.v[0] - r.start.v[0]);
    for (int i = 0; i < 4; ++i) r.change.v[i] = r.end.v[i] - r.start.v[i];
    r.started = true;
    return true;
  }

  // Eased progress at `e` seconds into the tween; `atEnd` pins it to the end of the pass.
  static float Fraction(const Record& r, double e, bool atEnd) {
    int64_t pass;
    double t;
    // A tween without length shows its last pass complete, which also avoids dividing by zero
    // below.
    if (r.duration <= 0) {
      pass = r.loops > 0 ? r.loops - 1 : 0;
      t = 1;
    } else if (atEnd) {
      // A time exactly on a pass boundary must count as the end of the pass before it. For an
      // endless tween of 2 seconds, 4 gives ceil(2) - 1 = pass 1, where rounding down would give
      // the start of pass 2. The maximum keeps time 0 in pass 0.
      pass = r.loops > 0 ? r.loops - 1 : std::max<int64_t>(0, int64_t(std::ceil(e / r.duration)) - 1);
      t = 1;
    } else {
      // With a duration of 2, second 5 falls in pass 2 at t = 0.5.
      pass = int64_t(std::floor(e / r.duration));
      t = (e - double(pass) * r.duration) / r.duration;
    }
    // Time is mirrored before easing, so the way back retraces the same curve. A yoyo of two loops
    // therefore ends on pass 1 with t = 0, at its start value.
    if (r.loopType == LoopType::Yoyo && (pass & 1)) t = 1 - t;
    return Evaluate(r.ease, float(t));
  }

  static void Write(const Record& r, float k) {
    TweenValue v;
    // Rotations are interpolated on the sphere from start to end; the componentwise change is used
    // for the other kinds only.
    if (r.kind == TweenValueKind::Quat) {
      const Quat q =
          glm::slerp(detail::TweenTraits<Quat>::Unpack(r.start), detail::TweenTraits<Quat>::Unpack(r.end), k);
      v = detail::TweenTraits<Quat>::Pack(q);
    } else {
      for (int i = 0; i < 4; ++i) v.v[i] = r.start.v[i] + r.change.v[i] * k;
    }
    if (r.setter) r.setter(v);
  }

  // Puts tween `idx` at `pos` seconds (after its delay) and writes it. False if it no longer
  // exists afterwards (its target died, or a callback killed it).
  bool ApplyAt(uint32_t idx, double pos, bool atEnd = false) {
    Record& r = recs[idx];
    const uint32_t gen = r.gen;
    // The liveness test comes before the getter and setter are called, so neither runs for a dead
    // target.
    if (!r.started ? !Startup(idx) : Dead(r)) {
      Release(idx);
      return false;
    }
    const double total = Total(r);
    // Reaching the total pins the last pass to its end; otherwise the exact end time would be read
    // as the start of a further pass.
    const bool end = atEnd || pos >= total;
    r.elapsed = std::min(pos, total);
    Write(r, Fraction(r, r.elapsed, end));
    if (!Same(idx, gen)) return false;
    if (r.onUpdate) r.onUpdate();
    return Same(idx, gen);
  }

  void StepTween(uint32_t idx, double dt) {
    const uint32_t gen = recs[idx].gen;
    const double pos = recs[idx].elapsed + dt;
    // False means the tween was released during the write or its update callback, so it must not
    // be finished as well.
    if (!ApplyAt(idx, pos)) return;
    if (Same(idx, gen) && pos >= Total(recs[idx])) Finish(idx);
  }

  // ===========================================================================================
  // [SECTION] Sequences
  // ===========================================================================================

  static double ChildEnd(const Item& it, const Record& ch) { return it.at + ch.delay + Total(ch); }

  // Plays the timeline of sequence `idx` from `a` to `b` (backward when b < a): children that
  // the span reaches are written, callbacks crossed are called. `inclusive` counts the instant
  // `a` itself (the first span of a pass). False if the sequence no longer exists.
  bool RunSpan(uint32_t idx, double a, double b, bool inclusive) {
    Record& s = recs[idx];
    const uint32_t gen = s.gen;
    const bool forward = b >= a;
    const size_t n = s.items.size();
    for (size_t step = 0; step < n; ++step) {
      const Item& it = s.items[forward ? step : n - 1 - step];
      if (it.child < 0) {
        const double c = it.at;
        // The starting instant is left out and the final one included, in both directions, so
        // adjoining spans do not repeat a callback. One at second 1 fires in the span 0 to 1 and
        // not in 1 to 2.
        const bool hit = forward ? ((a < c && c <= b) || (inclusive && c == a)) : (b <= c && c < a);
        if (hit && it.callback) {
          it.callback();
          if (!Same(idx, gen)) return false;
        }
        continue;
      }
      const uint32_t ci = uint32_t(it.child);
      Record& ch = recs[ci];
      const double st = it.at + ch.delay, en = ChildEnd(it, ch);
      // A child is written once more in the span that passes its end, then left alone. For a child
      // from 1 to 3, the span 2.9 to 3.4 writes its end, and the next span, starting at 3.4, skips
      // it. The inclusive case lets a child of zero length at the first instant play.
      const bool touch = forward ? (b >= st && (a < en || (inclusive && a <= en))) : (b <= en && a > st);
      if (!touch) continue;
      const double local = b >= en ? Total(ch) : (b <= st ? 0 : b - st);
      if (!ApplyAt(ci, local)) {
        // A child whose target died stops the whole sequence, silently.
        if (Same(idx, gen)) Release(idx);
        return false;
      }
      // Called rather than moved out, unlike for a root, because the child may complete again in
      // the next pass. Playing backward does not complete children.
      if (forward && b >= en && ch.onComplete) {
        ch.onComplete();
        if (!Same(idx, gen)) return false;
      }
    }
    return true;
  }

  // Back to the start values at the start of a restarting pass.
  bool Rewind(uint32_t idx) {
    Record& s = recs[idx];
    const uint32_t gen = s.gen;
    // Last to first, so that when several children drive one property, the earliest added writes
    // last and its start value stays. Children not yet started have no start value and are
    // skipped.
    for (size_t k = s.items.size(); k-- > 0;) {
      const Item& it = s.items[k];
      if (it.child < 0 || !recs[uint32_t(it.child)].started) continue;
      if (!ApplyAt(uint32_t(it.child), 0)) {
        if (Same(idx, gen)) Release(idx);
        return false;
      }
    }
    return true;
  }

  // Advances sequence `idx` by `dt`; with `lastPass` the current pass is its last (completion of
  // an endless sequence).
  void StepSequence(uint32_t idx, double dt, bool lastPass) {
    Record& s = recs[idx];
    const uint32_t gen = s.gen;
    if (Dead(s)) {
      Release(idx);
      return;
    }
    // Set before any callback can run: from here Editable refuses changes, which keeps the item
    // list that RunSpan walks from growing under it.
    s.started = true;
    const double D = s.duration;
    bool done = false;
    // A sequence without length plays its single instant once and finishes, whatever its loop
    // count; the loop below would make no progress on it.
    if (D <= 0) {
      if (!RunSpan(idx, 0, 0, true)) return;
      done = true;
    } else {
      double remaining = dt;
      // Each turn plays at most one pass and carries the rest over. With length 2, progress 1.5,
      // three restarting loops and a step of 3, it plays 1.5 to 2, then 0 to 2, then 0 to 0.5.
      for (;;) {
        if (s.progress >= D) {
          if (lastPass || (s.loops >= 0 && s.loop + 1 >= std::max(s.loops, 1))) {
            done = true;
            break;
          }
          // With no time left the sequence rests at the end of the pass; the next pass, and its
          // rewind, begin on a later step that brings time.
          if (remaining <= 0) break;
          ++s.loop;
          s.progress = 0;
          if (s.loopType == LoopType::Restart) {
            if (!Rewind(idx)) return;
            // Only a restart counts its first instant again. A yoyo turns round at an instant it
            // has just played, so a callback there would fire twice.
            s.inclusiveNext = true;
          }
        }
        const double a = s.progress;
        const bool reachesEnd = remaining >= D - a;
        const double b = reachesEnd ? D : a + remaining;
        const double used = b - a;
        s.progress = b;
        s.elapsed += used;
        // An infinite step stays infinite here, so completing a sequence walks on through its
        // passes until the loop count or lastPass ends it.
        remaining = reachesEnd ? remaining - used : 0;
        const bool reversed = s.loopType == LoopType::Yoyo && (s.loop & 1);
        // Timeline position for a progress into the pass: eased and, on a yoyo's way back, mirrored.
        auto at = [&](double p) {
          if (s.ease == Ease::Linear) return reversed ? D - p : p;
          const float t = float(p / D);
          // Back and elastic eases leave [0, 1], so the position is clamped to the timeline. An
          // ease may also move backward within a pass, in which case RunSpan plays that span
          // backward.
          return std::clamp(D * double(Evaluate(s.ease, reversed ? 1 - t : t)), 0.0, D);
        };
        const bool inclusive = s.inclusiveNext;
        s.inclusiveNext = false;
        if (!RunSpan(idx, at(a), reachesEnd ? (reversed ? 0.0 : D) : at(b), inclusive)) return;
        if (!reachesEnd) break;
      }
    }
    // Called once per step, however many passes the step covered.
    if (s.onUpdate) {
      s.onUpdate();
      if (!Same(idx, gen)) return;
    }
    if (done) Finish(idx);
  }

  // ===========================================================================================
  // [SECTION] Manager
  // ===========================================================================================

  void Step(uint32_t idx, double dt) {
    Record& r = recs[idx];
    if (r.delayLeft > 0) {
      r.delayLeft -= dt;
      if (r.delayLeft > 0) return;
      // The part of the step beyond the delay is played at once: with 0.1 left and a step of 0.25,
      // the tween advances by 0.15.
      dt = -r.delayLeft;
      r.delayLeft = 0;
    }
    if (r.isSequence)
      StepSequence(idx, dt, false);
    else
      StepTween(idx, dt);
  }

  void KillRecord(uint32_t idx, bool complete) {
    Record& r = recs[idx];
    if (!complete) {
      Release(idx);
      return;
    }
    r.delayLeft = 0;
    if (r.isSequence) {
      // An endless sequence completes by playing only its current pass to the end; a finite one
      // plays all its remaining passes, callbacks included.
      StepSequence(idx, kForever, r.loops < 0);
      return;
    }
    const uint32_t gen = r.gen;
    // An endless tween has no final time, so it jumps to the end of the pass it is in. On a yoyo's
    // way back that is the start value.
    if (!ApplyAt(idx, r.loops < 0 ? r.elapsed : Total(r), true)) return;
    if (Same(idx, gen)) Finish(idx);
  }

  // A sequence also matches through the target of any of its children, and is then killed or
  // reported as a whole.
  bool Matches(const Record& r, TweenTarget target) const {
    if (r.target == target) return true;
    if (!r.isSequence) return false;
    for (const Item& it : r.items)
      if (it.child >= 0 && recs[uint32_t(it.child)].target == target) return true;
    return false;
  }

  // The sequence record if it may still be changed, else null (with the reason logged).
  Record* Editable(uint32_t index, uint32_t gen) {
    Record* s = Get(index, gen);
    if (!s) return nullptr;
    // A sequence that is paused or still waiting out its delay before the first step has not
    // started and can still be changed.
    if (s->started) {
      Log::Error("Sequence: cannot be changed once it has started playing");
      return nullptr;
    }
    return s;
  }

  // Visits used records without a parent, including those created during the current update. `f`
  // must not create tweens, since that would grow the lists being walked; callers that run
  // callbacks collect the hits first.
  template <class F>
  void ForEachRoot(F&& f) const {
    for (const auto* list : {&order, &pending})
      for (uint32_t idx : *list) {
        const Record& r = recs[idx];
        if (r.used && r.parent < 0) f(idx, r);
      }
  }
};

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;

Tween TweenManager::Create(TweenValueKind kind, detail::ErasedGetter getter, detail::ErasedSetter setter,
                           TweenValue end, const TweenValue* start, float duration) {
  const uint32_t idx = impl_->Alloc();
  Impl::Record& r = impl_->recs[idx];
  r.kind = kind;
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.end = end;
  if (start) r.start = *start, r.hasStart = true;
  // A negative duration counts as zero, and the tween then jumps to its end on the first step.
  r.duration = std::max(0.0f, duration);
  return Tween(this, idx, r.gen);
}

Tween TweenManager::ToAngle(std::function<float()> getter, std::function<void(const float&)> setter,
                            float endDegrees, float duration, bool shortest) {
  using Tr = detail::TweenTraits<float>;
  Tween t = Create(
      TweenValueKind::Angle, [g = std::move(getter)] { return Tr::Pack(g()); },
      detail::ErasedSetter(std::move(setter)), Tr::Pack(endDegrees), nullptr, duration);
  impl_->recs[t.index_].shortest = shortest;
  return t;
}

Sequence TweenManager::NewSequence() {
  const uint32_t idx = impl_->Alloc();
  Impl::Record& r = impl_->recs[idx];
  r.isSequence = true;
  // The default ease would warp the timeline and with it the timing of every child, so a sequence
  // runs linearly until told otherwise.
  r.ease = Ease::Linear;
  return Sequence(this, idx, r.gen);
}

void TweenManager::Update(float dt) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  // A zero, negative or NaN step becomes 0. Tweens are still stepped then, so a new one without
  // delay starts and writes its first value.
  const double step = dt > 0 ? double(dt) : 0.0;
  m.updating = true;
  const size_t n = m.order.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t idx = m.order[i];
    const Impl::Record& r = m.recs[idx];
    // Checked at each tween's turn, so a callback earlier in the same update can still kill, adopt
    // or pause it.
    if (!r.used || r.parent >= 0 || r.paused) continue;
    m.Step(idx, step);
  }
  m.updating = false;
  // Drop the finished and the adopted; tweens made during this update join at the end.
  auto keep = [&](uint32_t idx) { return m.recs[idx].used && m.recs[idx].parent < 0; };
  // The lists are cleaned before `busy` goes out of scope and recycles the released slots.
  std::erase_if(m.order, [&](uint32_t idx) { return !keep(idx); });
  for (uint32_t idx : m.pending)
    if (keep(idx)) m.order.push_back(idx);
  m.pending.clear();
}

int TweenManager::Kill(TweenTarget target, bool complete) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  // Collected first with their generations, because completing one tween runs callbacks that may
  // create tweens or end others in the list.
  std::vector<std::pair<uint32_t, uint32_t>> hits;
  m.ForEachRoot([&](uint32_t idx, const Impl::Record& r) {
    if (m.Matches(r, target)) hits.emplace_back(idx, r.gen);
  });
  int killed = 0;
  for (auto [idx, gen] : hits) {
    // A tween whose target has died is dropped without counting: it was stopped already.
    if (!m.Same(idx, gen)) continue;
    if (!m.Dead(m.recs[idx])) ++killed;
    m.KillRecord(idx, complete);
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  Impl& m = *impl_;
  Impl::Busy busy(m);
  std::vector<std::pair<uint32_t, uint32_t>> all;
  m.ForEachRoot([&](uint32_t idx, const Impl::Record& r) { all.emplace_back(idx, r.gen); });
  // Tweens that a completion callback creates here are not in the list and survive.
  for (auto [idx, gen] : all)
    if (m.Same(idx, gen)) m.KillRecord(idx, complete);
}

bool TweenManager::IsTweening(TweenTarget target, bool playingOnly) const {
  bool found = false;
  impl_->ForEachRoot([&](uint32_t, const Impl::Record& r) {
    if (!found && (!playingOnly || !r.paused) && !impl_->Dead(r) && impl_->Matches(r, target)) found = true;
  });
  return found;
}

// Counts roots, paused and delayed ones included; a sequence counts as one with all its children.
int TweenManager::ActiveCount() const { return impl_->active; }

// =============================================================================================
// [SECTION] Handles
// =============================================================================================

namespace detail {

// Looks up the record and, for an empty or outdated handle, returns the handle unchanged, so a
// chain of setters on a finished tween has no effect.
#define FH_TWEEN_RECORD(r)                               \
  auto* r = m_ ? m_->impl_->Get(index_, gen_) : nullptr; \
  if (!r) return self()

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return m_ && m_->impl_->Get(index_, gen_) != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  const auto* r = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  return r && !r->paused;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
  FH_TWEEN_RECORD(r);
  r->ease = ease;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  FH_TWEEN_RECORD(r);
  // Both are set because a root counts down delayLeft while a sequence places its child by delay.
  r->delay = r->delayLeft = std::max(0.0f, seconds);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
  FH_TWEEN_RECORD(r);
  // Any negative count means endless and is stored as -1; 0 becomes a single pass.
  r->loops = count < 0 ? -1 : std::max(count, 1);
  r->loopType = type;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(TweenTarget target) {
  FH_TWEEN_RECORD(r);
  r->target = target;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAlive(std::function<bool()> alive) {
  FH_TWEEN_RECORD(r);
  r->alive = std::move(alive);
  // The two forms of liveness test replace each other, so the one set last decides alone.
  r->life = nullptr;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAlive(std::shared_ptr<const LifeToken> life) {
  FH_TWEEN_RECORD(r);
  r->life = std::move(life);
  r->alive = nullptr;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
  FH_TWEEN_RECORD(r);
  r->onUpdate = std::move(callback);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
  FH_TWEEN_RECORD(r);
  r->onComplete = std::move(callback);
  return self();
}

template <class Self>
void TweenHandle<Self>::Pause() {
  auto* r = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  // A child has no clock of its own, so pausing it is ignored; pause the sequence instead.
  if (r && r->parent < 0) r->paused = true;
}

template <class Self>
void TweenHandle<Self>::Play() {
  auto* r = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  if (r && r->parent < 0) r->paused = false;
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
  if (!m_) return;
  TweenManager::Impl& m = *m_->impl_;
  auto* r = m.Get(index_, gen_);
  if (!r) return;
  if (r->parent >= 0) {
    Log::Error("Tween: a tween inside a sequence cannot be killed on its own; kill the sequence");
    return;
  }
  TweenManager::Impl::Busy busy(m);
  m.KillRecord(index_, complete);
}

template <class Self>
float TweenHandle<Self>::Elapsed() const {
  const auto* r = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  // Excludes the delay and adds up over loops. For a child it is the local time its sequence last
  // wrote.
  return r ? float(r->elapsed) : 0.0f;
}

// The member bodies need Impl, which is defined only here, so both handle types are instantiated
// here for the other users of the header.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace detail

Tween& Tween::SetRelative(bool relative) {
  FH_TWEEN_RECORD(r);
  r->relative = relative;
  return *this;
}

Tween& Tween::From() {
  FH_TWEEN_RECORD(r);
  // Takes effect when the tween first plays: the start value is written then, not at this call.
  r->from = true;
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (!m_ || tween.m_ != m_) {
    if (m_ && tween.m_) Log::Error("Sequence: the tween belongs to another tween manager");
    return *this;
  }
  TweenManager::Impl& m = *m_->impl_;
  auto* s = m.Editable(index_, gen_);
  auto* c = m.Get(tween.index_, tween.gen_);
  if (!s || !c) return *this;
  // A tween that has already played has settled its start value and position, which the sequence
  // must control from the beginning.
  if (c->isSequence || c->parent >= 0 || c->started || c->elapsed > 0) {
    Log::Error("Sequence: only a fresh tween that is in no other sequence can be added");
    return *this;
  }
  if (c->loops < 0) {
    Log::Error("Sequence: a tween that loops forever cannot be added; it is played once");
    // An endless child would make the sequence's length infinite, and nothing appended after it
    // could be reached.
    c->loops = 1;
  }
  // From here Update skips the tween as a root and drops it from its list; only the sequence plays
  // it.
  c->parent = int32_t(index_);
  --m.active;
  const double at = std::max(0.0f, atSeconds);
  s->items.push_back({at, int32_t(tween.index_), nullptr});
  // Inserted at 1 with delay 0.5 and two loops of 2 seconds, a child ends at 5.5. The child's
  // timing is read here, so set its delay and loops before adding it.
  s->duration = std::max(s->duration, at + c->delay + TweenManager::Impl::Total(*c));
  s->lastAt = at;
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  const auto* s = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  return s ? Insert(float(s->duration), tween) : *this;
}

Sequence& Sequence::Join(Tween tween) {
  const auto* s = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  // Starts together with the last added tween, even if an interval was appended since: after a 1
  // second tween at 0 and an interval, the joined tween starts at 0.
  return s ? Insert(float(s->lastAt), tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!m_) return *this;
  // No item is stored; only the length grows, which moves the next append and delays the end of
  // the pass.
  if (auto* s = m_->impl_->Editable(index_, gen_)) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!m_) return *this;
  auto* s = m_->impl_->Editable(index_, gen_);
  if (!s) return *this;
  const double d = std::max(0.0f, seconds);
  // Everything already placed moves later by the same amount, lastAt included, so a following Join
  // still lines up with its tween.
  for (auto& it : s->items) it.at += d;
  s->duration += d;
  s->lastAt += d;
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!m_) return *this;
  auto* s = m_->impl_->Editable(index_, gen_);
  if (!s) return *this;
  const double at = std::max(0.0f, atSeconds);
  s->items.push_back({at, -1, std::move(callback)});
  // A callback beyond the current end lengthens the sequence so that it is reached; lastAt stays
  // with the last tween.
  s->duration = std::max(s->duration, at);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  const auto* s = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  return s ? InsertCallback(float(s->duration), std::move(callback)) : *this;
}

float Sequence::Duration() const {
  const auto* s = m_ ? m_->impl_->Get(index_, gen_) : nullptr;
  // The length of one pass, without the sequence's own delay and loops.
  return s ? float(s->duration) : 0.0f;
}

#undef FH_TWEEN_RECORD

}  // namespace fh
