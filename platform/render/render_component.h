// RenderComponent: the part every visible component shares (sprites, meshes, text, particles,
// lines), and the context a camera hands it to draw.
//
// While enabled in an active object a render component is listed with the Renderer, which asks it
// to draw once per camera whose culling mask holds the object's layer. Cameras draw their
// components back to front: by sorting layer (its value in the Renderer's table of layer names),
// then `sortingOrder` (higher in front), then farther first (by depth along the camera's forward
// axis, or by distance from it: Camera::transparencySortMode), then in the order they were enabled.
//
// `bounds()` is the world-space box around what it draws (z extent 0 for flat things); an empty
// component answers a zero-size box at its position. A camera does not ask a component to draw
// when that box lies wholly outside its view, for the kinds whose box is known to hold all they
// draw (`boundsCoverDrawing`); what does get drawn sends nothing to the back end for quads and
// triangles wholly outside the viewport.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/render/render_backend.h"

namespace fh {

class Camera;

/// A sorting layer named in data ("Foreground") or given by its value (2); see
/// Renderer::SetSortingLayers. An empty name means "use `value`".
struct SortingLayer {
  std::string name;
  int value = 0;
};

/// A 2D affine map, p -> cx * p.x + cy * p.y + ct: an object's local plane z = 0 in pixels.
struct Affine2 {
  Vec2 cx{1, 0}, cy{0, 1}, ct{0, 0};
  Vec2 operator()(float x, float y) const { return cx * x + cy * y + ct; }
};

/// Where one camera draws: the back end with its viewport set, and world-to-pixel mapping.
struct DrawContext {
  RenderBackend& backend;
  const Camera& camera;
  /// World point to viewport pixels (origin top-left, y down); z keeps the camera-space depth.
  Mat4 worldToPixels{1.0f};
  /// Pixels per world unit at this camera.
  float pixelsPerUnit = 1.0f;
  /// The viewport's size in pixels; what lies wholly outside it is not sent to the back end.
  Vec2 viewSize{0, 0};
  /// The viewport is the whole target (the usual full-screen camera).
  bool wholeTarget = false;

  Vec2 ToPixels(Vec3 world) const {
    Vec4 p = worldToPixels * Vec4(world, 1.0f);
    return {p.x, p.y};
  }
  /// The local-to-pixels matrix of an object: worldToPixels * localToWorld.
  Mat4 ObjectToPixels(const Mat4& localToWorld) const { return worldToPixels * localToWorld; }
  /// The same for the object's plane z = 0 alone: the x and y rows of ObjectToPixels' x, y and
  /// translation columns (the same sums, a third of the work).
  Affine2 PlaneToPixels(const Mat4& localToWorld) const {
    auto column = [&](const Vec4& b) {
      return Vec2(worldToPixels[0]) * b.x + Vec2(worldToPixels[1]) * b.y + Vec2(worldToPixels[2]) * b.z +
             Vec2(worldToPixels[3]) * b.w;
    };
    return {column(localToWorld[0]), column(localToWorld[1]), column(localToWorld[3])};
  }
  /// False when the pixel box [lo, hi] lies wholly outside the viewport. A pixel of slack on each
  /// side: the back end rounds edges to whole pixels, and a sliver it would show must not be lost.
  bool Visible(Vec2 lo, Vec2 hi) const {
    return hi.x > -1.0f && hi.y > -1.0f && lo.x < viewSize.x + 1.0f && lo.y < viewSize.y + 1.0f;
  }
};

class RenderComponent : public Component {
  FH_COMPONENT(RenderComponent, Component)
 public:
  SortingLayer sortingLayer;
  /// Higher draws in front within a sorting layer.
  int sortingOrder = 0;
  /// A world rectangle (x, y from its lower-left corner) outside which nothing of it is drawn:
  /// a scrolling page's things stay inside the page's area (set by ScrollableArea's clip).
  std::optional<Rect> worldClip;

  /// World-space box around what it draws.
  virtual Bounds bounds() const;
  /// True when bounds() holds everything Draw() can put on screen, so that a camera may skip a
  /// component whose box lies outside its view. False (never skipped) unless a kind says so.
  virtual bool boundsCoverDrawing() const { return false; }
  /// Draws itself for one camera.
  virtual void Draw(DrawContext& /*ctx*/) {}

  /// The sorting layer's name ("Default" when given by a value without a name).
  std::string sortingLayerName() const;
  void setSortingLayerName(std::string name) { sortingLayer = {std::move(name), 0}; }

  void OnEnable() override;
  void OnDisable() override;

  // Renderer bookkeeping: the slot in its list, the order enabled, and the value of a named
  // sorting layer as last looked up (for `layerTable`, the renderer's count of layer tables).
  int renderSlot = -1;
  uint64_t enableSequence = 0;
  std::string layerName;
  int layerValue = 0;
  uint64_t layerTable = 0;
};

}  // namespace fh
