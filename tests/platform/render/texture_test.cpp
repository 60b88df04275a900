/*
 * Exercises textures through encoding, eager and deferred decoding, release and editing. Tests
 * encode a generated picture to PNG or JPEG bytes, sometimes falsify its size or damage its data,
 * then decode it and compare pixels or log lines. In a deferred texture the header is read at once
 * and the pixels on first access, so checks of the undecoded state must run before any pixel is
 * read. The revision tells edits apart from mere decoding: an edit raises it, while releasing and
 * decoding again leaves it alone.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/render/log_capture.h"

namespace fh {
namespace {

// A small picture with distinct colours and alpha in every pixel.
TexturePtr Sample(int w, int h) {
  // Rows go top to bottom, so pixel (4, 3) is (160, 180, 160, 105). Values wrap modulo 256 once x
  // passes 6 or y passes 4, as in the 8x8 JPEG source.
  std::vector<Color32> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back({uint8_t(x * 40), uint8_t(y * 60), uint8_t(200 - x * 10), uint8_t(255 - y * 50)});
  return Texture::FromPixels(w, h, px);
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // Bitwise form of the CRC-32 that PNG uses. 0 - (c & 1) is all ones when the low bit is set
    // and 0 otherwise, so the polynomial is applied only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// Rewrites a PNG's IHDR size, with a correct checksum so only the size is a lie.
std::vector<uint8_t> WithPngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  PutBe32(&png[16], w);
  PutBe32(&png[20], h);
  // Must follow the size writes. The checksum covers the 4-byte chunk type at 12 and the 13 data
  // bytes after it, 17 in all, and is stored right behind them at 29.
  PutBe32(&png[29], Crc32(&png[12], 17));
  return png;
}

// Rewrites the size in a JPEG's first frame header.
std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> jpg, uint16_t w, uint16_t h) {
  // Starts after the two-byte start marker and hops from segment to segment. The length counts its
  // own two bytes but not the marker, so a segment at 2 with length 16 is followed by one at 20.
  // The bound keeps the writes up to i + 8 inside.
  for (size_t i = 2; i + 9 < jpg.size();) {
    uint8_t m = jpg[i + 1];
    size_t len = size_t(jpg[i + 2] << 8 | jpg[i + 3]);
    if (m >= 0xC0 && m <= 0xC2) {
      // Marker, length and a precision byte come first, then height before width, high byte first:
      // 8200 is 0x2008, stored as 0x20, 0x08.
      jpg[i + 5] = uint8_t(h >> 8), jpg[i + 6] = uint8_t(h);
      jpg[i + 7] = uint8_t(w >> 8), jpg[i + 8] = uint8_t(w);
      return jpg;
    }
    i += 2 + len;
  }
  // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
  // and the bytes go back unchanged.
  ADD_FAILURE() << "no frame header";
  return jpg;
}

TEST(Texture, PngRoundTripKeepsEveryPixelAndAlpha) {
  TexturePtr t = Sample(5, 4);
  std::vector<uint8_t> png = t->EncodePng();
  ASSERT_FALSE(png.empty());
  TexturePtr back = Texture::Decode(png, "round-trip.png");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 5);
  ASSERT_EQ(back->Height(), 4);
  // Exact equality, alpha included: the bottom row has alpha 105, so colours must survive in
  // translucent pixels too.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->GetPixel(x, y), t->GetPixel(x, y)) << x << "," << y;
}

TEST(Texture, JpegRoundTripKeepsSizeAndColourWithinLoss) {
  // Two flat halves, so the lossy codec has little to blur except along the seam.
  TexturePtr t = Texture::Create({.width = 32, .height = 16, .fill = {200, 40, 30, 255}});
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) t->SetPixel(x, y, {20, 90, 220, 255});
  std::vector<uint8_t> jpg = t->EncodeJpeg(90);
  ASSERT_GT(jpg.size(), 100u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  TexturePtr back = Texture::Decode(jpg, "photo.jpg");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 32);
  EXPECT_EQ(back->Height(), 16);
  auto near = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8 && a.a == 255;
  };
  // Both probes lie at least 11 columns from the seam at x = 16, where the loss would be greatest.
  EXPECT_TRUE(near(back->GetPixel(4, 8), {200, 40, 30, 255}));
  EXPECT_TRUE(near(back->GetPixel(27, 8), {20, 90, 220, 255}));
  // Lower quality gives fewer bytes.
  EXPECT_LT(t->EncodeJpeg(10).size(), jpg.size());
}

TEST(Texture, RefusesBadPicturesWithALogLineNamingTheSource) {
  std::vector<uint8_t> png = Sample(4, 4)->EncodePng();
  std::vector<uint8_t> jpg = Sample(8, 8)->EncodeJpeg();
  std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<uint8_t> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  struct Case {
    const char* source;
    std::vector<uint8_t> bytes;
    // For cut.png this repeats the source name, so no particular wording is required for truncated
    // data.
    const char* reason;
  } cases[] = {
      {"wide.png", WithPngSize(png, 9000, 4), "larger than 8192"},
      {"tall.jpg", WithJpegSize(jpg, 8, 8200), "larger than 8192"},
      // Within the side limit but far more pixels than the data could hold.
      {"lying.png", WithPngSize(png, 8000, 8000), "claims 8000x8000"},
      {"lying.jpg", WithJpegSize(jpg, 8000, 8000), "claims 8000x8000"},
      {"zero.png", WithPngSize(png, 0, 4), "invalid size"},
      {"cut.png", truncated, "cut.png"},
      {"anim.gif", garbage, "not a PNG or JPEG"},
      {"empty", {}, "no bytes"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the count of one line belongs to this picture alone.
    test::LogCapture log;
    EXPECT_FALSE(Texture::Decode(c.bytes, c.source)) << c.source;
    ASSERT_EQ(log.Lines().size(), 1u) << c.source << "\n" << log.All();
    EXPECT_NE(log.Lines()[0].find(c.source), std::string::npos) << log.All();
    EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.All();
  }
}

// Decoded on first use: the size at once, the pixels (the same as an eager decode) only when
// something reads them; a refused header refuses at once, damage behind a good header is logged
// when first used and reads as transparent pixels of the header's size.
TEST(Texture, DecodeWhenUsedDecodesOnlyWhenThePixelsAreNeeded) {
  const TexturePtr sample = Sample(5, 3);
  const std::vector<uint8_t> png = sample->EncodePng();
  TexturePtr lazy = Texture::DecodeWhenUsed(png, "lazy.png");
  ASSERT_TRUE(lazy);
  EXPECT_EQ(lazy->Width(), 5);
  EXPECT_EQ(lazy->Height(), 3);
  // Width and Height above came from the header alone; the Pixels call below is what decodes.
  EXPECT_FALSE(lazy->Decoded());
  EXPECT_TRUE(std::ranges::equal(lazy->Pixels(), sample->Pixels()));
  EXPECT_TRUE(lazy->Decoded());

  TexturePtr replaced = Texture::DecodeWhenUsed(png, "replaced.png");
  // Replaces all 5 * 3 = 15 pixels before any decode. A later read must return these and not bring
  // the file's pixels back.
  replaced->SetPixels(std::vector<Color32>(15, {1, 2, 3, 4}));
  EXPECT_EQ(replaced->GetPixel(4, 2), (Color32{1, 2, 3, 4}));
  TexturePtr edited = Texture::DecodeWhenUsed(png, "edited.png");
  // Changing one pixel needs the other 14, so the file has to be decoded before the edit is
  // applied.
  edited->SetPixel(0, 0, {9, 9, 9, 9});
  EXPECT_EQ(edited->GetPixel(0, 0), (Color32{9, 9, 9, 9}));
  EXPECT_EQ(edited->GetPixel(1, 0), sample->GetPixel(1, 0)) << "an edit keeps the decoded picture";

  test::LogCapture log;
  EXPECT_FALSE(Texture::DecodeWhenUsed(WithPngSize(png, 9000, 4), "wide.png"));
  ASSERT_EQ(log.Lines().size(), 1u) << log.All();
  std::vector<uint8_t> damaged = png;
  const auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, damaged.end());
  // Skips the four letters of the chunk type and alters the first six bytes of image data. The
  // header stays intact, so the size can still be read.
  for (auto it = idat + 4; it != idat + 10; ++it) *it ^= 0x5A;
  TexturePtr bad = Texture::DecodeWhenUsed(damaged, "damaged.png");
  ASSERT_TRUE(bad);
  EXPECT_EQ(log.Lines().size(), 1u) << "nothing is decoded yet";
  // The first read triggers the failing decode and its log line. The Pixels call after it adds
  // none, so a failed decode is not tried again.
  EXPECT_EQ(bad->GetPixel(2, 1), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(bad->Pixels().size(), 15u);
  ASSERT_EQ(log.Lines().size(), 2u) << log.All();
  EXPECT_NE(log.Lines()[1].find("damaged.png"), std::string::npos) << log.All();
}

// Released pixels come back as the file has them, under the same revision; an edited picture, an
// eager decode and a damaged one keep what they hold.
TEST(Texture, ReleasedPixelsDecodeAgainUnlessThePictureWasEdited) {
  const TexturePtr sample = Sample(5, 3);
  const std::vector<uint8_t> png = sample->EncodePng();
  TexturePtr lazy = Texture::DecodeWhenUsed(png, "lazy.png");
  EXPECT_FALSE(lazy->ReleasePixels()) << "nothing decoded yet";
  lazy->DecodeNow();
  const uint64_t revision = lazy->Revision();
  for (int round = 0; round < 2; ++round) {
    // The Pixels call at the end of a round decodes again, which gives the second round something
    // to release.
    ASSERT_TRUE(lazy->ReleasePixels());
    EXPECT_FALSE(lazy->Decoded());
    EXPECT_EQ(lazy->Revision(), revision);
    EXPECT_TRUE(std::ranges::equal(lazy->Pixels(), sample->Pixels()));
  }

  TexturePtr edited = Texture::DecodeWhenUsed(png, "edited.png");
  edited->SetPixel(0, 0, {9, 9, 9, 9});
  // The file's bytes do not contain the edit, so releasing here would lose it.
  EXPECT_FALSE(edited->ReleasePixels());
  EXPECT_EQ(edited->GetPixel(0, 0), (Color32{9, 9, 9, 9}));
  TexturePtr eager = Texture::Decode(png, "eager.png");
  EXPECT_FALSE(eager->ReleasePixels());

  std::vector<uint8_t> damaged = png;
  const auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, damaged.end());
  for (auto it = idat + 4; it != idat + 10; ++it) *it ^= 0x5A;
  test::LogCapture log;
  TexturePtr bad = Texture::DecodeWhenUsed(damaged, "damaged.png");
  bad->DecodeNow();
  EXPECT_FALSE(bad->ReleasePixels()) << "a damaged picture is not decoded, and logged, again";
  EXPECT_EQ(log.Lines().size(), 1u) << log.All();
}

TEST(Texture, PixelEditsMoveTheRevisionAndStayInside) {
  TexturePtr t = Texture::Create({.width = 2, .height = 2, .fill = {1, 2, 3, 4}});
  uint64_t r0 = t->Revision();
  t->SetPixel(1, 0, {9, 9, 9, 9});
  EXPECT_EQ(t->GetPixel(1, 0), (Color32{9, 9, 9, 9}));
  EXPECT_GT(t->Revision(), r0);
  uint64_t r1 = t->Revision();
  // In a 2x2 picture an unchecked index of 0 * 2 + 2 would land on pixel (0, 1), so x needs its
  // own bounds check.
  t->SetPixel(2, 0, {7, 7, 7, 7});  // outside: ignored
  EXPECT_EQ(t->Revision(), r1);
  EXPECT_EQ(t->GetPixel(-1, 0), (Color32{0, 0, 0, 0}));

  test::LogCapture log;
  t->SetPixels(std::vector<Color32>(3));  // wrong count: ignored
  EXPECT_EQ(t->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
  EXPECT_FALSE(Texture::Create({.width = 0, .height = 4}));
  EXPECT_FALSE(Texture::Create({.width = 8193, .height = 1}));
  // One line each for the wrong pixel count, the zero width and the width one above the 8192
  // limit.
  EXPECT_EQ(log.Lines().size(), 3u) << log.All();
  EXPECT_NE(Texture::Create()->Id(), Texture::Create()->Id());
}

}  // namespace
}  // namespace fh
