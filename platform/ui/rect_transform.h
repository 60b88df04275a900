// RectTransform: where a widget sits on its canvas — anchors in its parent's rectangle, a pivot,
// an offset and a size.
//
// Units are canvas units (pixels unless the canvas scales to a reference resolution), y up, as
// every screen position in input. For a parent rectangle P (the parent's RectTransform, or the
// whole canvas for a child of the canvas object; an object without a RectTransform passes its
// parent's rectangle through unchanged):
//
//   anchor box   from P.min + anchorMin * P.size to P.min + anchorMax * P.size
//   size         anchor box size + sizeDelta
//   pivot point  anchor box min + anchor box size * pivot + anchoredPosition
//   rectangle    size, placed so that the pivot (0..1 inside it) lies on the pivot point
//
// The object's Transform then adds its local position (x, y in canvas units), its turn about z
// (degrees, counter-clockwise) and its local scale (x, y), about the pivot, so tweens that move,
// turn or squash objects work on widgets too. Widgets outside any enabled Canvas have no place.
#pragma once

#include <array>
#include <glm/mat3x3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

/// A widget's frame: the rectangle in its own units (origin at its pivot) and the map from those
/// units to screen pixels (bottom-left origin, y up).
struct UiPlacement {
  glm::mat3 toScreen{1.0f};
  Rect rect{};
  /// Screen pixels per canvas unit of the canvas it is on.
  float scale = 1;

  Vec2 ToScreen(Vec2 local) const;
  /// The screen point in the widget's own units; nullopt when the frame has no area.
  std::optional<Vec2> ToLocal(Vec2 screen) const;
  /// Bottom-left, top-left, top-right, bottom-right corners on screen.
  std::array<Vec2, 4> Corners() const;
  bool Contains(Vec2 screen) const;
};

class RectTransform : public Component {
  FH_COMPONENT(RectTransform, Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Canvas units from the anchor reference point to the pivot.
  Vec2 anchoredPosition{0, 0};
  /// Canvas units added to the anchor box's size.
  Vec2 sizeDelta{100, 100};

  /// The rectangle relative to the pivot, in canvas units (as laid out in its parent now).
  Rect rect() const;
  /// Where the widget is on screen now; nullopt outside a canvas.
  std::optional<UiPlacement> placement() const;
};

/// The frame of `go` on screen, walking up to its canvas; nullopt outside an enabled canvas.
std::optional<UiPlacement> PlaceOnScreen(const GameObject& go);
/// The frame of `child` inside a parent frame (what PlaceOnScreen does for each level).
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child);

}  // namespace fh
