// RenderBackend: the drawing surface under everything on screen, a window or an in-memory picture.
//
// A back end draws in pixels of its current target, origin at the top-left corner, y down. A
// frame is:
//   BeginFrame(clear)  -> the output becomes the target, viewport and clip are reset, cleared;
//   Draw...            -> triangles, quads and lines in call order (later draws cover earlier);
//   EndFrame()         -> shown on the window (a headless back end just finishes drawing).
// Render targets are pictures of their own that can be drawn into between SetTarget(t) and
// SetTarget({}) and read back; ReadPixels reads the current target as RGBA.
//
// Textures (`Texture`) are uploaded lazily on first draw and again after their pixels change;
// the back end drops its copy once the texture dies. Texture coordinates are normalized with
// v = 0 at the top row; outside [0, 1] they tile or clamp by the texture's wrap mode.
//
// Two implementations, peers behind this interface, both on SDL's renderer:
//   CreateWindowBackend   - a window (given or created), drawn by the accelerated renderer, or
//                           where that is a software rasterizer itself, by the same software
//                           path as headless into the window's surface (WindowDrawing);
//   CreateHeadlessBackend - the software renderer on an in-memory picture; needs no display.
// Failures (no window, a lost target) are logged; creation returns nullptr, draws are skipped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace fh {

/// A rectangle in whole pixels, top-left corner at (x, y).
struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct IntSize {
  int width = 0, height = 0;
  friend bool operator==(const IntSize&, const IntSize&) = default;
};

/// One corner of a triangle: position in target pixels, colour (multiplies the texture), texture
/// coordinate.
struct Vertex {
  Vec2 position;
  Color32 color;
  Vec2 uv;
};

/// How drawn pixels combine with the target: alpha blending (the default), adding, multiplying,
/// or replacing.
enum class BlendMode { Alpha, Additive, Multiply, Replace };

/// A textured rectangle turned about its pivot.
struct QuadDef {
  /// Null draws a solid rectangle of `color`.
  const Texture* texture = nullptr;
  /// Part of the texture to draw, in texture pixels; zero width or height means all of it.
  Rect source = {};
  /// Where the pivot lands, in target pixels.
  Vec2 position = {0, 0};
  /// Drawn size in pixels.
  Vec2 size = {0, 0};
  /// The point of the quad that sits on `position` and that it turns about; (0, 0) top-left,
  /// (1, 1) bottom-right.
  Vec2 pivot = {0.5f, 0.5f};
  /// Degrees, clockwise on screen.
  float rotation = 0;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
};

/// A picture the back end can draw into; a handle that is 0 when absent.
struct RenderTarget {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RenderTarget&, const RenderTarget&) = default;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// The renderer's name as SDL reports it ("software", "opengl", ...).
  virtual std::string Name() const = 0;
  /// Size of the output (window drawable or headless picture) in pixels.
  virtual IntSize OutputSize() const = 0;
  /// Size of the current target in pixels.
  virtual IntSize TargetSize() const = 0;
  /// The largest texture side the renderer takes (kMaxTextureSide when it sets no limit).
  virtual int MaxTextureSize() const = 0;

  // Frame ------------------------------------------------------------------------------------
  virtual void BeginFrame(Color clear) = 0;
  /// Fills the whole current target with `color`, ignoring viewport and clip.
  virtual void Clear(Color color) = 0;
  virtual void EndFrame() = 0;

  /// Draws happen relative to the viewport and are cut to it; nullopt is the whole target.
  virtual void SetViewport(std::optional<IntRect> viewport) = 0;
  /// Draws are cut to the clip rectangle (viewport coordinates); nullopt switches clipping off.
  virtual void SetClip(std::optional<IntRect> clip) = 0;

  // Drawing ----------------------------------------------------------------------------------
  /// Triangles: every three `indices` (or, with none, every three vertices) make one. A null
  /// texture draws vertex colours only. Indices out of range skip the call (logged).
  virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices = {}, BlendMode blend = BlendMode::Alpha) = 0;
  virtual void DrawQuad(const QuadDef& quad) = 0;
  /// A polyline through `points`; `width` in pixels (1 is the thinnest line).
  virtual void DrawLines(std::span<const Vec2> points, Color color, float width = 1.0f) = 0;

  // Targets and read back --------------------------------------------------------------------
  /// A new target of `width` x `height` pixels, cleared to transparent; absent on failure.
  virtual RenderTarget CreateRenderTarget(int width, int height) = 0;
  /// Destroying the current target makes the output current again.
  virtual void DestroyRenderTarget(RenderTarget target) = 0;
  /// `{}` selects the output. False (logged) for an unknown target. Resets viewport and clip.
  virtual bool SetTarget(RenderTarget target) = 0;
  virtual RenderTarget CurrentTarget() const = 0;
  /// The current target's pixels (or the part `area` of it) as RGBA; nullptr on failure.
  virtual TexturePtr ReadPixels(std::optional<IntRect> area = std::nullopt) = 0;
  /// The same into the caller's `out` (area.width * area.height pixels, rows top first), with
  /// nothing allocated: the way to probe a pixel or a small area every frame. False (logged) for
  /// an area outside the target, a buffer of another size or a failed read.
  virtual bool ReadPixelsInto(IntRect area, std::span<Color32> out) {
    TexturePtr t = ReadPixels(area);
    if (!t || t->Pixels().size() != out.size()) return false;
    std::copy(t->Pixels().begin(), t->Pixels().end(), out.begin());
    return true;
  }
  /// Writes the current target as a PNG file, replacing it atomically; false (logged) on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  /// The part `part` (texture pixels) of `texture` scaled to `size`, a new texture with the pixels
  /// this back end draws when it scales that part to that size replacing what is under it;
  /// nullptr (logged) when it cannot. The default draws it into a render target and reads that
  /// back (which uploads the picture); the software renderer scales the pixels themselves, with
  /// nothing else made.
  virtual TexturePtr ScaledCopy(const Texture& texture, IntRect part, IntSize size);
  /// Gives back the drawing copy of every picture not drawn in the last `frames` frames, and its
  /// decoded pixels where the picture can decode them again (it does, when next drawn). The
  /// renderer calls it a few frames into every scene, so that what the scene left behind goes.
  virtual void ReleaseUndrawn(int frames) { (void)frames; }
  /// Gives back every drawing copy, and the decoded pixels of every picture that can decode them
  /// again, whether this back end ever drew it or not (a scene decodes the pictures it names as it
  /// loads, hidden and off-screen ones too). The renderer calls it as a scene is left, before the
  /// next one loads, so that two scenes' pictures are never held at once.
  virtual void ReleaseAll() {}
  /// How many draws so far the back end copied with its own blend kernels instead of through
  /// SDL's renderer (see BlitPath): for tests and measurements of which path a frame takes.
  virtual uint64_t directBlits() const { return 0; }

  // Window ------------------------------------------------------------------------------------
  /// A window back end fills the screen (true) or goes back to its window; the next frame draws
  /// at the new size. False (logged) when it could not; always false without a window.
  virtual bool SetFullscreen(bool on) {
    (void)on;
    return false;
  }
  virtual bool fullscreen() const { return false; }
  /// Brings the window to the front and restores it when minimized (nothing headless).
  virtual void RaiseWindow() {}
  /// The window's place on the desktop and its size in screen coordinates while it is a window
  /// (not full screen, not minimized); nullopt otherwise and headless.
  virtual std::optional<IntRect> WindowPlace() const { return std::nullopt; }

  /// Whether presenting a frame waits for the display's vertical blank. Headless there is no
  /// display: the wish is kept and waits for nothing.
  virtual bool VSync() const { return vsync_; }
  /// Turns that wait on or off; false (kept as before) when the renderer cannot change it.
  virtual bool SetVSync(bool on) {
    vsync_ = on;
    return true;
  }

 protected:
  bool vsync_ = true;
};

/// How the headless back end draws an unturned, unscaled, unmirrored picture, alpha-blended
/// (perhaps tinted) or replacing: with its own blend in the widest vectors the CPU has (`Vector`:
/// eight pixels at a time with AVX2, else four with SSE2), four at a time (`Sse2`), one at a time
/// in plain C++ (`Portable`, what CPUs without either run), or through SDL's renderer like every
/// other draw (`Sdl`). All give the same pixels; the choice is there for tests and measurements.
enum class BlitPath { Vector, Sse2, Portable, Sdl };

struct HeadlessBackendDef {
  int width = 1024;
  int height = 768;
  BlitPath blits = BlitPath::Vector;
};

/// How a window draws its frames. `Accelerated` is SDL's accelerated renderer (OpenGL and the
/// like), every draw a call into it. `Software` draws the frame as the headless back end does,
/// pictures at their own size blended by the engine's own kernels, straight into the window's
/// surface, and shows it with one present. `Auto` takes `Software` where the accelerated renderer
/// is a software rasterizer itself (llvmpipe, softpipe, SwiftShader: no GPU driver, a virtual
/// display), where a frame through it costs many times the software path, and `Accelerated`
/// elsewhere. SDL's SDL_RENDER_DRIVER setting, when the user gives one, wins over all three.
enum class WindowDrawing { Auto, Accelerated, Software };

/// True when a GL driver's name (its GL_RENDERER string) is one of the CPU rasterizers for which
/// `WindowDrawing::Auto` draws in software.
bool IsCpuRasterizer(std::string_view glRenderer);

struct WindowBackendDef {
  /// An existing SDL_Window to draw on (not owned); when null the back end opens its own window.
  void* window = nullptr;
  std::string title = "Fernhollow";
  int width = 1024;
  int height = 768;
  /// Where the window opens (a remembered place): position and size in screen coordinates. A
  /// place whose middle is on no display is not used: the window opens centred at width x height.
  std::optional<IntRect> place;
  /// The window's icon (RGBA); none keeps the system's.
  TexturePtr icon;
  bool resizable = true;
  bool vsync = true;
  WindowDrawing drawing = WindowDrawing::Auto;
};

/// The software renderer on an in-memory picture; nullptr (logged) on a bad size.
std::unique_ptr<RenderBackend> CreateHeadlessBackend(const HeadlessBackendDef& def = {});
/// The accelerated renderer on a window (software if the system has no accelerated one);
/// nullptr (logged) when no window can be opened.
std::unique_ptr<RenderBackend> CreateWindowBackend(const WindowBackendDef& def = {});

}  // namespace fh
