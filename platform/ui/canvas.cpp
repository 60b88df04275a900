/*
 * Turns the current renderer's screen size into a scale and a root frame for widgets. size()
 * divides by scaleFactor(), and rootPlacement() combines both; nothing is cached, so a changed
 * screen size shows at the next call. Enabling and disabling the component adds it to and removes
 * it from the current UiSystem.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>  // Required for: std::log2, std::exp2

#include "platform/core/reflect.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace fh {

FH_DEFINE_TYPE(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("expand", &Canvas::expand);
}

namespace {
Vec2 ScreenPixels() {
  const IntSize s = Renderer::Current().screenSize();
  return {float(s.width), float(s.height)};
}
}  // namespace

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const Vec2 screen = ScreenPixels();
  // A screen without area would give logarithms of zero or less.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  // Blending the logarithms keeps a 2x wider and 2x lower screen at scale 1 for a match of 0.5.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // For a 1024x768 reference on a 2048x768 screen, logW is 1 and logH 0: expand gives 1, a match
  // of 0 gives 2, and 0.5 about 1.41.
  if (expand) return std::exp2(std::min(logW, logH));
  const float m = Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const { return ScreenPixels() / scaleFactor(); }

UiPlacement Canvas::rootPlacement() const {
  UiPlacement p;
  p.scale = scaleFactor();
  const Vec2 s = size();
  p.rect = {0, 0, s.x, s.y};
  p.toScreen = glm::mat3(glm::vec3(p.scale, 0, 0), glm::vec3(0, p.scale, 0), glm::vec3(0, 0, 1));
  return p;
}

void Canvas::OnEnable() { UiSystem::Current().AddCanvas(this); }
void Canvas::OnDisable() { UiSystem::Current().RemoveCanvas(this); }

}  // namespace fh
