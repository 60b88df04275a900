/*
 * Scales and shifts a page once at start so that its layout follows the screen's width-to-height
 * ratio.
 */
#include "device/adaptive_page.h"

#include "platform/core/application.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(AdaptivePage)
void AdaptivePage::Reflect(TypeBuilder<AdaptivePage>& t) {
  t.field("_bottomMask", &AdaptivePage::_bottomMask).field("_scroll", &AdaptivePage::_scroll);
}

void AdaptivePage::Start() {
  if (Application::screenHeight() <= 0) return;
  Fit(float(Application::screenWidth()) / float(Application::screenHeight()));
}

void AdaptivePage::Fit(float a) {
  if (a <= 0) return;
  // At the reference aspect s is 1; a screen of half that aspect shows the page at half size.
  const float s = a / kReferenceAspect;
  transform().setLocalScale({s, s, 1});
  transform().setLocalPosition({0, kReferenceAspect - 1.1f * a, 0});
  // The mask and scroll changes are relative to their current values, so a second call would shift
  // and lengthen them again.
  if (_bottomMask) {
    const Vec3 m = _bottomMask->transform().localPosition();
    _bottomMask->transform().setLocalPosition({m.x, m.y - kReferenceAspect / a, m.x});
  }
  if (_scroll) {
    _scroll->SetVisibleLength(_scroll->VisibleLength + kReferenceAspect / a);
    const Vec3 p = _scroll->transform().position();
    _scroll->transform().setPosition({-a, p.y, p.z});
  }
}

}  // namespace fh
