// GestureService: raw finger input in, touch gestures out.
//
// [SECTION] Types
// [SECTION] Settings and picking
// [SECTION] Raw input
// [SECTION] Dispatch
// [SECTION] Subscribers
#include "platform/input/gesture_service.h"

#include <algorithm>
#include <cmath>  // Required for: std::atan2, std::fabs
#include <exception>
#include <optional>

#include "platform/core/log.h"
#include "platform/input/detail/gesture_hooks.h"

namespace fh {

// -----------------------------------------------------------------------------------------------
// [SECTION] Types
// -----------------------------------------------------------------------------------------------

namespace {
// More fingers than any screen reports; guards against a back end that loses its "up" events.
constexpr size_t kMaxFingers = 10;
// Two-finger changes below these are float noise of a plain two-finger move, not a gesture.
constexpr float kMinPinchPixels = 1e-3f;
constexpr float kMinTwistDegrees = 1e-3f;
constexpr float kReferenceDpi = 160;

float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

float AngleDegrees(Vec2 v) { return std::atan2(v.y, v.x) * (180.0f / 3.14159265358979f); }
}  // namespace

struct GestureService::Finger {
  int64_t id = 0;
  int index = 0;
  PickResult picked;
  Vec2 start{0, 0};
  Vec2 position{0, 0};
  Vec2 previous{0, 0};  // position at the end of the previous frame
  float farthest = 0;   // largest distance from start so far, pixels
  double startTime = 0;
  bool dragging = false;
  bool seenFrameEnd = false;  // held through at least one frame end (a two-finger baseline exists)
};

struct GestureService::RawInput {
  enum class Kind { Down, Move, Up } kind;
  int64_t id;
  std::optional<Vec2> position;
};

struct GestureService::Subscriber {
  SubscriptionId id;
  GestureHandler handler;
  bool removed = false;
};

GestureService::GestureService(const GestureSettings& settings)
    : settings_(settings), hooks_(std::make_shared<detail::GestureHooks>()) {}

GestureService::~GestureService() = default;

// -----------------------------------------------------------------------------------------------
// [SECTION] Settings and picking
// -----------------------------------------------------------------------------------------------

void GestureService::setSettings(const GestureSettings& s) { settings_ = s; }

void GestureService::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) ForgetFingers();
}

void GestureService::ForgetFingers() {
  for (const Finger& f : fingers_) ignored_.insert(f.id);
  fingers_.clear();
}

void GestureService::setPicker(Picker picker) { hooks_->picker = std::move(picker); }
void GestureService::setProjector(Projector projector) { hooks_->projector = std::move(projector); }
const std::vector<CameraId>& GestureService::touchCameras() const { return hooks_->touchCameras; }
void GestureService::ClearTouchCameras() { hooks_->touchCameras.clear(); }
void GestureService::AddTouchCamera(CameraId camera) { hooks_->touchCameras.push_back(camera); }
uint32_t GestureService::pickableLayers() const { return hooks_->pickableLayers; }
void GestureService::setPickableLayers(uint32_t mask) { hooks_->pickableLayers = mask; }

PickResult GestureService::PickNow(int finger) const {
  for (const Finger& f : fingers_) {
    if (f.index == finger) return hooks_->Pick(f.position);
  }
  return {};
}

int GestureService::touchCount() const { return int(fingers_.size()); }

PickResult GestureService::PickAt(Vec2 screen) const { return hooks_->Pick(screen); }

float GestureService::Scaled(float pixelsAt160) const {
  float dpi = settings_.dpi > 0 ? settings_.dpi : kReferenceDpi;
  return pixelsAt160 * dpi / kReferenceDpi;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Raw input
// -----------------------------------------------------------------------------------------------

void GestureService::FingerDown(int64_t id, Vec2 position) {
  queue_.push_back({RawInput::Kind::Down, id, position});
}
void GestureService::FingerMove(int64_t id, Vec2 position) {
  queue_.push_back({RawInput::Kind::Move, id, position});
}
void GestureService::FingerUp(int64_t id, Vec2 position) {
  queue_.push_back({RawInput::Kind::Up, id, position});
}
void GestureService::FingerUp(int64_t id) { queue_.push_back({RawInput::Kind::Up, id, std::nullopt}); }

GestureService::Finger* GestureService::FindById(int64_t id) {
  for (Finger& f : fingers_) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

int GestureService::LowestFreeIndex() const {
  // fingers_ is sorted by index, so the first gap is the lowest free index.
  int index = 0;
  for (const Finger& f : fingers_) {
    if (f.index != index) break;
    ++index;
  }
  return index;
}

Gesture GestureService::MakeGesture(const Finger& f) const {
  Gesture g;
  g.finger = f.index;
  g.picked = f.picked;
  g.position = f.position;
  g.delta = f.position - f.previous;
  g.startPosition = f.start;
  g.touchCount = int(fingers_.size());
  g.hooks = hooks_;
  return g;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Dispatch
// -----------------------------------------------------------------------------------------------
// Handlers may switch the service off, change settings or (un)subscribe in the middle of a frame.
// So no Finger reference is kept across a Raise: fingers are looked up again by id afterwards.

void GestureService::HandleDown(const RawInput& in, double now) {
  if (!enabled_) {
    ignored_.insert(in.id);
    return;
  }
  if (FindById(in.id)) {
    // A second "down" without an "up" in between: the back end lost the up; keep the touch going.
    HandleMove({RawInput::Kind::Move, in.id, in.position});
    return;
  }
  // A new "down" for an ignored id means its "up" was lost; the finger starts afresh.
  ignored_.erase(in.id);
  if ((!settings_.multiTouch && !fingers_.empty()) || fingers_.size() >= kMaxFingers) {
    ignored_.insert(in.id);
    return;
  }
  Finger f;
  f.id = in.id;
  f.index = LowestFreeIndex();
  f.start = f.position = f.previous = *in.position;
  f.startTime = now;
  f.picked = hooks_->Pick(f.start);
  auto at =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& o) { return o.index > f.index; });
  fingers_.insert(at, f);
  Raise(GestureEvent::TouchStart, MakeGesture(f));
}

void GestureService::HandleMove(const RawInput& in) {
  Finger* f = FindById(in.id);
  if (!f || !in.position) return;
  f->position = *in.position;
  f->farthest = std::max(f->farthest, glm::length(f->position - f->start));
}

void GestureService::UpdateMotion(Finger& finger) {
  const int64_t id = finger.id;
  Finger* f = &finger;
  if (!f->dragging && glm::length(f->position - f->start) > Scaled(settings_.dragThreshold)) {
    f->dragging = true;
    Raise(GestureEvent::DragStart, MakeGesture(*f));
    f = FindById(id);
    if (!f || !enabled_) return;
  }
  if (f->dragging && f->position != f->previous) Raise(GestureEvent::Drag, MakeGesture(*f));
}

void GestureService::HandleUp(const RawInput& in, double now) {
  Finger* f = FindById(in.id);
  if (!f) {
    ignored_.erase(in.id);
    return;
  }
  if (in.position) HandleMove(in);
  UpdateMotion(*f);
  f = FindById(in.id);
  if (!f || !enabled_) return;
  if (f->dragging) {
    Raise(GestureEvent::DragEnd, MakeGesture(*f));
    f = FindById(in.id);
    if (!f || !enabled_) return;
  }
  const Finger lifted = *f;
  Gesture g = MakeGesture(lifted);
  fingers_.erase(fingers_.begin() + (f - fingers_.data()));
  Raise(GestureEvent::TouchUp, g);
  if (!enabled_) return;
  const bool tap = !lifted.dragging && now - lifted.startTime <= settings_.tapMaxTime &&
                   lifted.farthest <= Scaled(settings_.tapMaxDistance);
  if (tap) Raise(GestureEvent::SimpleTap, g);
}

void GestureService::UpdateTwoFingers() {
  if (fingers_.size() < 2) return;
  const Finger& a = fingers_[0];
  const Finger& b = fingers_[1];
  if (!a.seenFrameEnd || !b.seenFrameEnd) return;
  const Vec2 now = b.position - a.position;
  const Vec2 before = b.previous - a.previous;
  const float pinch = glm::length(now) - glm::length(before);
  float twist = 0;
  if (glm::length(now) > 0 && glm::length(before) > 0)
    twist = WrapDegrees(AngleDegrees(now) - AngleDegrees(before));

  Gesture g = MakeGesture(a);
  g.position = (a.position + b.position) * 0.5f;
  g.delta = g.position - (a.previous + b.previous) * 0.5f;
  g.startPosition = (a.start + b.start) * 0.5f;
  // Events below may change fingers_; `a` and `b` are not used after the first Raise.
  if (std::fabs(pinch) >= kMinPinchPixels) {
    Gesture p = g;
    p.pinchDelta = std::fabs(pinch);
    Raise(pinch < 0 ? GestureEvent::PinchIn : GestureEvent::PinchOut, p);
    if (!enabled_) return;
  }
  if (std::fabs(twist) >= kMinTwistDegrees) {
    Gesture t = g;
    t.twistAngle = twist;
    Raise(GestureEvent::Twist, t);
  }
}

void GestureService::Dispatch(double now) {
  if (!Log::Assert(!dispatching_, "GestureService::Dispatch called from a gesture handler")) return;
  dispatching_ = true;
  std::vector<RawInput> input;
  input.swap(queue_);

  for (const RawInput& in : input) {
    switch (in.kind) {
      case RawInput::Kind::Down:
        HandleDown(in, now);
        break;
      case RawInput::Kind::Move:
        HandleMove(in);
        break;
      case RawInput::Kind::Up:
        HandleUp(in, now);
        break;
    }
  }

  std::vector<int64_t> held;
  for (const Finger& f : fingers_) held.push_back(f.id);
  for (int64_t id : held) {
    if (!enabled_) break;
    if (Finger* f = FindById(id)) UpdateMotion(*f);
    if (!enabled_) break;
    if (Finger* f = FindById(id)) Raise(GestureEvent::TouchDown, MakeGesture(*f));
  }
  if (enabled_) UpdateTwoFingers();
  for (Finger& f : fingers_) {
    f.previous = f.position;
    f.seenFrameEnd = true;
  }

  dispatching_ = false;
  if (needsCompaction_) {
    for (auto& list : subscribers_) {
      std::erase_if(list, [](const std::shared_ptr<Subscriber>& s) { return s->removed; });
    }
    needsCompaction_ = false;
  }
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Subscribers
// -----------------------------------------------------------------------------------------------

SubscriptionId GestureService::Subscribe(GestureEvent event, GestureHandler handler) {
  if (!Log::Assert(bool(handler), "GestureService::Subscribe: empty handler")) return 0;
  SubscriptionId id = nextSubscription_++;
  subscribers_[int(event)].push_back(std::make_shared<Subscriber>(Subscriber{id, std::move(handler)}));
  return id;
}

void GestureService::Unsubscribe(SubscriptionId id) {
  for (auto& list : subscribers_) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if ((*it)->id != id) continue;
      (*it)->removed = true;
      // While a dispatch walks the lists, entries stay in place and are dropped at its end.
      if (dispatching_)
        needsCompaction_ = true;
      else
        list.erase(it);
      return;
    }
  }
}

void GestureService::Raise(GestureEvent event, const Gesture& g) {
  auto& list = subscribers_[int(event)];
  // Handlers subscribed by these handlers are appended past `count` and wait for the next event.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Subscriber> s = list[i];  // keeps the handler alive while it runs
    if (s->removed) continue;
    try {
      s->handler(g);
    } catch (const std::exception& e) {
      Log::Exception(fmt::format("Input: a {} handler threw: {}", ToString(event), e.what()));
    } catch (...) {
      Log::Exception(fmt::format("Input: a {} handler threw", ToString(event)));
    }
  }
}

}  // namespace fh
