/*
 * Blends the hue shift of a shared hair material toward a chosen palette entry. ChangeHairColor
 * sets the target and raises started; Update then moves currentColor and writes it to the material
 * until the rounded values meet and the flag drops.
 */
#include "character/hair_color_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace fh {

FH_DEFINE_TYPE(HairColorController)
void HairColorController::Reflect(TypeBuilder<HairColorController>& t) {
  t.field("hairMaterial", &HairColorController::hairMaterial)
      .field("newColors", &HairColorController::newColors)
      .op("ChangeHairColor", &HairColorController::ChangeHairColor);
}

namespace {

// Rounds halves to the even neighbour (the default floating-point rounding mode).
float RoundEven(float v) { return std::nearbyint(v); }

}  // namespace

void HairColorController::Start() {
  if (hairMaterial) hairMaterial->SetVector(Material::kHueShift, kNeutral);
}

void HairColorController::ChangeHairColor(int nColor) {
  if (nColor < 0 || nColor >= int(newColors.size())) return;
  newColor = newColors[nColor];
  if (hairMaterial) currentColor = hairMaterial->GetVector(Material::kHueShift);
  started = true;
}

void HairColorController::Update() {
  if (!started) return;
  // The clamp keeps a frame longer than a second from overshooting. At 0.02 s a hue going from 360
  // to 300 first moves to 358.8.
  const float t = std::clamp(Time::deltaTime, 0.0f, 1.0f);
  currentColor = currentColor + (newColor - currentColor) * t;
  if (hairMaterial) hairMaterial->SetVector(Material::kHueShift, currentColor);
  // A hue of 300.4 counts as having reached 300. Second components of 1 and 1.1 both round to 1,
  // so such a difference does not prolong the blend.
  if (RoundEven(currentColor.x) == RoundEven(newColor.x) &&
      RoundEven(currentColor.y) == RoundEven(newColor.y))
    started = false;
}

}  // namespace fh
