// Material: parameters by name, the hue-shifted main texture, material and texture resources.

#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace fh {

namespace {

// V is deduced from the fallback, so callers must pass a value of the map's own type: TexturePtr()
// works where a bare nullptr would not. The maps compare with std::less<>, which lets a
// string_view be looked up without building a string.
template <class Map, class V>
V Lookup(const Map& m, std::string_view key, V fallback) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}

}  // namespace

Vec2 Material::GetTextureOffset(std::string_view p) const { return Lookup(offsets_, p, Vec2{0, 0}); }
void Material::SetTextureOffset(std::string_view p, Vec2 o) { offsets_[std::string(p)] = o; }
Vec2 Material::GetTextureScale(std::string_view p) const { return Lookup(scales_, p, Vec2{1, 1}); }
void Material::SetTextureScale(std::string_view p, Vec2 s) { scales_[std::string(p)] = s; }

bool Material::HasVector(std::string_view p) const { return vectors_.find(p) != vectors_.end(); }
Vec4 Material::GetVector(std::string_view p) const { return Lookup(vectors_, p, Vec4{0, 0, 0, 0}); }
void Material::SetVector(std::string_view p, Vec4 v) { vectors_[std::string(p)] = v; }

// "_Color" is diverted to the public member here and in SetColor, so both ways of reaching it
// agree and the map does not hold a second value under that name.
Color Material::GetColor(std::string_view p) const {
  return p == kColor ? color : Lookup(colors_, p, Color::White());
}
void Material::SetColor(std::string_view p, Color c) {
  if (p == kColor)
    color = c;
  else
    colors_[std::string(p)] = c;
}

TexturePtr Material::GetTexture(std::string_view p) const {
  return p == kMainTex ? mainTexture : Lookup(textures_, p, TexturePtr());
}
// Has to divert the same name as GetTexture; otherwise a texture set as "_MainTex" would land in
// the map, where neither GetTexture nor DrawTexture looks for it.
void Material::SetTexture(std::string_view p, TexturePtr t) {
  if (p == kMainTex)
    mainTexture = std::move(t);
  else
    textures_[std::string(p)] = std::move(t);
}

// The parameter maps are copied by value, but textures are copied as pointers, so changing a
// texture itself, such as its wrap mode, still shows on both materials.
MaterialPtr Material::Clone() const {
  auto m = std::make_shared<Material>(*this);
  m->hueShifted_ = {};  // the copy keeps a cache of its own
  return m;
}

TexturePtr Material::DrawTexture() const {
  // The test is for presence, not value: an unset vector reads as all zeros, which means zero
  // saturation and brightness, whereas the neutral shift is (0, 1, 1, 0).
  if (!mainTexture || !HasVector(kHueShift)) return mainTexture;
  return hueShifted_.Get(mainTexture, {.hueShift = GetVector(kHueShift)});
}

// -- Resources ------------------------------------------------------------------------------------

std::shared_ptr<Texture> ResourceLoader<Texture>::Load(const std::filesystem::path& file, std::string_view) {
  auto bytes = ReadFileText(file);
  if (!bytes) return nullptr;
  return Texture::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
      file.string());
}

// Stops at once when the file can't be read, parsed or is not an object. After that, each faulty
// key is logged and reading goes on, so one load reports several mistakes, but a single one is
// enough to return nullptr.
std::shared_ptr<Material> ResourceLoader<Material>::Load(const std::filesystem::path& file,
                                                         std::string_view resourcePath) {
  using Json = nlohmann::json;
  const std::string where = file.string();
  auto text = ReadFileText(file);
  if (!text) return nullptr;
  std::string error;
  std::optional<Json> parsed = JsonText::Parse(*text, error);
  if (!parsed) {
    Log::Errorf("Material: [{}] {}", where, error);
    return nullptr;
  }
  Json j = std::move(*parsed);
  if (!j.is_object()) {
    Log::Errorf("Material: [{}] is not a JSON object", where);
    return nullptr;
  }
  // Needs exactly n entries, so [1, 1, 1] is refused for a colour. It writes as it goes and may
  // leave `out` half filled on failure; callers use the array only after true.
  auto numbers = [&](const Json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      const std::optional<float> f = JsonText::FiniteFloat(v[i]);
      if (!f) return false;
      out[i] = *f;
    }
    return true;
  };
  auto m = std::make_shared<Material>();
  m->name = std::filesystem::path(resourcePath).filename().string();
  bool ok = true;
  // Clears `ok`, which decides the result at the end, so a new check only has to call this to
  // reject the material.
  auto bad = [&](std::string_view what) {
    Log::Errorf("Material: [{}] {}", where, what);
    ok = false;
  };
  if (j.contains("mainTexture")) {
    if (!j["mainTexture"].is_string())
      bad("\"mainTexture\" must be a resource path");
    else if (!(m->mainTexture = Resources::Load<Texture>(j["mainTexture"].get<std::string>())))
      bad("texture \"" + j["mainTexture"].get<std::string>() + "\" not found");
  }
  // Comes after "mainTexture" because it acts on the texture loaded there; with none, the value is
  // checked but changes nothing. A value that is not a string equals neither name and is reported
  // too.
  if (j.contains("wrap")) {
    const Json& w = j["wrap"];
    if (w != "Repeat" && w != "Clamp") bad("\"wrap\" must be \"Repeat\" or \"Clamp\"");
    // NOTE: a shared texture resource takes the wrap of the last material that names it.
    else if (m->mainTexture)
      m->mainTexture->SetWrap(w == "Repeat" ? WrapMode::Repeat : WrapMode::Clamp);
  }
  if (j.contains("color")) {
    float c[4];
    if (!numbers(j["color"], 4, c))
      bad("\"color\" must be four numbers");
    else
      m->color = {c[0], c[1], c[2], c[3]};
  }
  // The three groups share one shape, an object of parameter names, and differ in the count of
  // numbers: four for vectors, two for the others. "offsets": {"_MainTex": [0.5, 0]} passes, while
  // the same pair under "vectors" is an error.
  for (const char* key : {"offsets", "scales", "vectors"}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_object()) {
      bad(std::string("\"") + key + "\" must be an object of names");
      continue;
    }
    const bool vec4 = std::string_view(key) == "vectors";
    for (auto& [name, v] : j[key].items()) {
      float f[4];
      if (!numbers(v, vec4 ? 4 : 2, f)) {
        bad(std::string("\"") + key + "\"." + name +
            (vec4 ? " must be four numbers" : " must be two numbers"));
        // Goes on to the next name so that its mistakes are logged as well.
        continue;
      }
      if (vec4)
        m->SetVector(name, {f[0], f[1], f[2], f[3]});
      else if (std::string_view(key) == "offsets")
        m->SetTextureOffset(name, {f[0], f[1]});
      else
        m->SetTextureScale(name, {f[0], f[1]});
    }
  }
  return ok ? m : nullptr;
}

}  // namespace fh
