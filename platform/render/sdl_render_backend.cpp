// The two render back ends on SDL's renderer: a window with the accelerated renderer, and the
// software renderer on an in-memory surface for headless runs. They share everything but how
// they are created and how a frame is shown.
//
// [SECTION] Conversions
// [SECTION] SdlBackend
// [SECTION] Texture uploads
// [SECTION] Drawing
// [SECTION] Direct blits
// [SECTION] Targets and read back
// [SECTION] Factories

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/detail/gpu_check.h"
#include "platform/render/detail/sdl_support.h"
#include "platform/render/detail/soft_blit.h"
#include "platform/render/detail/soft_triangle.h"
#include "platform/render/detail/soft_turn.h"
#include "platform/render/detail/triangle_batch.h"
#include "platform/render/detail/window_manager.h"
#include "platform/render/detail/wrap_geometry.h"
#include "platform/render/render_backend.h"

namespace fh {
namespace {

//------------------------------------------------------------------------------------------------
// [SECTION] Conversions
//------------------------------------------------------------------------------------------------

// Vertex is drawn in place as an SDL_Vertex; the layouts must agree.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    case BlendMode::Replace:
      return SDL_BLENDMODE_NONE;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

SDL_Rect ToSdl(const IntRect& r) { return {r.x, r.y, r.width, r.height}; }

// A textured rectangle drawn as triangles: two triangles over the four corners of an
// axis-aligned rectangle, split along a diagonal, one colour, and texture coordinates that run
// along the axes (possibly reversed). It is drawn as one scaled copy, which the software renderer
// does several times faster than triangles (and without their seams on large textures).
struct RectDraw {
  SDL_FRect dst;
  SDL_FRect uv;  // x, y, w, h in [0, 1], w and h positive
  int flip = SDL_FLIP_NONE;
  Color32 color;
};

std::optional<RectDraw> AsRect(std::span<const Vertex> v, std::span<const int> idx) {
  if (v.size() != 4 || idx.size() != 6) return std::nullopt;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const Vertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    if (!(p.color == v[0].color)) return std::nullopt;
  }
  if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return std::nullopt;
  constexpr float kEps = 1e-3f;
  auto near = [](float a, float b) { return std::abs(a - b) <= kEps; };
  // Each vertex on its own corner; u follows x alone and v follows y alone.
  int seen = 0;
  float uAt[2] = {-1, -1}, vAt[2] = {-1, -1};
  for (const Vertex& p : v) {
    const int cx = near(p.position.x, x0) ? 0 : near(p.position.x, x1) ? 1 : -1;
    const int cy = near(p.position.y, y0) ? 0 : near(p.position.y, y1) ? 1 : -1;
    if (cx < 0 || cy < 0 || (seen & (1 << (cx * 2 + cy)))) return std::nullopt;
    seen |= 1 << (cx * 2 + cy);
    if (uAt[cx] < 0) uAt[cx] = p.uv.x;
    if (vAt[cy] < 0) vAt[cy] = p.uv.y;
    if (!near(uAt[cx], p.uv.x) || !near(vAt[cy], p.uv.y)) return std::nullopt;
  }
  for (float t : {uAt[0], uAt[1], vAt[0], vAt[1]})
    if (t < 0 || t > 1) return std::nullopt;
  if (near(uAt[0], uAt[1]) || near(vAt[0], vAt[1])) return std::nullopt;
  // The two triangles must share a diagonal, or they overlap and leave a corner empty.
  int shared[2], n = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (idx[size_t(a)] == idx[size_t(b)] && n < 2) shared[n++] = idx[size_t(a)];
  if (n != 2) return std::nullopt;
  const Vec2 d = v[size_t(shared[0])].position - v[size_t(shared[1])].position;
  if (std::abs(d.x) < kEps || std::abs(d.y) < kEps) return std::nullopt;
  RectDraw r;
  r.dst = {x0, y0, x1 - x0, y1 - y0};
  r.uv = {std::min(uAt[0], uAt[1]), std::min(vAt[0], vAt[1]), std::abs(uAt[1] - uAt[0]),
          std::abs(vAt[1] - vAt[0])};
  r.flip = (uAt[0] > uAt[1] ? SDL_FLIP_HORIZONTAL : 0) | (vAt[0] > vAt[1] ? SDL_FLIP_VERTICAL : 0);
  r.color = v[0].color;
  return r;
}

detail::BlitKernel KernelOf(BlitPath path) {
  return path == BlitPath::Vector ? detail::BlitKernel::Best
         : path == BlitPath::Sse2 ? detail::BlitKernel::Sse2
                                  : detail::BlitKernel::Portable;
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  Color32 b = ToColor32(c);
  SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

//------------------------------------------------------------------------------------------------
// [SECTION] SdlBackend
//------------------------------------------------------------------------------------------------

class SdlBackend final : public RenderBackend {
 public:
  // Takes ownership of the renderer and of whatever of window / surface is given.
  // `blits` applies to a surface of our own (headless) and to SDL's software renderer on a window,
  // which draws into the window's surface; an accelerated renderer always draws through SDL.
  SdlBackend(SDL_Renderer* renderer, SDL_Window* ownedWindow, SDL_Surface* ownedSurface, bool videoStarted,
             BlitPath blits = BlitPath::Sdl)
      : renderer_(renderer), window_(ownedWindow), surface_(ownedSurface), videoStarted_(videoStarted) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    name_ = info.name ? info.name : "";
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) || name_ == "software";
    blits_ = (ownedSurface || software) ? blits : BlitPath::Sdl;
    maxTextureSide_ = info.max_texture_width > 0 ? std::min(info.max_texture_width, info.max_texture_height)
                                                 : kMaxTextureSide;
    // Upload in the renderer's own first 32-bit alpha format so that drawing needs no conversion.
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      Uint32 f = info.texture_formats[i];
      if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f)) {
        uploadFormat_ = f;
        break;
      }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  ~SdlBackend() override {
    for (auto& [id, entry] : textures_)
      if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [id, target] : targets_) SDL_DestroyTexture(target);
    if (scaled_) SDL_FreeSurface(scaled_);
    SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::string Name() const override { return name_; }

  void KeepVSyncWish(bool on) { vsync_ = on; }

  bool SetVSync(bool on) override {
    // Only a window has a display to wait for; a headless picture keeps the wish alone.
    if (!surface_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
      Log::Warningf("Render: vertical sync cannot be turned {}: {}", on ? "on" : "off", SDL_GetError());
      return false;
    }
    vsync_ = on;
    return true;
  }

  IntSize OutputSize() const override {
    if (surface_) return {surface_->w, surface_->h};
    // The output size of a renderer drawing on a target is the target's; ask with none set.
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    if (current) SDL_SetRenderTarget(renderer_, nullptr);
    IntSize s;
    SDL_GetRendererOutputSize(renderer_, &s.width, &s.height);
    if (current) SDL_SetRenderTarget(renderer_, current);
    return s;
  }

  IntSize TargetSize() const override {
    IntSize s;
    SDL_GetRendererOutputSize(renderer_, &s.width, &s.height);
    return s;
  }

  int MaxTextureSize() const override { return maxTextureSide_; }

  void BeginFrame(Color clear) override {
    SetTarget({});
    Clear(clear);
  }

  void Clear(Color color) override {
    SetDrawColor(renderer_, color);
    SDL_RenderClear(renderer_);
  }

  void EndFrame() override {
    SDL_RenderPresent(renderer_);
    ++frame_;
    DropTexturesUndrawnFor(kIdleUploadFrames);
  }

  void SetViewport(std::optional<IntRect> viewport) override {
    SDL_Rect r = viewport ? ToSdl(*viewport) : SDL_Rect{};
    SDL_RenderSetViewport(renderer_, viewport ? &r : nullptr);
  }

  void SetClip(std::optional<IntRect> clip) override {
    SDL_Rect r = clip ? ToSdl(*clip) : SDL_Rect{};
    SDL_RenderSetClipRect(renderer_, clip ? &r : nullptr);
  }

  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                    BlendMode blend) override;
  void DrawQuad(const QuadDef& quad) override;
  void DrawLines(std::span<const Vec2> points, Color color, float width) override;

  RenderTarget CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTarget target) override;
  bool SetTarget(RenderTarget target) override;
  RenderTarget CurrentTarget() const override { return current_; }
  TexturePtr ReadPixels(std::optional<IntRect> area) override;
  TexturePtr ScaledCopy(const Texture& texture, IntRect part, IntSize size) override;
  bool ReadPixelsInto(IntRect area, std::span<Color32> out) override;
  bool SaveScreenshot(const std::filesystem::path& file) override;
  uint64_t directBlits() const override { return directBlits_; }
  // A stretched picture larger than this is made for each draw, as SDL makes it, rather than
  // kept: a background drawn past the screen's edges would otherwise hold megabytes all scene.
  static constexpr int kKeptScratchPixels = 512 * 512;
  void DropLargeScratch() {
    if (scaled_ && scaled_->w * scaled_->h > kKeptScratchPixels) SDL_FreeSurface(scaled_), scaled_ = nullptr;
  }
  void ReleaseUndrawn(int frames) override {
    DropTexturesUndrawnFor(uint64_t(std::max(frames, 1)));
    // The scratch pictures of the direct draws are as large as the largest picture drawn; the
    // next scene makes its own.
    if (scaled_) SDL_FreeSurface(scaled_), scaled_ = nullptr;
    turned_ = {};
  }
  void ReleaseAll() override {
    DropTexturesUndrawnFor(0);
    // Pictures decoded but never drawn here (hidden, off screen) would keep theirs to the end.
    Texture::ReleaseDecoded();
    if (scaled_) SDL_FreeSurface(scaled_), scaled_ = nullptr;
    turned_ = {};
  }
  bool SetFullscreen(bool on) override;
  bool fullscreen() const override { return fullscreen_; }

  std::optional<IntRect> WindowPlace() const override {
    SDL_Window* window = surface_ ? nullptr : SDL_RenderGetWindow(renderer_);
    if (!window || (SDL_GetWindowFlags(window) &
                    (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)))
      return std::nullopt;
    IntRect r;
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.width, &r.height);
    return r;
  }

  void RaiseWindow() override {
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }

 private:
  struct Upload {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    uint64_t revision = 0;
    uint64_t lastDrawn = 0;  // frame number
    int width = 0, height = 0;
    // The texture state last given to SDL, so that drawing the same way again sets nothing.
    int blend = -1, scale = -1;
    uint32_t modulate = 0;
    bool modulateSet = false;
  };

  SDL_Texture* Bind(const Texture& texture, BlendMode blend, Color32 modulate);
  void MarkDrawn(const Texture& texture);
  // The surface a direct draw of `src` of `texture` writes into, or null where SDL must draw it:
  // SDL's own path chosen, a render target bound, blends other than alpha (and an untinted
  // Replace), a source outside the picture.
  SDL_Surface* DirectTarget(const Texture& texture, const SDL_Rect& src, Color32 modulate,
                            BlendMode blend) const;
  bool DrawDirect(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 modulate,
                  BlendMode blend);
  // Copies or blends (by `blend`: Replace copies) the pixels from `from` (rows `fromStride` apart,
  // the first one the cut's top-left) into `cut` of `surface`, after what SDL still holds.
  void BlitInto(SDL_Surface* surface, const SDL_Rect& cut, const Color32* from, int fromStride,
                Color32 modulate, BlendMode blend);
  // What SDL's software renderer cuts a draw to, in surface pixels: the viewport, within it the
  // clip rectangle, within the surface. False when that leaves nothing.
  bool DrawableArea(const SDL_Surface& surface, const SDL_Rect& viewport, SDL_Rect& area) const;
  bool DrawScaledDirect(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color32 modulate,
                        BlendMode blend);
  bool DrawTurnedDirect(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, double degrees,
                        SDL_FPoint centre, bool flipX, bool flipY, Color32 modulate, BlendMode blend);
  bool DrawTrianglesDirect(const Texture& texture, std::span<const Vertex> vertices,
                           std::span<const int> indices, BlendMode blend);
  // After SDL drew triangles with a texture its colour modulation is whatever the last of them
  // set; the next Bind sets it again.
  void ForgetModulation(const Texture& texture) {
    if (auto it = textures_.find(texture.Id()); it != textures_.end()) it->second.modulateSet = false;
  }
  // Drops the uploads of dead pictures and of those not drawn for more than `frames` frames.
  void DropTexturesUndrawnFor(uint64_t frames);
  SDL_Window* Window() const { return surface_ ? nullptr : SDL_RenderGetWindow(renderer_); }
  // The pixels the software renderer draws into: the headless surface, or the window's surface,
  // which SDL makes anew when the window changes size (and so is asked for at every draw).
  // Null when they are not ARGB words, the layout the direct blits write.
  SDL_Surface* DrawSurface() const {
    SDL_Surface* s = surface_;
    if (!s) {
      SDL_Window* window = SDL_RenderGetWindow(renderer_);
      s = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!s || !s->pixels) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
  }
  void CoverDisplay(SDL_Window* window);

  SDL_Renderer* renderer_;
  SDL_Window* window_;
  SDL_Surface* surface_;
  bool videoStarted_;
  BlitPath blits_;
  bool fullscreen_ = false;
  // Full screen done by hand (no window manager), and the window's place to go back to.
  bool coveringDisplay_ = false;
  SDL_Rect windowed_{};
  std::string name_;
  int maxTextureSide_ = kMaxTextureSide;
  Uint32 uploadFormat_ = detail::kRgbaFormat;

  // Uploads are copies of the pictures (the whole of them with the software renderer). The app
  // keeps every picture for the run, so a copy not drawn for kIdleUploadFrames (about 30 s at 60
  // frames a second: a window closed, a picture shown once) is dropped and made again when next
  // drawn, and the picture's decoded pixels with it where it can decode them again; otherwise
  // every scene once visited would keep its copies and pixels to the end. A scene left behind
  // goes sooner, through ReleaseUndrawn.
  static constexpr uint64_t kIdleUploadFrames = 1800;
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, Upload> textures_;
  // The last texture bound: runs of draws of one picture skip the lookup. Cleared whenever an
  // entry leaves the map.
  uint64_t lastId_ = 0;
  Upload* last_ = nullptr;
  std::unordered_map<uint32_t, SDL_Texture*> targets_;
  uint32_t nextTarget_ = 1;
  RenderTarget current_;
  std::vector<Vertex> scratch_;
  SDL_Surface* scaled_ = nullptr;  // a picture stretched to the size drawn (DrawScaledDirect)
  // Makes scaled_ at least w x h (it only grows, so that draws of many sizes share it); false when
  // it cannot be made.
  bool GrowScaled(int w, int h) {
    if (scaled_ && scaled_->w >= w && scaled_->h >= h) return true;
    if (scaled_) {
      w = std::max(w, scaled_->w);
      h = std::max(h, scaled_->h);
      SDL_FreeSurface(scaled_);
    }
    scaled_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, detail::kRgbaFormat);
    return scaled_ != nullptr;
  }
  std::vector<Color32> turned_;  // a picture turned (DrawTurnedDirect)
  uint64_t directBlits_ = 0;
};

//------------------------------------------------------------------------------------------------
// [SECTION] Texture uploads
//------------------------------------------------------------------------------------------------

SDL_Texture* SdlBackend::Bind(const Texture& texture, BlendMode blend, Color32 modulate) {
  if (!last_ || lastId_ != texture.Id()) {
    last_ = &textures_[texture.Id()];
    lastId_ = texture.Id();
  }
  Upload& up = *last_;
  up.lastDrawn = frame_;
  if (!up.texture || up.width != texture.Width() || up.height != texture.Height()) {
    if (up.texture) SDL_DestroyTexture(up.texture);
    up.texture = SDL_CreateTexture(renderer_, uploadFormat_, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                   texture.Height());
    up.width = texture.Width();
    up.height = texture.Height();
    up.revision = 0;
    up.owner = texture.weak_from_this();
    up.blend = up.scale = -1;
    up.modulateSet = false;
    if (!up.texture) {
      Log::Errorf("Render: texture of {}x{} could not be created: {}", texture.Width(), texture.Height(),
                  SDL_GetError());
      textures_.erase(texture.Id());
      last_ = nullptr;
      return nullptr;
    }
  }
  if (up.revision != texture.Revision()) {
    const void* pixels = texture.Pixels().data();
    if (uploadFormat_ == detail::kRgbaFormat) {
      SDL_UpdateTexture(up.texture, nullptr, pixels, texture.Width() * 4);
    } else {
      std::vector<uint8_t> converted(size_t(texture.Width()) * size_t(texture.Height()) * 4);
      SDL_ConvertPixels(texture.Width(), texture.Height(), detail::kRgbaFormat, pixels, texture.Width() * 4,
                        uploadFormat_, converted.data(), texture.Width() * 4);
      SDL_UpdateTexture(up.texture, nullptr, converted.data(), texture.Width() * 4);
    }
    up.revision = texture.Revision();
  }
  if (up.blend != int(blend)) {
    SDL_SetTextureBlendMode(up.texture, ToSdl(blend));
    up.blend = int(blend);
  }
  const int scale = texture.Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (up.scale != scale) {
    SDL_SetTextureScaleMode(up.texture, SDL_ScaleMode(scale));
    up.scale = scale;
  }
  const uint32_t mod = uint32_t(modulate.r) | uint32_t(modulate.g) << 8 | uint32_t(modulate.b) << 16 |
                       uint32_t(modulate.a) << 24;
  if (!up.modulateSet || up.modulate != mod) {
    SDL_SetTextureColorMod(up.texture, modulate.r, modulate.g, modulate.b);
    SDL_SetTextureAlphaMod(up.texture, modulate.a);
    up.modulate = mod;
    up.modulateSet = true;
  }
  return up.texture;
}

// A picture drawn without an upload (DrawDirect) is kept track of like an uploaded one, so that
// its decoded pixels are given back in the same way once it is no longer drawn; its entry simply
// has no SDL copy until one is needed. Runs of draws of one picture cost a comparison.
void SdlBackend::MarkDrawn(const Texture& texture) {
  if (!last_ || lastId_ != texture.Id()) {
    last_ = &textures_[texture.Id()];
    lastId_ = texture.Id();
    if (!last_->texture) last_->owner = texture.weak_from_this();
  }
  last_->lastDrawn = frame_;
}

void SdlBackend::DropTexturesUndrawnFor(uint64_t frames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastDrawn > frames) {
      // A picture nobody draws needs no decoded pixels either, where it can decode them again.
      if (const std::shared_ptr<const Texture> owner = it->second.owner.lock()) owner->ReleasePixels();
      last_ = nullptr;
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

//------------------------------------------------------------------------------------------------
// [SECTION] Drawing
//------------------------------------------------------------------------------------------------

void SdlBackend::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices, BlendMode blend) {
  if (vertices.empty()) return;
  for (int i : indices) {
    if (i < 0 || size_t(i) >= vertices.size()) {
      Log::Errorf("Render: triangle index {} outside {} vertices; drawing skipped", i, vertices.size());
      return;
    }
  }
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    if (const auto rect = AsRect(vertices, indices)) {
      const float w = float(texture->Width()), h = float(texture->Height());
      const SDL_Rect src{int(std::lround(rect->uv.x * w)), int(std::lround(rect->uv.y * h)),
                         std::max(1, int(std::lround(rect->uv.w * w))),
                         std::max(1, int(std::lround(rect->uv.h * h)))};
      if (rect->flip == SDL_FLIP_NONE && (DrawDirect(*texture, src, rect->dst, rect->color, blend) ||
                                          DrawScaledDirect(*texture, src, rect->dst, rect->color, blend)))
        return;
      SDL_Texture* t = Bind(*texture, blend, rect->color);
      if (!t) return;
      SDL_RenderCopyExF(renderer_, t, &src, &rect->dst, 0, nullptr, SDL_RendererFlip(rect->flip));
      return;
    }
    sdlTexture = Bind(*texture, blend, {255, 255, 255, 255});
    if (!sdlTexture) return;
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  }
  size_t corners = indices.empty() ? vertices.size() : indices.size();
  corners -= corners % 3;
  auto corner = [&](size_t k) -> const Vertex& { return vertices[indices.empty() ? k : size_t(indices[k])]; };

  bool inside = true;
  if (texture)
    for (size_t k = 0; k < corners && inside; ++k) inside = detail::UvInside(corner(k));
  if (inside) {
    // Drawn in place; SDL takes the vertex colours and positions as they are.
    const std::span<const Vertex> drawn = indices.empty() ? vertices.first(corners) : vertices;
    const std::span<const int> order = indices.empty() ? indices : indices.first(corners);
    if (texture && DrawTrianglesDirect(*texture, drawn, order, blend)) return;
    SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(drawn.data()),
                       int(drawn.size()), order.empty() ? nullptr : order.data(), int(order.size()));
    if (texture) ForgetModulation(*texture);
    return;
  }
  scratch_.clear();
  for (size_t k = 0; k + 2 < corners; k += 3)
    detail::AppendWrappedTriangle(corner(k), corner(k + 1), corner(k + 2), texture->Wrap(),
                                  Vec2{texture->Width(), texture->Height()}, scratch_);
  if (DrawTrianglesDirect(*texture, scratch_, {}, blend)) return;
  SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(scratch_.data()),
                     int(scratch_.size()), nullptr, 0);
  ForgetModulation(*texture);
}

void SdlBackend::DrawQuad(const QuadDef& q) {
  if (q.size.x == 0 || q.size.y == 0) return;
  SDL_FRect dst{q.position.x - q.pivot.x * q.size.x, q.position.y - q.pivot.y * q.size.y, q.size.x, q.size.y};
  // Negative sizes mirror, as they do for scaled objects.
  bool flipX = q.flipX, flipY = q.flipY;
  SDL_FPoint centre{q.pivot.x * q.size.x, q.pivot.y * q.size.y};
  if (dst.w < 0) dst.x += dst.w, dst.w = -dst.w, centre.x = -centre.x, flipX = !flipX;
  if (dst.h < 0) dst.y += dst.h, dst.h = -dst.h, centre.y = -centre.y, flipY = !flipY;
  if (q.rotation == 0) {
    // Edges on whole pixels, each rounded on its own: quads that share an edge share its pixel
    // column, where rounding position and size apart could leave one uncovered between them.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    const float x1 = std::round(dst.x + dst.w), y1 = std::round(dst.y + dst.h);
    if (x1 <= x0 || y1 <= y0) return;
    dst = {x0, y0, x1 - x0, y1 - y0};
  }

  if (!q.texture) {
    // A solid quad: two triangles turned about the pivot.
    float rad = glm::radians(q.rotation);
    float c = std::cos(rad), s = std::sin(rad);
    Color32 col = ToColor32(q.color);
    Vec2 origin{dst.x + centre.x, dst.y + centre.y};
    Vertex v[4];
    const Vec2 corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    for (int i = 0; i < 4; ++i) {
      Vec2 d = corners[i] - origin;
      v[i] = {origin + Vec2{d.x * c - d.y * s, d.x * s + d.y * c}, col, {0, 0}};
    }
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, v, kQuad, q.blend);
    return;
  }
  SDL_Rect src{0, 0, q.texture->Width(), q.texture->Height()};
  const SDL_Rect* srcp = nullptr;
  if (q.source.width > 0 && q.source.height > 0) {
    src = {int(std::lround(q.source.x)), int(std::lround(q.source.y)), int(std::lround(q.source.width)),
           int(std::lround(q.source.height))};
    srcp = &src;
  }
  const Color32 modulate = ToColor32(q.color);
  if (q.rotation == 0 && !flipX && !flipY &&
      (DrawDirect(*q.texture, src, dst, modulate, q.blend) ||
       DrawScaledDirect(*q.texture, src, dst, modulate, q.blend)))
    return;
  if (q.rotation != 0 &&
      DrawTurnedDirect(*q.texture, srcp, dst, q.rotation, centre, flipX, flipY, modulate, q.blend))
    return;
  SDL_Texture* t = Bind(*q.texture, q.blend, modulate);
  if (!t) return;
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, srcp, &dst, q.rotation, &centre, SDL_RendererFlip(flip));
}

void SdlBackend::DrawLines(std::span<const Vec2> points, Color color, float width) {
  if (points.size() < 2) return;
  if (width <= 1.0f) {
    SetDrawColor(renderer_, color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderDrawLinesF(renderer_, reinterpret_cast<const SDL_FPoint*>(points.data()), int(points.size()));
    return;
  }
  static_assert(sizeof(Vec2) == sizeof(SDL_FPoint));
  // Thick lines: one quad per segment, as wide as asked, centred on the segment.
  Color32 col = ToColor32(color);
  scratch_.clear();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 d = points[i + 1] - points[i];
    float len = glm::length(d);
    if (len == 0) continue;
    Vec2 n = Vec2{-d.y, d.x} / len * (width / 2);
    Vertex a{points[i] + n, col, {}}, b{points[i + 1] + n, col, {}}, c{points[i + 1] - n, col, {}},
        e{points[i] - n, col, {}};
    scratch_.insert(scratch_.end(), {a, b, c, a, c, e});
  }
  if (scratch_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(scratch_.data()),
                     int(scratch_.size()), nullptr, 0);
}

//------------------------------------------------------------------------------------------------
// [SECTION] Direct blits
//------------------------------------------------------------------------------------------------

SDL_Surface* SdlBackend::DirectTarget(const Texture& texture, const SDL_Rect& src, Color32 modulate,
                                      BlendMode blend) const {
  if (blits_ == BlitPath::Sdl || current_) return nullptr;
  const bool plain = modulate == Color32{255, 255, 255, 255};
  if (blend != BlendMode::Alpha && !(blend == BlendMode::Replace && plain)) return nullptr;
  if (src.x < 0 || src.y < 0 || src.w < 1 || src.h < 1 || src.x + src.w > texture.Width() ||
      src.y + src.h > texture.Height())
    return nullptr;
  return DrawSurface();
}

// The common draw of a play scene, a picture at its own size on whole pixels, copied straight
// into the surface SDL's software renderer draws on (headless, or a window drawn in software) by
// soft_blit's kernels instead of through SDL's renderer: the same
// pixels (soft_blit.h), without SDL's per-draw work and with a faster blend. Reads the texture's
// pixels as they are now, so it needs no upload. False for every other draw, which SDL then does:
// a render target, a turned, scaled or partly outside source, additive or multiplying blends, a
// tinted Replace.
bool SdlBackend::DrawDirect(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                            Color32 modulate, BlendMode blend) {
  SDL_Surface* surface = DirectTarget(texture, src, modulate, blend);
  if (!surface) return false;
  // Whole pixels within reach of int, at the source's own size.
  constexpr float kFar = 1 << 24;
  if (dst.w != float(src.w) || dst.h != float(src.h) || !(std::abs(dst.x) < kFar) ||
      !(std::abs(dst.y) < kFar) || dst.x != std::floor(dst.x) || dst.y != std::floor(dst.y))
    return false;

  SDL_Rect viewport, area;
  SDL_RenderGetViewport(renderer_, &viewport);
  if (!DrawableArea(*surface, viewport, area)) return true;
  const SDL_Rect placed{int(dst.x) + viewport.x, int(dst.y) + viewport.y, src.w, src.h};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&placed, &area, &cut)) return true;

  MarkDrawn(texture);
  BlitInto(surface, cut,
           texture.Pixels().data() + ptrdiff_t(src.y + cut.y - placed.y) * texture.Width() +
               (src.x + cut.x - placed.x),
           texture.Width(), modulate, blend);
  return true;
}

bool SdlBackend::DrawableArea(const SDL_Surface& surface, const SDL_Rect& viewport, SDL_Rect& area) const {
  const SDL_Rect bounds{0, 0, surface.w, surface.h};
  if (!SDL_IntersectRect(&viewport, &bounds, &area)) return false;
  if (!SDL_RenderIsClipEnabled(renderer_)) return true;
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  clip.x += viewport.x, clip.y += viewport.y;
  return SDL_IntersectRect(&clip, &area, &area) == SDL_TRUE;
}

void SdlBackend::BlitInto(SDL_Surface* surface, const SDL_Rect& cut, const Color32* from, int fromStride,
                          Color32 modulate, BlendMode blend) {
  // Draws SDL still holds go first.
  SDL_RenderFlush(renderer_);
  const int pitch = surface->pitch / 4;
  const detail::BlitArea blit{
      .src = from,
      .srcStride = fromStride,
      .dst = static_cast<uint32_t*>(surface->pixels) + ptrdiff_t(cut.y) * pitch + cut.x,
      .dstStride = pitch,
      .width = cut.w,
      .height = cut.h};
  const detail::BlitKernel kernel = KernelOf(blits_);
  ++directBlits_;
  if (blend == BlendMode::Replace)
    detail::CopyOver(blit, kernel);
  else
    detail::BlendOver(blit, modulate, kernel);
}

// A picture drawn larger or smaller than its own size, upright, with a bilinear filter: SDL's
// software renderer stretches it into a new surface of the size drawn (SDL_SoftStretchLinear)
// and blends that over the screen. Here the stretch is SDL's own, into a surface kept from draw
// to draw, and the blend is soft_blit's, which gives SDL's pixels. False where SDL's steps
// differ: a point filter, other blends, a destination cut by a clip rectangle but not by the
// screen's edges (there SDL cuts the source in fractions of a texel).
bool SdlBackend::DrawScaledDirect(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                                  Color32 modulate, BlendMode blend) {
  if (texture.Filter() == FilterMode::Point) return false;
  SDL_Surface* surface = DirectTarget(texture, src, modulate, blend);
  if (!surface) return false;
  constexpr float kFar = 1 << 15;
  if (!(std::abs(dst.x) < kFar && std::abs(dst.y) < kFar && dst.w >= 1 && dst.h >= 1 && dst.w < kFar &&
        dst.h < kFar))
    return false;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  // SDL's software renderer takes the destination in whole pixels, cut toward zero.
  const SDL_Rect placed{int(dst.x) + viewport.x, int(dst.y) + viewport.y, int(dst.w), int(dst.h)};
  if (placed.w == src.w && placed.h == src.h) return false;

  SDL_Rect clip;
  if (!DrawableArea(*surface, viewport, clip)) return true;
  const bool pastEdges =
      placed.x < 0 || placed.y < 0 || placed.x + placed.w > surface->w || placed.y + placed.h > surface->h;
  SDL_Rect cut;
  if (!SDL_IntersectRect(&placed, &clip, &cut)) return true;
  if (!pastEdges && !SDL_RectEquals(&cut, &placed)) return false;

  if (!GrowScaled(placed.w, placed.h)) return false;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(texture.Pixels().data()), texture.Width(),
                                         texture.Height(), 32, texture.Width() * 4, detail::kRgbaFormat);
  if (!picture) return false;
  SDL_Rect from = src, to{0, 0, placed.w, placed.h};
  const int stretched = SDL_SoftStretchLinear(picture, &from, scaled_, &to);
  SDL_FreeSurface(picture);
  if (stretched != 0) return false;

  MarkDrawn(texture);
  const int scaledPitch = scaled_->pitch / 4;
  BlitInto(surface, cut,
           static_cast<const Color32*>(scaled_->pixels) + ptrdiff_t(cut.y - placed.y) * scaledPitch +
               (cut.x - placed.x),
           scaledPitch, modulate, blend);
  DropLargeScratch();
  return true;
}

// A turned picture, as SDL's software renderer turns it (SDL_RenderCopyEx): the source cut from
// the picture and stretched to the size drawn (SDL's stretch), turned about the centre into a
// transparent picture of the box it covers (soft_turn, SDL's arithmetic), and that blended over
// the screen (soft_blit). SDL makes three new surfaces for this at every draw. False where SDL
// takes other steps: quarter turns, a point filter, blends other than Alpha.
bool SdlBackend::DrawTurnedDirect(const Texture& texture, const SDL_Rect* srcp, const SDL_FRect& dst,
                                  double degrees, SDL_FPoint centre, bool flipX, bool flipY, Color32 modulate,
                                  BlendMode blend) {
  if (blits_ == BlitPath::Sdl || current_ || texture.Filter() == FilterMode::Point ||
      blend != BlendMode::Alpha)
    return false;
  if (!std::isfinite(degrees) || int(degrees / 90) == degrees / 90) return false;
  SDL_Surface* surface = DrawSurface();
  if (!surface) return false;
  constexpr float kFar = 1 << 14;
  if (!(std::abs(dst.x) < kFar && std::abs(dst.y) < kFar && dst.w >= 1 && dst.h >= 1 && dst.w < kFar &&
        dst.h < kFar && std::abs(centre.x) < kFar && std::abs(centre.y) < kFar))
    return false;
  const SDL_Rect whole{0, 0, texture.Width(), texture.Height()};
  SDL_Rect src = whole;
  if (srcp && !SDL_IntersectRect(srcp, &whole, &src)) return true;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  const SDL_Rect placed{int(dst.x) + viewport.x, int(dst.y) + viewport.y, int(dst.w), int(dst.h)};

  // The picture at the size drawn.
  const Color32* pixels = texture.Pixels().data();
  int stride = texture.Width();
  if (!SDL_RectEquals(&src, &whole) || src.w != placed.w || src.h != placed.h) {
    if (!GrowScaled(placed.w, placed.h)) return false;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels), texture.Width(), texture.Height(),
                                           32, texture.Width() * 4, detail::kRgbaFormat);
    if (!picture) return false;
    SDL_Rect to{0, 0, placed.w, placed.h};
    int rc;
    if (src.w == placed.w && src.h == placed.h) {
      SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
      rc = SDL_BlitSurface(picture, &src, scaled_, &to);
    } else {
      rc = SDL_SoftStretchLinear(picture, &src, scaled_, &to);
    }
    SDL_FreeSurface(picture);
    if (rc != 0) return false;
    pixels = static_cast<const Color32*>(scaled_->pixels);
    stride = scaled_->pitch / 4;
  }
  const Vec2 about{centre.x, centre.y};
  const detail::TurnedBox box = detail::TurnedBounds(placed.w, placed.h, degrees, about);
  if (box.width < 1 || box.height < 1) return true;
  detail::TurnPicture(pixels, placed.w, placed.h, stride, box, about, flipX, flipY, turned_);

  SDL_Rect clip;
  if (!DrawableArea(*surface, viewport, clip)) return true;
  const SDL_Rect covered{placed.x + box.x, placed.y + box.y, box.width, box.height};
  SDL_Rect cut;
  MarkDrawn(texture);
  if (!SDL_IntersectRect(&covered, &clip, &cut)) return true;
  BlitInto(surface, cut, turned_.data() + ptrdiff_t(cut.y - covered.y) * box.width + (cut.x - covered.x),
           box.width, modulate, BlendMode::Alpha);
  DropLargeScratch();
  return true;
}

// Textured triangles into the same surface, for the same reason: SDL's software renderer fills
// a triangle with two 64-bit divisions per pixel, which for a full-screen picture with a moving,
// wrapping texture (water caustics, rays of light) is most of a frame. The list is taken apart as
// SDL takes it apart (detail/triangle_batch.h): the rectangles it would copy are still copied by
// SDL, as are triangles with more than one colour; the triangles are filled by soft_triangle's
// kernel, which gives SDL's pixels. False where SDL draws the whole list: a render target, no
// software surface, corners so far out that SDL's integer arithmetic would overflow.
bool SdlBackend::DrawTrianglesDirect(const Texture& texture, std::span<const Vertex> v,
                                     std::span<const int> indices, BlendMode blend) {
  if (blits_ == BlitPath::Sdl || current_) return false;
  SDL_Surface* surface = DrawSurface();
  if (!surface) return false;
  constexpr float kReach = 4096;
  for (const Vertex& p : v)
    if (!(std::abs(p.position.x) < kReach && std::abs(p.position.y) < kReach) || !detail::UvInside(p))
      return false;
  if (v.size() < 3) return true;

  SDL_Rect viewport, clip;
  SDL_RenderGetViewport(renderer_, &viewport);
  // Nothing to fill leaves the batch's own steps as they are (the rectangles still go to SDL).
  if (!DrawableArea(*surface, viewport, clip)) clip = SDL_Rect{0, 0, 0, 0};
  const detail::TriangleTarget target{.pixels = static_cast<uint32_t*>(surface->pixels),
                                      .stride = surface->pitch / 4,
                                      .width = surface->w,
                                      .height = surface->h,
                                      .clipX = clip.x,
                                      .clipY = clip.y,
                                      .clipW = clip.w,
                                      .clipH = clip.h,
                                      .alpha = surface->format->Amask != 0,
                                      .kernel = KernelOf(blits_)};
  const int texW = texture.Width(), texH = texture.Height();
  const detail::TriangleSource source{texture.Pixels().data(), texW, texH};
  const detail::TriangleBlend fill = blend == BlendMode::Additive   ? detail::TriangleBlend::Add
                                     : blend == BlendMode::Multiply ? detail::TriangleBlend::Mod
                                     : blend == BlendMode::Replace  ? detail::TriangleBlend::None
                                                                    : detail::TriangleBlend::Blend;
  MarkDrawn(texture);
  ++directBlits_;
  SDL_RenderFlush(renderer_);
  bool queued = false;  // SDL holds draws of its own that must land first
  auto sameColour = [&](int a, int b) { return v[size_t(a)].color == v[size_t(b)].color; };

  detail::TriangleBatchSteps steps;
  steps.rect = [&](int a, int b, int colour) {
    const Vertex &pa = v[size_t(a)], &pb = v[size_t(b)];
    const Color32 col = v[size_t(colour)].color;
    SDL_Rect s{int(pa.uv.x * float(texW)), int(pa.uv.y * float(texH)), 0, 0};
    s.w = int(pb.uv.x * float(texW) - float(s.x));
    s.h = int(pb.uv.y * float(texH) - float(s.y));
    const SDL_FRect d{pa.position.x, pa.position.y, pb.position.x - pa.position.x,
                      pb.position.y - pa.position.y};
    if (s.w != 0 && s.h != 0) {
      SDL_Texture* t = Bind(texture, blend, col);
      if (!t) return;
      int flip = 0;
      if (s.w < 0) flip |= SDL_FLIP_HORIZONTAL, s.w = -s.w, s.x -= s.w;
      if (s.h < 0) flip |= SDL_FLIP_VERTICAL, s.h = -s.h, s.y -= s.h;
      if (flip)
        SDL_RenderCopyExF(renderer_, t, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
      else
        SDL_RenderCopyF(renderer_, t, &s, &d);
      queued = true;
    } else if (d.w != 0 && d.h != 0) {
      // SDL fills a rectangle of no texels with the corners' colour.
      Uint8 r, g, bl, al;
      SDL_BlendMode mode;
      SDL_GetRenderDrawColor(renderer_, &r, &g, &bl, &al);
      SDL_GetRenderDrawBlendMode(renderer_, &mode);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &d);
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      SDL_SetRenderDrawColor(renderer_, r, g, bl, al);
      queued = true;
    }
  };
  steps.triangle = [&](int k0, int k1, int k2) {
    if (!sameColour(k0, k1) || !sameColour(k0, k2)) {
      // Colours blended across the triangle: rare, left to SDL.
      SDL_Texture* t = Bind(texture, blend, {255, 255, 255, 255});
      if (!t) return;
      const Vertex tri[3] = {v[size_t(k0)], v[size_t(k1)], v[size_t(k2)]};
      SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(tri), 3, nullptr, 0);
      ForgetModulation(texture);
      queued = true;
      return;
    }
    if (queued) SDL_RenderFlush(renderer_), queued = false;
    detail::TrianglePoint s[3], d[3];
    const int ks[3] = {k0, k1, k2};
    for (int i = 0; i < 3; ++i) {
      const Vertex& p = v[size_t(ks[i])];
      s[i] = {int(p.uv.x * float(texW)), int(p.uv.y * float(texH))};
      d[i] = {(int(p.position.x) + viewport.x) * 2, (int(p.position.y) + viewport.y) * 2};
    }
    detail::BlitTriangle(source, s, target, d, v[size_t(k0)].color, fill);
  };
  detail::WalkTriangles(v, indices, true, steps);
  return true;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Targets and read back
//------------------------------------------------------------------------------------------------

RenderTarget SdlBackend::CreateRenderTarget(int width, int height) {
  if (width < 1 || height < 1 || width > maxTextureSide_ || height > maxTextureSide_) {
    Log::Errorf("Render: render target size {}x{} refused (sides must be 1..{})", width, height,
                maxTextureSide_);
    return {};
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, uploadFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    Log::Errorf("Render: render target of {}x{} could not be created: {}", width, height, SDL_GetError());
    return {};
  }
  RenderTarget handle{nextTarget_++};
  targets_[handle.id] = t;
  // Start transparent, whatever the driver leaves in new memory.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, previous);
  return handle;
}

void SdlBackend::DestroyRenderTarget(RenderTarget target) {
  auto it = targets_.find(target.id);
  if (it == targets_.end()) return;
  if (current_ == target) SetTarget({});
  SDL_DestroyTexture(it->second);
  targets_.erase(it);
}

bool SdlBackend::SetTarget(RenderTarget target) {
  SDL_Texture* t = nullptr;
  if (target) {
    auto it = targets_.find(target.id);
    if (it == targets_.end()) {
      Log::Errorf("Render: unknown render target {}", target.id);
      return false;
    }
    t = it->second;
  }
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    Log::Errorf("Render: render target {} could not be selected: {}", target.id, SDL_GetError());
    return false;
  }
  current_ = target;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

TexturePtr SdlBackend::ReadPixels(std::optional<IntRect> area) {
  const IntSize size = TargetSize();
  const IntRect r = area.value_or(IntRect{0, 0, size.width, size.height});
  if (r.width < 1 || r.height < 1) {
    ReadPixelsInto(r, {});  // reports the refused area
    return nullptr;
  }
  std::vector<Color32> pixels(size_t(r.width) * size_t(r.height));
  if (!ReadPixelsInto(r, pixels)) return nullptr;
  return Texture::FromPixels(r.width, r.height, std::move(pixels));
}

// SDL's software renderer draws a scaled, bilinear picture into a target with nothing under it
// to blend (Replace, untinted) as one SDL_SoftStretchLinear of the picture's pixels, whose
// arithmetic is the same for every order of the four bytes: done here on the picture's own
// pixels it gives those pixels without an upload of the picture, a target or a read back.
TexturePtr SdlBackend::ScaledCopy(const Texture& texture, IntRect part, IntSize size) {
  if (blits_ == BlitPath::Sdl || texture.Filter() == FilterMode::Point)
    return RenderBackend::ScaledCopy(texture, part, size);
  if (size.width < 1 || size.height < 1 || size.width > maxTextureSide_ || size.height > maxTextureSide_ ||
      part.x < 0 || part.y < 0 || part.width < 1 || part.height < 1 ||
      part.x + part.width > texture.Width() || part.y + part.height > texture.Height()) {
    Log::Errorf("Render: scaled copy of {}x{} at ({}, {}) of a {}x{} picture to {}x{} refused", part.width,
                part.height, part.x, part.y, texture.Width(), texture.Height(), size.width, size.height);
    return nullptr;
  }
  std::vector<Color32> pixels(size_t(size.width) * size_t(size.height));
  detail::SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(texture.Pixels().data()),
                                                             texture.Width(), texture.Height(), 32,
                                                             texture.Width() * 4, detail::kRgbaFormat));
  detail::SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.width, size.height, 32,
                                                           size.width * 4, detail::kRgbaFormat));
  const SDL_Rect src = ToSdl(part);
  SDL_Rect dst{0, 0, size.width, size.height};
  if (!from || !to || SDL_SoftStretchLinear(from.get(), &src, to.get(), &dst) != 0) {
    Log::Errorf("Render: scaled copy of a {}x{} picture to {}x{} failed: {}", texture.Width(),
                texture.Height(), size.width, size.height, SDL_GetError());
    return nullptr;
  }
  return Texture::FromPixels(size.width, size.height, std::move(pixels));
}

bool SdlBackend::ReadPixelsInto(IntRect r, std::span<Color32> out) {
  const IntSize size = TargetSize();
  if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || r.x + r.width > size.width ||
      r.y + r.height > size.height) {
    Log::Errorf("Render: read of {}x{} at ({}, {}) lies outside the {}x{} target", r.width, r.height, r.x,
                r.y, size.width, size.height);
    return false;
  }
  if (out.size() != size_t(r.width) * size_t(r.height)) {
    Log::Errorf("Render: read of {}x{} pixels into a buffer of {}", r.width, r.height, out.size());
    return false;
  }
  // SDL reads relative to the viewport; read in target pixels.
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  const SDL_Rect rect = ToSdl(r);
  const int rc = SDL_RenderReadPixels(renderer_, &rect, detail::kRgbaFormat, out.data(), r.width * 4);
  SDL_RenderSetViewport(renderer_, &viewport);
  if (rc != 0) {
    Log::Errorf("Render: pixels could not be read: {}", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
  TexturePtr shot = ReadPixels(std::nullopt);
  if (!shot) return false;
  std::vector<uint8_t> png = shot->EncodePng();
  // Encoding and writing each log their own failure, the latter with the path.
  return !png.empty() && Files::WriteAtomic(file, png);
}

// Full screen on the desktop is a request to the window manager, carried out at its own pace. On a
// bare X server (a kiosk, a virtual display) there is none: SDL then takes the window for the
// display's size before the X server has made it so, and frames are drawn for a size the window
// does not have yet. There the back end covers the display itself with a borderless window of the
// display's size, which SDL resizes before it returns. Either way the size change reaches the
// renderer as an ordinary resize, and Renderer follows the output's size each frame.
bool SdlBackend::SetFullscreen(bool on) {
  SDL_Window* window = Window();
  if (!window) return false;
  if (on == fullscreen_) return true;
  if (on) {
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    if (!detail::HasWindowManager(window)) {
      CoverDisplay(window);
    } else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      Log::Warningf("Render: full screen could not be entered: {}", SDL_GetError());
      return false;
    }
  } else if (coveringDisplay_) {
    coveringDisplay_ = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
  } else if (SDL_SetWindowFullscreen(window, 0) != 0) {
    Log::Warningf("Render: full screen could not be left: {}", SDL_GetError());
    return false;
  }
  fullscreen_ = on;
  return true;
}

void SdlBackend::CoverDisplay(SDL_Window* window) {
  SDL_Rect display{0, 0, windowed_.w, windowed_.h};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, display.x, display.y);
  SDL_SetWindowSize(window, display.w, display.h);
  SDL_RaiseWindow(window);
  coveringDisplay_ = true;
}

}  // namespace

//------------------------------------------------------------------------------------------------
// [SECTION] Factories
//------------------------------------------------------------------------------------------------

namespace {

// A remembered place may be on a monitor that is gone: then the window would open out of sight.
bool OnSomeDisplay(const IntRect& place) {
  if (place.width < 64 || place.height < 64 || place.width > kMaxTextureSide ||
      place.height > kMaxTextureSide)
    return false;
  const SDL_Point middle{place.x + place.width / 2, place.y + place.height / 2};
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
  }
  return false;
}

void SetIcon(SDL_Window* window, const Texture& icon) {
  std::span<const Color32> pixels = icon.Pixels();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), icon.Width(), icon.Height(), 32,
                                         icon.Width() * 4, detail::kRgbaFormat);
  if (!surface) {
    Log::Warningf("Render: the window icon could not be set: {}", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<RenderBackend> CreateHeadlessBackend(const HeadlessBackendDef& def) {
  if (def.width < 1 || def.height < 1 || def.width > kMaxTextureSide || def.height > kMaxTextureSide) {
    Log::Errorf("Render: headless size {}x{} refused", def.width, def.height);
    return nullptr;
  }
  // The software renderer on a plain surface needs no video subsystem and no display. The direct
  // blits write this format (ARGB words).
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, def.width, def.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Errorf("Render: headless surface could not be created: {}", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Errorf("Render: software renderer could not be created: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SdlBackend>(renderer, nullptr, surface, false, def.blits);
}

std::unique_ptr<RenderBackend> CreateWindowBackend(const WindowBackendDef& def) {
  bool videoStarted = false;
  SDL_Window* window = static_cast<SDL_Window*>(def.window);
  SDL_Window* owned = nullptr;
  if (!window) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Errorf("Render: no display for a window: {}", SDL_GetError());
      return nullptr;
    }
    videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (def.resizable ? SDL_WINDOW_RESIZABLE : 0);
    IntRect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), def.width, def.height};
    if (def.place && OnSomeDisplay(*def.place)) place = *def.place;
    owned = window = SDL_CreateWindow(def.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window) {
      Log::Errorf("Render: window could not be opened: {}", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
  }
  SDL_Renderer* renderer = nullptr;
  const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (def.drawing != WindowDrawing::Software || driverChosen) {
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) Log::Warningf("Render: no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  if (renderer && def.drawing == WindowDrawing::Auto && !driverChosen) {
    if (const std::string rasterizer = detail::SoftwareRasterizer(renderer); !rasterizer.empty()) {
      Log::Infof("Render: the accelerated renderer draws on the CPU ({}); drawing in software", rasterizer);
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer) {
    // SDL would show a software window's surface through an accelerated renderer of its own, by
    // default: on a CPU rasterizer that one present costs more than all the drawing. The window
    // system's own framebuffer (shared memory on X11) costs a copy.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    Log::Errorf("Render: no renderer for the window: {}", SDL_GetError());
    if (owned) SDL_DestroyWindow(owned);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (def.icon) SetIcon(window, *def.icon);
  auto backend = std::make_unique<SdlBackend>(renderer, owned, nullptr, videoStarted, BlitPath::Vector);
  backend->KeepVSyncWish(def.vsync);
  return backend;
}

}  // namespace fh
