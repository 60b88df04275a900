/*
 * Describes the gradient types to the reflection system and evaluates a gradient by finding the
 * pair of keys around t. Evaluation leaves the stored keys as they are.
 */
#include "platform/anim/gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(GradientColorKey)
void GradientColorKey::Reflect(TypeBuilder<GradientColorKey>& t) {
  t.field("time", &GradientColorKey::time).field("color", &GradientColorKey::color);
}

FH_DEFINE_TYPE(Gradient)
void Gradient::Reflect(TypeBuilder<Gradient>& t) { t.field("colorKeys", &Gradient::colorKeys); }

Color Gradient::Evaluate(float t) const {
  if (colorKeys.empty()) return Color::White();
  // std::clamp would let a NaN through, so it is replaced first. Infinity also becomes 0, not 1.
  if (!std::isfinite(t)) t = 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const std::vector<GradientColorKey>* keys = &colorKeys;
  std::vector<GradientColorKey> sorted;
  if (!std::is_sorted(colorKeys.begin(), colorKeys.end(),
                      [](const auto& a, const auto& b) { return a.time < b.time; })) {
    sorted = colorKeys;
    // The stable sort keeps keys of equal time in their listed order, which decides the colour on
    // either side of a hard step.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    keys = &sorted;
  }
  if (t <= keys->front().time) return keys->front().color;
  for (size_t i = 1; i < keys->size(); ++i) {
    const GradientColorKey& a = (*keys)[i - 1];
    const GradientColorKey& b = (*keys)[i];
    // t is already past a.time here. With red and then blue both at 0.5, t = 0.5 gives red and
    // anything later starts from blue.
    if (t <= b.time) {
      const float span = b.time - a.time;
      const float f = span > 0 ? (t - a.time) / span : 1;
      return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
              a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
  }
  return keys->back().color;
}

}  // namespace fh
