// Pixel transforms: tint and hue shift computed on the CPU, cached per use.
//
// A `PixelTransform` is a tint (each channel, alpha included, multiplied by a colour) and a hue
// shift given as four numbers, the way materials carry them ("_HueShift"):
//   x = hue rotation in degrees (any value; 0 and 360 are the same),
//   y = saturation multiplier, z = brightness multiplier (results clamped to [0, 1]),
//   w = unused.
// The colour model is hue-saturation-value: a pixel's hue turns by x, its saturation and value
// are scaled by y and z, alpha is kept; then the tint multiplies. (0, 1, 1, 0) and
// (360, 1, 1, 0) with a white tint leave every pixel unchanged.
//
// `TransformedTexture` is one cache slot (one per material or renderer): it hands back the same
// texture while the source texture (identity and revision) and the parameters stay the same, and
// recomputes only when one of them changes. An identity transform hands back the source itself.
#pragma once

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace fh {

/// The neutral hue shift: no turn, saturation and brightness kept.
inline constexpr Vec4 kNeutralHueShift = {0.0f, 1.0f, 1.0f, 0.0f};

struct PixelTransform {
  Color tint = Color::White();
  Vec4 hueShift = kNeutralHueShift;

  /// True when the transform leaves every pixel as it is.
  bool IsIdentity() const;
  friend bool operator==(const PixelTransform&, const PixelTransform&) = default;
};

/// One pixel through the hue shift (hue degrees, saturation and brightness multipliers).
Color32 ShiftHue(Color32 c, Vec4 hueShift);
/// One pixel multiplied by a tint, rounded to the nearest 8-bit value.
Color32 Tint(Color32 c, const Color& tint);

/// A new texture with `t` applied to every pixel of `source` (wrap and filter copied).
TexturePtr ApplyTransform(const Texture& source, const PixelTransform& t);

class TransformedTexture {
 public:
  /// `source` with `t` applied; nullptr for a null source.
  TexturePtr Get(const TexturePtr& source, const PixelTransform& t);

 private:
  uint64_t sourceId_ = 0;
  uint64_t sourceRevision_ = 0;
  PixelTransform transform_;
  TexturePtr result_;
};

}  // namespace fh
