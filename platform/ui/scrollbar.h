// Scrollbar: a handle sliding along a track; `value` 0..1 is where it is, `size` 0..1 how much of
// the track the handle covers.
//
// The track is the handle's parent rectangle (the "sliding area"; the scrollbar's own rectangle
// when there is no handle). Every frame the handle's anchors are set along the track's axis from
// `value` and `size` (across it they span the whole track). While interactable: a touch on the
// handle drags it, keeping the point where it was grabbed under the finger; a touch on the track
// beside it moves the handle's centre there and drags from that point. Value changes by touch
// or SetValue run `onValueChanged` with the new value, only when it changed.
#pragma once

#include "platform/core/event_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace fh {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable {
  FH_COMPONENT(Scrollbar, Selectable)
 public:
  Ref<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  float value = 0;
  float size = 0.2f;
  EventList1<float> onValueChanged;

  /// Clamps to 0..1; runs `onValueChanged` when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetSize(float s) { size = Clamp01(s); }
  /// Places the handle for the current value and size (done every frame, and before a touch).
  void UpdateHandle();

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void LateUpdate() override;

 private:
  /// Where a screen point lies along the track, 0 at the value-0 end, 1 at the other.
  std::optional<float> TrackFraction(Vec2 screen) const;
  void MoveHandleCentreTo(float fraction);

  float grabOffset_ = 0;
  bool grabbing_ = false;
};

}  // namespace fh
