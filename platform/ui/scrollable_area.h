// ScrollableArea: a page taller than the screen that a finger drags up and down.
//
// The page's objects are children of `_content` (the child "Content" when not set). A vertical
// drag anywhere moves the content with the finger; it stays between the top of the page (offset
// 0) and its end (offset ContentLength − VisibleLength, or 0 when the page fits). Lengths are world
// units of the main camera. The content grows as a page adds what it downloaded; the visible length
// is set with SetVisibleLength (a page fitted to the screen's shape), which keeps the page within
// its new ends.
//
// With `Clip` the page's things are drawn only below its top edge (RenderComponent::worldClip,
// set every late phase, so things the page adds later are cut too), so that they never slide over
// what is fixed above the page: the top edge is `ClipTop` below the area's own position, or, with
// `ClipTopFromView`, `ClipTop` below the top of the main camera's view (under a fixed title that
// keeps to the top of the window). The clip spans the view's width and reaches its bottom.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class ScrollableArea : public Component {
  FH_COMPONENT(ScrollableArea, Component)
 public:
  Ref<GameObject> _content;
  /// Length of the whole page.
  float ContentLength = 0;
  /// Length shown at once.
  float VisibleLength = 7.68f;
  /// How far the page is scrolled down from its top.
  float Offset = 0;
  bool Clip = false;
  float ClipTop = 0;
  bool ClipTopFromView = false;

  /// Moves the page by `delta` world units (positive: towards its end), within its ends.
  void ScrollBy(float delta);
  /// Sets the length shown at once and keeps the page within its ends.
  void SetVisibleLength(float length);

  void Awake() override;
  void LateUpdate() override;

 private:
  void Apply();
  GestureSubscriptions touches_{*this};
  float baseY_ = 0;
};

}  // namespace fh
