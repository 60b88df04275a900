/*
 * Recomputes the world y from the window's current shape in each Update; it is built from
 * baseoffset and not from the present y, so repeated frames do not add up.
 */
#include "device/screen_ratio_position_fixer.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(ScreenRatioPositionFixer)
void ScreenRatioPositionFixer::Reflect(TypeBuilder<ScreenRatioPositionFixer>& t) {
  t.field("Coeff", &ScreenRatioPositionFixer::Coeff)
      .field("baseoffset", &ScreenRatioPositionFixer::baseoffset)
      .field("lower", &ScreenRatioPositionFixer::lower);
}

float ScreenRatioPositionFixer::Factor(float r, float L) {
  // Rises from 0 towards 0.5: with L = 1.3, r = 1.4 gives 0.5 x 0.1 / 0.2 = 0.25.
  if (L < r && r < 1.5f) return 0.5f * (r - L) / (1.5f - L);
  // Tested before r > L, which such tall screens would also meet.
  if (r > 1.77f) return -0.5f * (1.5f - L) / (r - L);
  if (r > L) return 0.5f;
  return 0;
}

void ScreenRatioPositionFixer::Update() {
  const float r = float(Application::screenHeight()) / float(std::max(1, Application::screenWidth()));
  const Vec3 p = transform().position();
  transform().setPosition({p.x, baseoffset + Factor(r, lower) * Coeff, p.z});
}

}  // namespace fh
