/*
 * Moves a content object up and down by writing its local y, and cuts its renderers to part of the
 * main camera's view. Drags and SetVisibleLength both go through ScrollBy, which limits Offset
 * before Apply turns it into a position. Awake has to run first, because it finds the content and
 * records the y that Offset is added to.
 */
#include "platform/ui/scrollable_area.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(ScrollableArea)
void ScrollableArea::Reflect(TypeBuilder<ScrollableArea>& t) {
  t.field("_content", &ScrollableArea::_content)
      .field("ContentLength", &ScrollableArea::ContentLength)
      .field("VisibleLength", &ScrollableArea::VisibleLength)
      .field("Clip", &ScrollableArea::Clip)
      .field("ClipTop", &ScrollableArea::ClipTop)
      .field("ClipTopFromView", &ScrollableArea::ClipTopFromView)
      .op("ScrollBy", &ScrollableArea::ScrollBy)
      .op("SetVisibleLength", &ScrollableArea::SetVisibleLength);
}

void ScrollableArea::Awake() {
  if (!_content) {
    if (Transform* child = transform().Find("Content")) _content = &child->gameObject();
  }
  // The content's starting y stands for offset 0. Apply sets baseY_ + Offset instead of adding to
  // the current y, so repeated drags do not accumulate error.
  if (_content) baseY_ = _content->transform().localPosition().y;
  touches_.On(GestureEvent::Drag, [this](const Gesture& g) {
    const Camera* camera = Camera::main();
    if (!camera || camera->pixelHeight() <= 0) return;
    // Screen pixels to world units; the screen's y grows upwards, as the world's.
    ScrollBy(g.delta.y * 2 * camera->orthographicSize / float(camera->pixelHeight()));
  });
}

void ScrollableArea::LateUpdate() {
  const Camera* camera = Camera::main();
  if (!Clip || !_content || !camera || camera->pixelHeight() <= 0) return;
  const Vec3 eye = camera->transform().position();
  const float halfH = camera->orthographicSize;
  const float halfW = halfH * float(camera->pixelWidth()) / float(camera->pixelHeight());
  const float top = ClipTopFromView ? eye.y + halfH - ClipTop : transform().position().y - ClipTop;
  // A top edge under the view's bottom gives height 0, not a negative height.
  const Rect area{eye.x - halfW, eye.y - halfH, 2 * halfW, std::max(0.0f, top - (eye.y - halfH))};
  for (RenderComponent* r : _content->GetComponentsInChildren<RenderComponent>()) r->worldClip = area;
}

void ScrollableArea::ScrollBy(float delta) {
  // With ContentLength 10 and VisibleLength 7.68, Offset stays within 0 to 2.32. The inner max
  // keeps the upper bound from dropping below the lower one, which std::clamp forbids.
  Offset = std::clamp(Offset + delta, 0.0f, std::max(0.0f, ContentLength - VisibleLength));
  Apply();
}

void ScrollableArea::SetVisibleLength(float length) {
  VisibleLength = length;
  // A zero move applies the new limit to the current Offset.
  ScrollBy(0);
}

void ScrollableArea::Apply() {
  if (!_content) return;
  Vec3 p = _content->transform().localPosition();
  p.y = baseY_ + Offset;
  _content->transform().setLocalPosition(p);
}

}  // namespace fh
