// Tint and hue shift on CPU pixels, and the one-slot cache that keeps the result.

#include "platform/render/pixel_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fh {
namespace {

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

bool PixelTransform::IsIdentity() const {
  // Whole turns in either direction leave 0, so 720 and -360 count as no shift.
  float turn = std::fmod(hueShift.x, 360.0f);
  return tint == Color::White() && turn == 0.0f && hueShift.y == 1.0f && hueShift.z == 1.0f;
}

Color32 ShiftHue(Color32 c, Vec4 hueShift) {
  float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  float maxc = std::max({r, g, b});
  float minc = std::min({r, g, b});
  float delta = maxc - minc;

  float h = 0;  // degrees
  // Greys have no hue; they keep 0 and, with saturation 0 as well, come out grey whatever the
  // turn.
  if (delta > 0) {
    if (maxc == r)
      h = 60.0f * std::fmod((g - b) / delta, 6.0f);
    else if (maxc == g)
      h = 60.0f * ((b - r) / delta + 2.0f);
    else
      h = 60.0f * ((r - g) / delta + 4.0f);
  }
  float s = maxc > 0 ? delta / maxc : 0.0f;
  float v = maxc;

  h = std::fmod(h + hueShift.x, 360.0f);
  // fmod keeps the sign, so a hue of -60 becomes 300 here.
  if (h < 0) h += 360.0f;
  s = std::clamp(s * hueShift.y, 0.0f, 1.0f);
  v = std::clamp(v * hueShift.z, 0.0f, 1.0f);

  // Rebuilds the colour from its 60-degree sector: chroma goes to the strongest channel, x to the
  // middle one, and m lifts all three so that the strongest equals v. Pure red turned by 120 gives
  // sector 2, x = 0 and so pure green.
  float chroma = v * s;
  float sector = h / 60.0f;
  float x = chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
  float m = v - chroma;
  float rr = 0, gg = 0, bb = 0;
  // A tiny negative hue plus 360 can round to exactly 360, which is sector 6; the remainder brings
  // it back to 0.
  switch (int(sector) % 6) {
    case 0:
      rr = chroma, gg = x;
      break;
    case 1:
      rr = x, gg = chroma;
      break;
    case 2:
      gg = chroma, bb = x;
      break;
    case 3:
      gg = x, bb = chroma;
      break;
    case 4:
      rr = x, bb = chroma;
      break;
    default:
      rr = chroma, bb = x;
      break;
  }
  return {ToByte(rr + m), ToByte(gg + m), ToByte(bb + m), c.a};
}

Color32 Tint(Color32 c, const Color& tint) {
  return {ToByte(c.r / 255.0f * tint.r), ToByte(c.g / 255.0f * tint.g), ToByte(c.b / 255.0f * tint.b),
          ToByte(c.a / 255.0f * tint.a)};
}

TexturePtr ApplyTransform(const Texture& source, const PixelTransform& t) {
  std::span<const Color32> in = source.Pixels();
  std::vector<Color32> out(in.size());
  // The probe carries the hue shift with a white tint, so this tests the shift alone and a
  // tint-only transform skips the costly conversion.
  bool shift = !PixelTransform{.hueShift = t.hueShift}.IsIdentity();
  bool tint = t.tint != Color::White();
  for (size_t i = 0; i < in.size(); ++i) {
    Color32 c = in[i];
    if (shift) c = ShiftHue(c, t.hueShift);
    if (tint) c = Tint(c, t.tint);
    out[i] = c;
  }
  TexturePtr result = Texture::FromPixels(source.Width(), source.Height(), std::move(out));
  if (result) {
    result->SetWrap(source.Wrap());
    result->SetFilter(source.Filter());
  }
  return result;
}

TexturePtr TransformedTexture::Get(const TexturePtr& source, const PixelTransform& t) {
  if (!source) {
    result_.reset();
    sourceId_ = 0;
    return nullptr;
  }
  // Returned before the slot is touched, so an earlier result stays there and can be reused if its
  // parameters come back.
  if (t.IsIdentity()) return source;
  // The revision catches pixels edited in place, where the id stays the same. A failed result is
  // null and is tried again on the next call.
  if (result_ && sourceId_ == source->Id() && sourceRevision_ == source->Revision() && transform_ == t)
    return result_;
  result_ = ApplyTransform(*source, t);
  sourceId_ = source->Id();
  sourceRevision_ = source->Revision();
  transform_ = t;
  return result_;
}

}  // namespace fh
