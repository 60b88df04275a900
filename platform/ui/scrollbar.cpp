/*
 * Converts between a scroll value and a handle's place on its track. A touch becomes a fraction of
 * the track in TrackFraction, then a value in MoveHandleCentreTo and SetValue; UpdateHandle goes
 * the other way, from value to anchors. Fractions count from the value-0 end, so the touch
 * handlers need not know about reversed directions.
 */
#include "platform/ui/scrollbar.h"

#include "platform/core/reflect.h"

FH_ENUM_NAMES(fh::ScrollbarDirection,
              {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})

namespace fh {

FH_DEFINE_TYPE(Scrollbar)

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
  t.field("handleRect", &Scrollbar::handleRect)
      .field("direction", &Scrollbar::direction)
      .field("value", &Scrollbar::value)
      .field("size", &Scrollbar::size)
      .field("onValueChanged", &Scrollbar::onValueChanged)
      .op("SetValue", &Scrollbar::SetValue)
      .op("SetSize", &Scrollbar::SetSize);
}

namespace {
bool Vertical(ScrollbarDirection d) {
  return d == ScrollbarDirection::BottomToTop || d == ScrollbarDirection::TopToBottom;
}
bool Reversed(ScrollbarDirection d) {
  return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
}  // namespace

void Scrollbar::SetValueWithoutNotify(float v) { value = Clamp01(v); }

void Scrollbar::SetValue(float v) {
  const float before = value;
  value = Clamp01(v);
  if (value != before) onValueChanged.Invoke(value);
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  const float s = Clamp01(size);
  // The handle can travel 1 - s of the track: value 0.5 with size 0.2 gives anchors 0.4 to 0.6.
  float lo = Clamp01(value) * (1 - s);
  // Mirrors the span: value 0.25 with size 0.2 starts at 0.6 instead of 0.2.
  if (Reversed(direction)) lo = 1 - s - lo;
  const int axis = Vertical(direction) ? 1 : 0;
  h->anchorMin[axis] = lo;
  h->anchorMax[axis] = lo + s;
  h->anchorMin[1 - axis] = 0;
  h->anchorMax[1 - axis] = 1;
}

std::optional<float> Scrollbar::TrackFraction(Vec2 screen) const {
  const GameObject* trackObject = &gameObject();
  if (RectTransform* h = handleRect.get(); h && h->transform().parent())
    trackObject = &h->transform().parent()->gameObject();
  auto track = PlaceOnScreen(*trackObject);
  if (!track) return std::nullopt;
  auto local = track->ToLocal(screen);
  if (!local) return std::nullopt;
  const int axis = Vertical(direction) ? 1 : 0;
  const float start = axis ? track->rect.y : track->rect.x;
  const float length = axis ? track->rect.height : track->rect.width;
  if (length <= 0) return std::nullopt;
  const float f = ((*local)[axis] - start) / length;
  return Reversed(direction) ? 1 - f : f;
}

void Scrollbar::MoveHandleCentreTo(float fraction) {
  const float s = Clamp01(size);
  // A handle that fills the track has no travel, and the division below would be by zero.
  if (s >= 1) return;
  // Inverse of UpdateHandle: a centre at 0.7 with size 0.2 gives value 0.75. A finger beyond the
  // track gives a result outside 0..1, which SetValue clamps.
  SetValue((fraction - s * 0.5f) / (1 - s));
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  grabbing_ = false;
  if (!IsInteractable()) return;
  // The value may have changed since the last LateUpdate, and the hit test below uses the handle's
  // placement.
  UpdateHandle();
  auto f = TrackFraction(e.position);
  if (!f) return;
  grabbing_ = true;
  const float s = Clamp01(size);
  const float centre = Clamp01(value) * (1 - s) + s * 0.5f;
  RectTransform* h = handleRect.get();
  auto handleFrame = h ? h->placement() : std::nullopt;
  if (handleFrame && handleFrame->Contains(e.position)) {
    // Grabbed at 0.55 with its centre at 0.5, the handle keeps an offset of 0.05, which OnDrag
    // subtracts so that it does not jump.
    grabOffset_ = *f - centre;
  } else {
    grabOffset_ = 0;
    MoveHandleCentreTo(*f);
  }
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  if (!grabbing_ || !IsInteractable()) return;
  if (auto f = TrackFraction(e.position)) MoveHandleCentreTo(*f - grabOffset_);
}

void Scrollbar::LateUpdate() { UpdateHandle(); }

}  // namespace fh
