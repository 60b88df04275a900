// Material: how a mesh is painted — a main texture, a colour, and named parameters.
//
// Parameters go by name as the scene data and scripts use them: texture offsets and scales
// ("_MainTex" is the main texture's: an offset of (0.5, 0) shifts the picture half its width,
// which scrolls it when moved every frame; coordinates beyond the picture repeat or clamp by the
// texture's wrap mode), colours ("_Color" is `color`) and four-number vectors. The vector
// "_HueShift" (hue degrees, saturation and brightness multipliers, unused; pixel_transform.h)
// recolours the main texture on the CPU; the result is cached in the material and made again
// only when the texture or the value changes. Asking for a parameter that was never set answers
// its default (zero offset, unit scale, zero vector, white) and HasX says whether it was set.
//
// Materials are shared: every renderer given the same material (a resource loaded once, or one
// material object) draws with it, and a change shows on all of them. Clone() gives an
// independent copy (MeshRenderer::material() does this for one object).
//
// A material resource is a ".material.json" file:
//   { "mainTexture": "Textures/water", "wrap": "Repeat", "color": [1, 1, 1, 1],
//     "offsets": {"_MainTex": [0, 0]}, "scales": {"_MainTex": [1, 1]},
//     "vectors": {"_HueShift": [0, 1, 1, 0]} }
// where the texture is a PNG or JPEG resource path. A file that does not parse, or names a
// texture that does not load, is logged with the file and reads as absent.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/resources.h"
#include "platform/render/pixel_transform.h"
#include "platform/render/texture.h"

namespace fh {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  inline static const std::string kMainTex = "_MainTex";
  inline static const std::string kColor = "_Color";
  inline static const std::string kHueShift = "_HueShift";

  std::string name;
  TexturePtr mainTexture;
  Color color = Color::White();

  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vec2 scale);
  Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void setMainTextureOffset(Vec2 o) { SetTextureOffset(kMainTex, o); }

  bool HasVector(std::string_view property) const;
  Vec4 GetVector(std::string_view property) const;
  void SetVector(std::string_view property, Vec4 value);

  /// "_Color" is `color`; other names are colours of their own.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);

  /// "_MainTex" is `mainTexture`; other names are textures of their own.
  TexturePtr GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, TexturePtr texture);

  /// An independent copy with the same texture and parameters.
  MaterialPtr Clone() const;

  /// The main texture as drawn: through "_HueShift" when that is set (cached), else itself.
  TexturePtr DrawTexture() const;

 private:
  std::map<std::string, Vec2, std::less<>> offsets_, scales_;
  std::map<std::string, Vec4, std::less<>> vectors_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
  mutable TransformedTexture hueShifted_;
};

template <>
struct ResourceLoader<Material> {
  static constexpr std::string_view kName = "Material";
  static std::vector<std::string> Extensions() { return {".material.json"}; }
  static std::shared_ptr<Material> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

/// A PNG or JPEG resource ("Textures/water"); nullptr when absent (a file that does not decode
/// is logged by Texture::Decode). Loaded once and shared.
template <>
struct ResourceLoader<Texture> {
  static constexpr std::string_view kName = "Texture";
  static std::vector<std::string> Extensions() { return {".png", ".jpg", ".jpeg"}; }
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

}  // namespace fh
