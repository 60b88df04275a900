// RenderComponent: the part every visible component shares (sprites, meshes, text, particles,
// lines), and the context a camera hands it to draw.
//
// While enabled in an active object a render component is listed with the Renderer, which asks it
// to draw once per camera whose culling mask holds the object's layer. Cameras draw their
// components back to front: by sorting layer (its value in the Renderer's table of layer names),
// then `sortingOrder` (higher in front), then by distance along the camera's forward axis (farther
// first), then in the order they were enabled.
//
// `bounds()` is the world-space box around what it draws (z extent 0 for flat things); an empty
// component answers a zero-size box at its position.
#pragma once

#include <cstdint>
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

/// Where one camera draws: the back end with its viewport set, and world-to-pixel mapping.
struct DrawContext {
  RenderBackend& backend;
  const Camera& camera;
  /// World point to viewport pixels (origin top-left, y down); z keeps the camera-space depth.
  Mat4 worldToPixels{1.0f};
  /// Pixels per world unit at this camera.
  float pixelsPerUnit = 1.0f;

  Vec2 ToPixels(Vec3 world) const {
    Vec4 p = worldToPixels * Vec4(world, 1.0f);
    return {p.x, p.y};
  }
  /// The local-to-pixels matrix of an object: worldToPixels * localToWorld.
  Mat4 ObjectToPixels(const Mat4& localToWorld) const { return worldToPixels * localToWorld; }
};

class RenderComponent : public Component {
  FH_COMPONENT(RenderComponent, Component)
 public:
  SortingLayer sortingLayer;
  /// Higher draws in front within a sorting layer.
  int sortingOrder = 0;

  /// World-space box around what it draws.
  virtual Bounds bounds() const;
  /// Draws itself for one camera.
  virtual void Draw(DrawContext& /*ctx*/) {}

  /// The sorting layer's name ("Default" when given by a value without a name).
  std::string sortingLayerName() const;
  void setSortingLayerName(std::string name) { sortingLayer = {std::move(name), 0}; }

  void OnEnable() override;
  void OnDisable() override;

  // Renderer bookkeeping.
  int renderSlot = -1;
  uint64_t enableSequence = 0;
};

}  // namespace fh
