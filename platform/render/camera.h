// Camera: an orthographic view of the 2D world, drawn into the screen or a render texture.
//
// The camera looks along its forward axis (+z when unrotated); `orthographicSize` is half the
// view's height in world units, the width follows the aspect of its pixel rectangle. Screen points
// are pixels with the origin at the bottom-left corner of the screen and z the distance in front
// of the camera in world units; viewport points are the same in [0, 1] across the camera's rect.
//
// What it draws is ordered back to front as the Renderer says; `transparencySortMode` chooses
// whether "back" is depth along the view direction or distance from the camera's position.
//
// The main camera is the first enabled camera tagged "MainCamera" (Camera::main()).
#pragma once

#include "platform/core/component.h"
#include "platform/physics/ray.h"
#include "platform/render/render_backend.h"

namespace fh {

enum class CameraClearFlags { SolidColor = 2, Depth = 3, Nothing = 4 };

/// How a camera orders what it draws within one sorting layer and order, farther first:
/// `Default` follows the projection (a perspective camera by distance from its position, an
/// orthographic one by depth along its view direction); `Perspective` always by distance from
/// its position; `Orthographic` always by depth along its view direction.
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2 };

class Camera : public Component {
  FH_COMPONENT(Camera, Component)
 public:
  bool orthographic = true;
  TransparencySortMode transparencySortMode = TransparencySortMode::Default;
  /// Half the view's height in world units.
  float orthographicSize = 5;
  /// Drawing order among cameras: lower depths draw first (behind).
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// The part of the screen it draws into, normalized: (0, 0, 1, 1) is the whole screen.
  Rect rect{0, 0, 1, 1};
  /// Layers it draws (bit per layer).
  int cullingMask = -1;
  /// When set, the camera draws into this target instead of the screen (see Render()).
  RenderTarget targetTexture;
  IntSize targetSize;
  /// A render texture of this many pixels that the camera makes for itself on the back end when
  /// it first draws (0 x 0: none, unless `targetTexture` is set by code). The photo's size.
  int targetWidth = 0;
  int targetHeight = 0;

  /// The first enabled camera tagged "MainCamera"; nullptr if none.
  static Camera* main();
  /// Every enabled camera, by depth.
  static std::vector<Camera*> allCameras();

  /// The pixel rectangle it draws into (bottom-left origin), from `rect` and the screen size.
  Rect pixelRect() const;
  float aspect() const;
  int pixelWidth() const { return int(pixelRect().width); }
  int pixelHeight() const { return int(pixelRect().height); }

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  /// A ray from the near plane through the screen point, along the camera's forward axis.
  Ray ScreenPointToRay(Vec2 screen) const;

  /// Draws this camera once now, into `targetTexture` when set (else into the screen).
  void Render();

  /// The pixels of its render texture as last drawn; nullptr (logged) without one or a back end.
  TexturePtr ReadTargetPixels();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Renderer bookkeeping: the target to draw into on `backend` (made from targetWidth x
  // targetHeight when asked for), and dropping a made target whose back end went away.
  RenderTarget EnsureTarget(RenderBackend& backend);
  void ForgetTarget();
  /// Whether it orders by depth along its view direction (else by distance from its position).
  bool sortsByDepth() const {
    return transparencySortMode == TransparencySortMode::Orthographic ||
           (transparencySortMode == TransparencySortMode::Default && orthographic);
  }
  /// A render texture is asked for (targetWidth x targetHeight) or set.
  bool wantsTarget() const { return bool(targetTexture) || (targetWidth > 0 && targetHeight > 0); }

 private:
  bool ownsTarget_ = false;
  bool targetFailed_ = false;
};

}  // namespace fh
