// Sprite-set manifests: the input is written as "sprites.json" in a folder with two small
// pictures ("atlas.png" 16x8, "b.png" 4x4) and the folder is loaded as a sprite set. Every sprite
// must lie inside its picture, and lookups by name and by id must agree with the list.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/render/sprite_set.h"
#include "platform/render/texture.h"

namespace {

std::vector<uint8_t> Png(int w, int h) {
  auto t = fh::Texture::Create({.width = w, .height = h, .fill = {10, 200, 30, 255}});
  return t->EncodePng();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  static const std::vector<uint8_t> atlas = Png(16, 8);
  static const std::vector<uint8_t> small = Png(4, 4);

  const auto folder = fh::fuzz::FreshScratch() / "1x";
  fh::fuzz::WriteFile(folder / "atlas.png", atlas);
  fh::fuzz::WriteFile(folder / "b.png", small);
  fh::fuzz::WriteFile(folder / "sprites.json", std::span<const uint8_t>(data, size));

  auto set = fh::SpriteSet::Load(folder);
  FH_FUZZ_CHECK(set != nullptr);
  for (const fh::SpritePtr& s : set->Sprites()) {
    FH_FUZZ_CHECK(s && s->texture);
    const fh::Rect& r = s->rect;
    FH_FUZZ_CHECK(std::isfinite(r.x) && std::isfinite(r.y) && r.width >= 0 && r.height >= 0);
    FH_FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.x + r.width <= float(s->texture->Width()) &&
                  r.y + r.height <= float(s->texture->Height()));
    FH_FUZZ_CHECK(std::isfinite(s->pixelsPerUnit) && s->pixelsPerUnit > 0);
    FH_FUZZ_CHECK(std::isfinite(s->pivot.x) && std::isfinite(s->pivot.y));
    FH_FUZZ_CHECK(set->Find(s->id) == s);
    FH_FUZZ_CHECK(set->Find(s->name) == s);
    FH_FUZZ_CHECK(set->IdOf(s->name) == s->id);
  }
  return 0;
}
