/*
 * Finds a widget's frame by walking up its parents to an enabled canvas and composing frames on
 * the way back down. PlaceOnScreen does the recursion; PlaceChild adds one level, first the anchor
 * layout, then the Transform's move, turn and scale. Frames are not stored, so each query repeats
 * the walk and sees the current values.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>  // Required for: std::atan2
#include <glm/matrix.hpp>

#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"

namespace fh {

FH_DEFINE_TYPE(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

// -- UiPlacement ---------------------------------------------------------------------------------

Vec2 UiPlacement::ToScreen(Vec2 local) const {
  const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
  return {p.x, p.y};
}

std::optional<Vec2> UiPlacement::ToLocal(Vec2 screen) const {
  // A scale of zero on either axis flattens the frame and leaves no inverse; Contains then answers
  // false.
  if (std::fabs(glm::determinant(toScreen)) < 1e-12f) return std::nullopt;
  const glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.0f);
  return Vec2{p.x, p.y};
}

std::array<Vec2, 4> UiPlacement::Corners() const {
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  return {ToScreen({x0, y0}), ToScreen({x0, y1}), ToScreen({x1, y1}), ToScreen({x1, y0})};
}

bool UiPlacement::Contains(Vec2 screen) const {
  auto local = ToLocal(screen);
  return local && rect.Contains(*local);
}

// -- Layout --------------------------------------------------------------------------------------

namespace {

glm::mat3 Affine(Vec2 translate, float radians, Vec2 scale) {
  const float c = std::cos(radians), s = std::sin(radians);
  // Columns: x axis, y axis, translation (glm is column-major).
  return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0),
                   glm::vec3(translate, 1));
}

float TurnAboutZ(const Quat& q) {
  // The angle of the rotated x axis in the xy plane.
  const Vec3 x = q * Vec3(1, 0, 0);
  // A quarter turn takes the x axis to (0, 1, 0), and atan2(1, 0) is pi / 2.
  return std::atan2(x.y, x.x);
}

}  // namespace

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // The Transform of such an object is passed over too: its position, turn and scale do not reach
  // the widgets below it.
  if (!rt) return parent;
  const Rect& p = parent.rect;
  const Vec2 pMin{p.x, p.y}, pSize{p.width, p.height};
  const Vec2 boxMin = pMin + rt->anchorMin * pSize;
  const Vec2 boxSize = (rt->anchorMax - rt->anchorMin) * pSize;
  // Parent x from -200, width 400, anchors 0 and 1, sizeDelta -20, centred pivot, no offset: the
  // box is 400, the size 380 and the pivot point 0, leaving 10 units free on each side.
  const Vec2 size = boxSize + rt->sizeDelta;
  const Vec2 pivotPoint = boxMin + boxSize * rt->pivot + rt->anchoredPosition;

  const Transform& t = child.transform();
  const Vec3 lp = t.localPosition();
  const Vec3 ls = t.localScale();
  UiPlacement out;
  out.scale = parent.scale;
  // Puts the origin at the pivot, because the matrix below turns and scales about the origin and
  // then moves it to the pivot point.
  out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  out.toScreen =
      parent.toScreen * Affine(pivotPoint + Vec2(lp.x, lp.y), TurnAboutZ(t.localRotation()), {ls.x, ls.y});
  return out;
}

std::optional<UiPlacement> PlaceOnScreen(const GameObject& go) {
  if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
    // A canvas with another Canvas above it is no root; it falls through and is placed as a child,
    // and so is a disabled one.
    if (!go.transform().parent() || !go.transform().parent()->gameObject().GetComponentInParent<Canvas>()) {
      return canvas->rootPlacement();
    }
  }
  const Transform* parent = go.transform().parent();
  if (!parent) return std::nullopt;
  auto above = PlaceOnScreen(parent->gameObject());
  if (!above) return std::nullopt;
  return PlaceChild(*above, go);
}

// -- RectTransform -------------------------------------------------------------------------------

Rect RectTransform::rect() const {
  // Without a canvas there is no parent size to resolve anchors against, so sizeDelta alone serves
  // as the size: 100x100 with a centred pivot gives {-50, -50, 100, 100}.
  auto p = placement();
  if (p) return p->rect;
  const Vec2 size = sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::optional<UiPlacement> RectTransform::placement() const { return PlaceOnScreen(gameObject()); }

}  // namespace fh
