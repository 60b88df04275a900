// Pictures: PNG or JPEG bytes decoded into a texture. A decoded texture must hold exactly its
// sides' worth of pixels within the size limit; a small one must survive a PNG round trip; a
// picture decoded on first use ends the same.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  auto texture = fh::Texture::Decode(std::span<const uint8_t>(data, size), "fuzz input");
  // Decoded on first use: whatever the bytes, the size the header gave holds once the pixels are
  // read, and a header that decodes at once is accepted later too.
  auto later = fh::Texture::DecodeWhenUsed(std::vector<uint8_t>(data, data + size), "fuzz input, later");
  FH_FUZZ_CHECK(!texture || later);
  if (later) {
    const int lw = later->Width(), lh = later->Height();
    FH_FUZZ_CHECK(later->Pixels().size() == size_t(lw) * size_t(lh));
    if (texture)
      FH_FUZZ_CHECK(
          lw == texture->Width() && lh == texture->Height() &&
          std::memcmp(later->Pixels().data(), texture->Pixels().data(), texture->Pixels().size_bytes()) == 0);
  }
  if (!texture) return 0;
  const int w = texture->Width();
  const int h = texture->Height();
  FH_FUZZ_CHECK(w >= 1 && h >= 1 && w <= fh::kMaxTextureSide && h <= fh::kMaxTextureSide);
  FH_FUZZ_CHECK(texture->Pixels().size() == size_t(w) * size_t(h));
  FH_FUZZ_CHECK(texture->GetPixel(w, 0).a == 0 && texture->GetPixel(-1, h - 1).a == 0);

  if (size_t(w) * size_t(h) <= 64 * 64) {
    const auto png = texture->EncodePng();
    FH_FUZZ_CHECK(!png.empty());
    auto again = fh::Texture::Decode(png, "round trip");
    FH_FUZZ_CHECK(again && again->Width() == w && again->Height() == h);
    FH_FUZZ_CHECK(
        std::memcmp(again->Pixels().data(), texture->Pixels().data(), texture->Pixels().size_bytes()) == 0);
  }
  return 0;
}
