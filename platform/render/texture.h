// Texture: an RGBA8 picture held on the CPU, drawn by any render back end.
//
// Pixels are 8-bit RGBA (`Color32`), row by row from the top-left corner; `Width()` x `Height()`
// in pixels. A back end uploads the pixels lazily the first time the texture is drawn and again
// whenever `Revision()` has moved since (every pixel change moves it), so a texture may be edited
// between frames freely. Textures are shared objects (`TexturePtr`): a back end keeps its own copy
// only while the texture lives.
//
// Decoding accepts PNG and JPEG from bytes. Bytes are untrusted: the picture size is read from the
// file's header (PNG IHDR, JPEG SOF) before anything is decoded, pictures larger than
// `kMaxTextureSide` on a side are refused, and so are a header claiming more pixels than the
// compressed data after it could hold and a picture whose decoded size differs from its header. Every refusal
// logs one error line naming the source and returns nullptr.
//
// `DecodeWhenUsed` keeps the compressed bytes and decodes them the first time the pixels are
// needed (drawn, read, edited or encoded): a picture that is never shown costs its file's bytes
// only. Its size comes from the header at once, which is checked as above. Data that fails to
// decode behind a good header is logged then, naming the source, and reads as transparent pixels
// of the header's size. Reading such a texture's pixels writes them, so until then it belongs to
// one thread (the main thread, like every texture the engine draws).
//
// A DecodeWhenUsed texture keeps its compressed bytes after decoding while its pixels are as the
// file has them, so `ReleasePixels` can give the decoded pixels back (a back end does so for a
// picture it has not drawn for a while) and the next use decodes them again. An edit of any pixel
// ends that: the texture then holds its pixels to the end, like any other. `ReleaseDecoded` gives
// back those of every such texture at once, drawn or not (a picture decoded as a scene loaded but
// hidden, or off screen, has never met a back end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fh {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

/// The largest picture side, in pixels, that decoding and creation accept.
inline constexpr int kMaxTextureSide = 8192;

/// How texture coordinates outside [0, 1] sample: clamped to the edge or repeated (tiling).
enum class WrapMode { Clamp, Repeat };
/// How a scaled texture samples: nearest pixel or bilinear.
enum class FilterMode { Point, Bilinear };

/// The defaults of a new texture.
struct TextureDef {
  int width = 1;
  int height = 1;
  Color32 fill = {0, 0, 0, 0};
  WrapMode wrap = WrapMode::Clamp;
  FilterMode filter = FilterMode::Bilinear;
};

/// Default JPEG quality, 1 (smallest) to 100 (best).
inline constexpr int kDefaultJpegQuality = 75;

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  /// A texture of `def.width` x `def.height` filled with `def.fill`; nullptr (logged) when a side
  /// is below 1 or above kMaxTextureSide.
  static TexturePtr Create(const TextureDef& def = {});
  /// A texture holding a copy of `pixels` (`width * height` of them, top row first).
  static TexturePtr FromPixels(int width, int height, std::span<const Color32> pixels);
  /// The same, taking `pixels` over instead of copying them (a large picture made once).
  static TexturePtr FromPixels(int width, int height, std::vector<Color32>&& pixels);
  /// Decodes PNG or JPEG bytes. `source` names them in log lines (a file name or URL). A picture
  /// wider or taller than `maxSide` (at most kMaxTextureSide) is refused by its header, before
  /// anything is decoded.
  static TexturePtr Decode(std::span<const std::byte> bytes, std::string_view source);
  static TexturePtr Decode(std::span<const uint8_t> bytes, std::string_view source,
                           int maxSide = kMaxTextureSide);
  /// Checks the header now and decodes on first use (see above); nullptr (logged) when the header
  /// is refused.
  static TexturePtr DecodeWhenUsed(std::vector<uint8_t> bytes, std::string source,
                                   int maxSide = kMaxTextureSide);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  /// Textures alive in this process, and the bytes of their pixels (decoded or still to be).
  static size_t LiveCount();
  static size_t LivePixelBytes();
  /// Of LivePixelBytes, the bytes of pixels decoded and held now.
  static size_t DecodedPixelBytes();

  /// A number never shared with another texture of this run; with `Revision()` it keys caches.
  uint64_t Id() const { return id_; }
  /// Moves on every change of pixels or size.
  uint64_t Revision() const { return revision_; }

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::span<const Color32> Pixels() const {
    if (pending_) DecodePending();
    return pixels_;
  }
  /// False while a DecodeWhenUsed texture has not been needed yet.
  bool Decoded() const { return !pending_; }
  /// Decodes a DecodeWhenUsed texture now, where a later first use must not pay for it.
  void DecodeNow() const {
    if (pending_) DecodePending();
  }
  /// Frees the decoded pixels of an unedited DecodeWhenUsed texture until they are needed again
  /// (size, id and revision stay). False, and nothing changes, for any other texture.
  bool ReleasePixels() const;
  /// ReleasePixels on every live texture that can decode its pixels again and holds them now;
  /// returns the bytes given back. Main thread, like every texture that decodes on use.
  static size_t ReleaseDecoded();
  /// Replaces every pixel; `pixels.size()` must be `Width() * Height()` (else logged and ignored).
  void SetPixels(std::span<const Color32> pixels);
  /// Outside the picture: GetPixel answers transparent black, SetPixel does nothing.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  /// Resizes to `width` x `height` and fills with `fill` (sizes checked as in Create).
  bool Reset(int width, int height, Color32 fill = {0, 0, 0, 0});

  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode w) { wrap_ = w; }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode f) { filter_ = f; }

  /// PNG bytes with alpha; empty on failure (logged).
  std::vector<uint8_t> EncodePng() const;
  /// JPEG bytes (alpha dropped) at `quality` 1..100; empty on failure (logged).
  std::vector<uint8_t> EncodeJpeg(int quality = kDefaultJpegQuality) const;

 private:
  Texture(int width, int height, Color32 fill, WrapMode wrap, FilterMode filter);
  // A texture whose pixels the caller fills (decoding).
  struct NoPixels {};
  Texture(int width, int height, NoPixels);
  // The compressed picture of a DecodeWhenUsed texture, until its pixels are needed.
  struct Pending {
    std::vector<uint8_t> bytes;
    std::string source;
  };
  void DecodePending() const;

  uint64_t id_;
  uint64_t revision_ = 1;
  int width_;
  int height_;
  WrapMode wrap_;
  FilterMode filter_;
  // Filled from `pending_` on first use; all three are mutable so that reading decodes.
  mutable std::vector<Color32> pixels_;
  mutable std::unique_ptr<Pending> pending_;
  // The compressed bytes of a decoded, unedited DecodeWhenUsed texture (see ReleasePixels). Every
  // texture that has them is listed for ReleaseDecoded; these two keep the list.
  mutable std::unique_ptr<Pending> packed_;
  void KeepPacked(std::unique_ptr<Pending> packed) const;
  std::unique_ptr<Pending> TakePacked() const;
};

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");

}  // namespace fh
