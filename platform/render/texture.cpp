// Texture: CPU pixels, PNG/JPEG decode and encode through SDL_image.
//
// [SECTION] Creation and pixels
// [SECTION] Decoding
// [SECTION] Encoding
// [SECTION] SDL helpers

#include "platform/render/texture.h"

#include <SDL2/SDL_image.h>  // Required for: IMG_LoadTyped_RW, IMG_SavePNG_RW, IMG_SaveJPG_RW

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/render/detail/picture_header.h"
#include "platform/render/detail/sdl_support.h"

namespace fh {

//------------------------------------------------------------------------------------------------
// [SECTION] Creation and pixels
//------------------------------------------------------------------------------------------------

namespace {

// Ids start at 1 and count up; the atomic increment keeps them distinct even between textures made
// on different threads.
std::atomic<uint64_t> nextTextureId{1};
// Live textures and the bytes of their pixels (decoded or still to be), for soak runs and the
// tests that keep them flat.
std::atomic<size_t> liveTextures{0};
// Counted from width and height, not from what is allocated, so releasing or decoding pixels
// leaves this total alone.
std::atomic<size_t> livePixelBytes{0};
// Of those, the bytes of pictures still to be decoded (or given back until drawn again).
std::atomic<size_t> pendingPixelBytes{0};
// The textures that hold decoded pixels they can decode again (Texture::ReleaseDecoded).
std::mutex releasableMutex;
// Holds plain pointers that own nothing: a texture must leave the set before it dies, which its
// destructor sees to. Hold `releasableMutex` for every access.
std::unordered_set<const Texture*>& Releasable() {
  static std::unordered_set<const Texture*> textures;
  return textures;
}
// The largest accepted picture, 8192 x 8192, comes to 268,435,456 bytes.
size_t PixelBytes(int width, int height) { return size_t(width) * size_t(height) * sizeof(Color32); }

bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

}  // namespace

// The size must have passed ValidSize already: a negative side cast to size_t would ask for an
// enormous vector.
Texture::Texture(int width, int height, Color32 fill, WrapMode wrap, FilterMode filter)
    : id_(nextTextureId.fetch_add(1)),
      width_(width),
      height_(height),
      wrap_(wrap),
      filter_(filter),
      pixels_(size_t(width) * size_t(height), fill) {
  ++liveTextures;
  livePixelBytes += PixelBytes(width, height);
}

Texture::~Texture() {
  // Takes this texture off the releasable list, which would otherwise keep a dangling pointer for
  // ReleaseDecoded to follow.
  TakePacked();
  --liveTextures;
  livePixelBytes -= PixelBytes(width_, height_);
  if (pending_) pendingPixelBytes -= PixelBytes(width_, height_);
}

size_t Texture::LiveCount() { return liveTextures; }
size_t Texture::LivePixelBytes() { return livePixelBytes; }
size_t Texture::DecodedPixelBytes() { return livePixelBytes - pendingPixelBytes; }

// Counts the full pixel bytes although `pixels_` is still empty. The caller must set either
// `pixels_` or `pending_` before handing the texture out, since readers expect width x height
// pixels.
Texture::Texture(int width, int height, NoPixels)
    : id_(nextTextureId.fetch_add(1)),
      width_(width),
      height_(height),
      wrap_(WrapMode::Clamp),
      filter_(FilterMode::Bilinear) {
  ++liveTextures;
  livePixelBytes += PixelBytes(width, height);
}

TexturePtr Texture::Create(const TextureDef& def) {
  if (!ValidSize(def.width, def.height)) {
    Log::Errorf("Texture: refused size {}x{} (sides must be 1..{})", def.width, def.height, kMaxTextureSide);
    return nullptr;
  }
  return TexturePtr(new Texture(def.width, def.height, def.fill, def.wrap, def.filter));
}

TexturePtr Texture::FromPixels(int width, int height, std::span<const Color32> pixels) {
  // Only a valid size is compared with the pixel count; a bad size falls through to Create, which
  // logs it and returns nullptr.
  if (ValidSize(width, height) && pixels.size() != size_t(width) * size_t(height)) {
    Log::Errorf("Texture: {} pixels given for a {}x{} picture", pixels.size(), width, height);
    return nullptr;
  }
  TexturePtr t = Create({.width = width, .height = height});
  if (t) std::copy(pixels.begin(), pixels.end(), t->pixels_.begin());
  return t;
}

TexturePtr Texture::FromPixels(int width, int height, std::vector<Color32>&& pixels) {
  if (!ValidSize(width, height)) return Create({.width = width, .height = height});  // logs the size
  if (pixels.size() != size_t(width) * size_t(height)) {
    Log::Errorf("Texture: {} pixels given for a {}x{} picture", pixels.size(), width, height);
    return nullptr;
  }
  // The NoPixels constructor avoids filling a buffer that the moved vector would replace at once.
  TexturePtr t(new Texture(width, height, NoPixels{}));
  t->pixels_ = std::move(pixels);
  return t;
}

void Texture::SetPixels(std::span<const Color32> pixels) {
  if (pixels.size() != size_t(width_) * size_t(height_)) {
    Log::Errorf("Texture: SetPixels with {} pixels on a {}x{} picture ignored", pixels.size(), width_,
                height_);
    return;
  }
  // Every pixel is replaced: a picture still waiting to be decoded never needs to be.
  pending_.reset();
  // The returned bytes are dropped on purpose. If they stayed, ReleasePixels could free the edited
  // pixels and the next use would decode the old file over the edit.
  TakePacked();
  pixels_.assign(pixels.begin(), pixels.end());
  ++revision_;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // Pixels() decodes first if need be. In a picture 4 pixels wide, (1, 2) is index 2 * 4 + 1 = 9.
  return Pixels()[size_t(y) * size_t(width_) + size_t(x)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // One pixel changes and the rest must keep the file's content, so the picture is decoded first.
  // Decoding stores the compressed bytes in `packed_`, which is why TakePacked has to come after
  // it.
  if (pending_) DecodePending();
  TakePacked();
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
  ++revision_;
}

bool Texture::Reset(int width, int height, Color32 fill) {
  // Checked before anything is touched, so a refused size leaves the texture as it was.
  if (!ValidSize(width, height)) {
    Log::Errorf("Texture: refused size {}x{} (sides must be 1..{})", width, height, kMaxTextureSide);
    return false;
  }
  // The old size must be subtracted before `width_` and `height_` are overwritten.
  livePixelBytes -= PixelBytes(width_, height_);
  livePixelBytes += PixelBytes(width, height);
  width_ = width;
  height_ = height;
  pending_.reset();
  TakePacked();
  pixels_.assign(size_t(width) * size_t(height), fill);
  ++revision_;
  return true;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Decoding
//------------------------------------------------------------------------------------------------

TexturePtr Texture::Decode(std::span<const std::byte> bytes, std::string_view source) {
  return Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                source);
}

namespace {

// The header of untrusted bytes, or nullopt (logged) when it is refused.
std::optional<detail::PictureHeader> CheckHeader(std::span<const uint8_t> bytes, std::string_view source,
                                                 int maxSide) {
  // A caller can lower the limit but not raise it above kMaxTextureSide.
  maxSide = std::min(maxSide, kMaxTextureSide);
  detail::PictureHeader header = detail::ReadPictureHeader(bytes);
  // Tested before the header's own error, so an oversized picture is reported with its dimensions.
  if (header.width > maxSide || header.height > maxSide) {
    Log::Errorf("Texture: [{}] refused: {}x{} is larger than {} pixels a side", source, header.width,
                header.height, maxSide);
    return std::nullopt;
  }
  if (!header.error.empty()) {
    Log::Errorf("Texture: [{}] refused: {}", source, header.error);
    return std::nullopt;
  }
  // SDL_RWFromConstMem takes the length as an int, so a longer span could not be passed on whole.
  if (bytes.size() > size_t(INT32_MAX)) {
    Log::Errorf("Texture: [{}] refused: {} bytes is too large", source, bytes.size());
    return std::nullopt;
  }
  return header;
}

// Decodes bytes whose header was checked into `out` (header.width x header.height RGBA pixels);
// false (logged) when they do not decode to the picture the header promised.
bool DecodeInto(std::span<const uint8_t> bytes, const detail::PictureHeader& header, std::string_view source,
                std::vector<Color32>& out) {
  if (!detail::EnsureImageCodecs()) {
    Log::Errorf("Texture: [{}] not decoded: no picture codecs", source);
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // Whatever is not PNG is passed on as JPEG, so the caller must have refused other formats by
  // now.
  const char* type = header.format == detail::PictureFormat::Png ? "PNG" : "JPG";
  // The 1 makes SDL_image close `rw` whether or not loading succeeds, so no path below frees it.
  detail::SurfacePtr surface(IMG_LoadTyped_RW(rw, 1, type));
  if (!surface) {
    Log::Errorf("Texture: [{}] could not be decoded: {}", source, IMG_GetError());
    return false;
  }
  // The texture takes its size from the header, and pixel indexes are computed from that size; a
  // surface of other dimensions would leave `pixels_` with the wrong length or row width.
  if (surface->w != header.width || surface->h != header.height) {
    Log::Errorf("Texture: [{}] refused: header says {}x{} but the picture is {}x{}", source, header.width,
                header.height, surface->w, surface->h);
    return false;
  }
  if (!detail::PixelsFromSurface(surface.get(), out)) {
    Log::Errorf("Texture: [{}] could not be converted to RGBA: {}", source, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

TexturePtr Texture::Decode(std::span<const uint8_t> bytes, std::string_view source, int maxSide) {
  const std::optional<detail::PictureHeader> header = CheckHeader(bytes, source, maxSide);
  if (!header) return nullptr;
  std::vector<Color32> pixels;
  if (!DecodeInto(bytes, *header, source, pixels)) return nullptr;
  // Made only after decoding has succeeded, so a failed picture never enters the live counts.
  TexturePtr t(new Texture(header->width, header->height, NoPixels{}));
  t->pixels_ = std::move(pixels);
  return t;
}

TexturePtr Texture::DecodeWhenUsed(std::vector<uint8_t> bytes, std::string source, int maxSide) {
  // The header is checked while `bytes` and `source` are still here; both are moved into the
  // Pending below.
  const std::optional<detail::PictureHeader> header = CheckHeader(bytes, source, maxSide);
  if (!header) return nullptr;
  TexturePtr t(new Texture(header->width, header->height, NoPixels{}));
  t->pending_ = std::make_unique<Pending>(Pending{std::move(bytes), std::move(source)});
  pendingPixelBytes += PixelBytes(t->width_, t->height_);
  return t;
}

// Needs `pending_` to be set, which callers test first. Afterwards `pixels_` holds width x height
// pixels on success and on failure alike. The revision stays, because the content the texture
// stands for has not changed.
void Texture::DecodePending() const {
  // Taken first: a failure below must not be tried again at every draw.
  std::unique_ptr<Pending> pending = std::move(pending_);
  pendingPixelBytes -= PixelBytes(width_, height_);
  const detail::PictureHeader header = detail::ReadPictureHeader(pending->bytes);
  if (DecodeInto(pending->bytes, header, pending->source, pixels_)) {
    // Only a successful decode keeps its bytes. After a failure the transparent pixels stay for
    // good, as ReleasePixels finds nothing to decode from again.
    KeepPacked(std::move(pending));
  } else {
    pixels_.assign(size_t(width_) * size_t(height_), Color32{0, 0, 0, 0});
  }
}

// Works through `packed_`, which is null for plain, edited, failed and already released textures.
// Spans obtained earlier from Pixels() are invalid after a release.
bool Texture::ReleasePixels() const {
  if (!packed_) return false;
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<Color32>().swap(pixels_);
  // The compressed bytes go back to `pending_`, so the next Pixels() call decodes them just as the
  // first one did.
  pending_ = TakePacked();
  pendingPixelBytes += PixelBytes(width_, height_);
  return true;
}

// With TakePacked this keeps one rule: a texture is in the list exactly while `packed_` is set.
// Change `packed_` only through these two.
void Texture::KeepPacked(std::unique_ptr<Pending> packed) const {
  packed_ = std::move(packed);
  const std::lock_guard lock(releasableMutex);
  Releasable().insert(this);
}

std::unique_ptr<Texture::Pending> Texture::TakePacked() const {
  if (packed_) {
    const std::lock_guard lock(releasableMutex);
    Releasable().erase(this);
  }
  // Moving out leaves `packed_` null, so a second call returns nullptr and skips the lock.
  return std::move(packed_);
}

size_t Texture::ReleaseDecoded() {
  std::vector<const Texture*> listed;
  {
    const std::lock_guard lock(releasableMutex);
    // The list is copied so that the lock can be dropped: ReleasePixels reaches TakePacked, which
    // locks the same non-recursive mutex and erases from the set being walked. No listed texture
    // may be destroyed until the loop ends.
    listed.assign(Releasable().begin(), Releasable().end());
  }
  size_t freed = 0;
  for (const Texture* t : listed)
    if (t->ReleasePixels()) freed += PixelBytes(t->width_, t->height_);
  return freed;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Encoding
//------------------------------------------------------------------------------------------------

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> out;
  if (!detail::EnsureImageCodecs()) return out;
  detail::SurfacePtr view = detail::ViewPixels(*this);
  SDL_RWops* rw = detail::OpenVectorWriter(&out);
  // The 0 leaves `rw` open after saving, so the single close below serves success and failure
  // alike.
  if (!view || !rw || IMG_SavePNG_RW(view.get(), rw, 0) != 0) {
    Log::Errorf("Texture: PNG encoding of {}x{} failed: {}", width_, height_, IMG_GetError());
    // A failure midway may have written some bytes already; clearing them makes an empty result
    // the one sign of failure.
    out.clear();
  }
  if (rw) SDL_RWclose(rw);
  return out;
}

std::vector<uint8_t> Texture::EncodeJpeg(int quality) const {
  std::vector<uint8_t> out;
  if (!detail::EnsureImageCodecs()) return out;
  detail::SurfacePtr view = detail::ViewPixels(*this);
  // JPEG has no alpha; an RGB copy keeps the encoder from guessing what to do with it.
  detail::SurfacePtr rgb(view ? SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr);
  SDL_RWops* rw = detail::OpenVectorWriter(&out);
  // Quality is clamped, so 0 encodes as 1 and 150 as 100. A missing view gives a null `rgb` and
  // ends in this same error branch.
  if (!rgb || !rw || IMG_SaveJPG_RW(rgb.get(), rw, 0, std::clamp(quality, 1, 100)) != 0) {
    Log::Errorf("Texture: JPEG encoding of {}x{} failed: {}", width_, height_, IMG_GetError());
    out.clear();
  }
  if (rw) SDL_RWclose(rw);
  return out;
}

//------------------------------------------------------------------------------------------------
// [SECTION] SDL helpers
//------------------------------------------------------------------------------------------------

namespace detail {

// The surface borrows the texture's pixels without copying, and SDL does not free them with it.
// The texture must outlive the view and not be edited or released meanwhile. Calling Pixels()
// decodes a waiting picture. The cast is there because SDL takes a non-const pointer, so callers
// should only read through the view.
SurfacePtr ViewPixels(const Texture& texture) {
  auto* data = const_cast<Color32*>(texture.Pixels().data());
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(data, texture.Width(), texture.Height(), 32,
                                                       texture.Width() * 4, kRgbaFormat));
}

// The surface must not be null and stays the caller's; only a converted copy is freed here.
bool PixelsFromSurface(SDL_Surface* surface, std::vector<Color32>& out) {
  // A surface already in the texture's layout is read as it is, without a converted copy.
  SurfacePtr converted;
  SDL_Surface* rgba = surface;
  if (surface->format->format != kRgbaFormat) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, kRgbaFormat, 0));
    if (!converted) return false;
    rgba = converted.get();
  }
  out.resize(size_t(rgba->w) * size_t(rgba->h));
  SDL_LockSurface(rgba);
  // Copied row by row because SDL may pad rows: 3 pixels take 12 bytes, but with a pitch of 16 the
  // next row starts 4 bytes later. The result is tightly packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out[size_t(y) * size_t(rgba->w)],
                static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  return true;
}

TexturePtr TextureFromSurface(SDL_Surface* surface) {
  std::vector<Color32> pixels;
  if (!PixelsFromSurface(surface, pixels)) return nullptr;
  // Create applies the size limit, so a surface with a side above kMaxTextureSide gives nullptr.
  TexturePtr t = Texture::Create({.width = surface->w, .height = surface->h});
  if (t) t->SetPixels(pixels);
  return t;
}

namespace {

Sint64 VectorSize(SDL_RWops* rw) {
  return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

// `data1` points to the vector and `data2` holds the write position itself, stored as an integer.
// With 100 bytes written, an offset of -10 from the end gives 90. A position past the end is
// accepted, and the next write fills the gap with zeros.
Sint64 VectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* v = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  auto pos = static_cast<Sint64>(reinterpret_cast<intptr_t>(rw->hidden.unknown.data2));
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? pos : Sint64(v->size());
  Sint64 next = base + offset;
  // SDL_SetError returns -1, which is the failure value of a seek; the position is unchanged.
  if (next < 0) return SDL_SetError("seek before start");
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(next));
  return next;
}

// The stream is for writing only, so a read reports that nothing was read.
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t VectorWrite(SDL_RWops* rw, const void* src, size_t size, size_t count) {
  auto* v = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  auto pos = size_t(reinterpret_cast<intptr_t>(rw->hidden.unknown.data2));
  size_t n = size * count;
  // Grows only when the write runs past the end; inside, it overwrites. With 100 bytes and
  // position 90, writing 20 resizes to 110 and leaves the position there.
  if (v->size() < pos + n) v->resize(pos + n);
  std::memcpy(v->data() + pos, src, n);
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(pos + n));
  return count;
}

int VectorClose(SDL_RWops* rw) {
  // Frees only the stream; the vector with the encoded bytes belongs to the caller.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

// `out` must outlive the stream, which the caller ends with SDL_RWclose. Writing starts at
// position 0 and existing content is not cleared, so pass an empty vector.
SDL_RWops* OpenVectorWriter(std::vector<uint8_t>* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = VectorSize;
  rw->seek = VectorSeek;
  rw->read = VectorRead;
  rw->write = VectorWrite;
  rw->close = VectorClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->hidden.unknown.data2 = nullptr;
  return rw;
}

bool EnsureImageCodecs() {
  // The static initializer runs once per process, even with several threads calling, and a failure
  // is remembered and logged only that once.
  static const bool ok = [] {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns the codecs that are ready as bit flags; the mask demands both, so having
    // PNG without JPEG counts as failure.
    if ((IMG_Init(wanted) & wanted) != wanted) {
      Log::Errorf("Texture: PNG/JPEG codecs unavailable: {}", IMG_GetError());
      return false;
    }
    return true;
  }();
  return ok;
}

}  // namespace detail
}  // namespace fh
