// ScrollableArea: a page taller than the screen that a finger drags up and down.
//
// The page's objects are children of `_content` (the child "Content" when not set). A vertical
// drag anywhere moves the content with the finger; it stays between the top of the page (offset
// 0) and its end (offset ContentLength − VisibleLength, or 0 when the page fits). Lengths are world
// units of the main camera.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class ScrollableArea : public fh::Component {
  FH_COMPONENT(ScrollableArea, fh::Component)
 public:
  fh::Ref<fh::GameObject> _content;
  /// Length of the whole page.
  float ContentLength = 0;
  /// Length shown at once.
  float VisibleLength = 7.68f;
  /// How far the page is scrolled down from its top.
  float Offset = 0;

  /// Moves the page by `delta` world units (positive: towards its end), within its ends.
  void ScrollBy(float delta);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();
  fh::GestureSubscriptions touches_{*this};
  float baseY_ = 0;
};

}  // namespace Vantor
