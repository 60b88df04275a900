/*
 * Keeps a camera listed with the renderer while it is enabled, manages its optional off-screen
 * target, and converts points between world, viewport and screen space. Viewport space, 0 to 1
 * across the camera's rectangle, is the hub: screen and world conversions both pass through it.
 * The pixel rectangle depends on whether a target is set, so the same viewport point can map to
 * different pixels once EnsureTarget has made one. Ownership of the target is tracked, so that
 * only a target made here is destroyed with the camera.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/renderer.h"

FH_ENUM_NAMES(fh::CameraClearFlags, {{"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}})
FH_ENUM_NAMES(fh::TransparencySortMode, {{"Default", 0}, {"Perspective", 1}, {"Orthographic", 2}})

namespace fh {

FH_DEFINE_TYPE(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
  // Only the requested target size is registered; the target handle and its ownership are runtime
  // state that EnsureTarget fills in.
  t.field("orthographic", &Camera::orthographic)
      .field("transparencySortMode", &Camera::transparencySortMode)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("rect", &Camera::rect)
      .field("cullingMask", &Camera::cullingMask)
      .field("targetWidth", &Camera::targetWidth)
      .field("targetHeight", &Camera::targetHeight)
      .op("Render", &Camera::Render);
}

// With several tagged cameras the first in the renderer's order wins; without an engine the list
// is empty and the result is nullptr.
Camera* Camera::main() {
  for (Camera* c : allCameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::Exists()) return {};
  return Renderer::Current().Cameras();
}

void Camera::OnEnable() { Renderer::Current().AddCamera(this); }
void Camera::OnDisable() {
  if (Renderer* r = Engine::Current().FindService<Renderer>()) r->RemoveCamera(this);
}

void Camera::OnDestroy() {
  Renderer* r = Engine::Current().FindService<Renderer>();
  // This has to run before ForgetTarget, which clears the handle. A target assigned from elsewhere
  // is left alone.
  if (ownsTarget_ && targetTexture && r && r->backend()) r->backend()->DestroyRenderTarget(targetTexture);
  ForgetTarget();
}

// Gives up the handle without destroying anything on the back end. Clearing the failure flag first
// lets EnsureTarget try again, even when no target was owned.
void Camera::ForgetTarget() {
  targetFailed_ = false;
  if (!ownsTarget_) return;
  targetTexture = {};
  targetSize = {};
  ownsTarget_ = false;
}

RenderTarget Camera::EnsureTarget(RenderBackend& backend) {
  // An existing target is returned whatever its size; a size of zero or less, or an earlier
  // failure, returns the empty handle.
  if (targetTexture || targetWidth <= 0 || targetHeight <= 0 || targetFailed_) return targetTexture;
  targetTexture = backend.CreateRenderTarget(targetWidth, targetHeight);
  if (targetTexture) {
    targetSize = {targetWidth, targetHeight};
    ownsTarget_ = true;
  } else {
    // Logged once by the back end; not tried again every frame.
    targetFailed_ = true;
  }
  return targetTexture;
}

void Camera::Render() {
  if (Engine::Exists()) Renderer::Current().DrawCamera(*this);
}

TexturePtr Camera::ReadTargetPixels() {
  RenderBackend* b = Renderer::Current().backend();
  if (!b || !targetTexture) {
    Log::Errorf("Camera: [{}] has no render texture to read", gameObject().name());
    return nullptr;
  }
  // ReadPixels takes no target, so the camera's own is made current for the read and the previous
  // one is put back afterwards.
  RenderTarget previous = b->CurrentTarget();
  if (!b->SetTarget(targetTexture)) return nullptr;
  TexturePtr t = b->ReadPixels();
  b->SetTarget(previous);
  return t;
}

Rect Camera::pixelRect() const {
  IntSize s = targetTexture ? targetSize : Renderer::Current().screenSize();
  const float w = float(s.width), h = float(s.height);
  // The edges are clamped, not the size, so a rectangle that runs off the side is cut there. On a
  // width of 800, x 0.75 with width 0.5 gives edges 600 and 800, hence 200 pixels.
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w, y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * w;
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * h;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // An empty rectangle counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Transform& t = transform();
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  const Quat q = t.rotation();
  // Maps 0..1 to -1..1 around the view's centre, then scales by the half extents. With
  // orthographicSize 5 and aspect 2, viewport (1, 0.5) lies 10 units along the camera's x axis and
  // 0 along its y; z is a distance in world units.
  return t.position() + q * Vec3((v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float halfH = orthographicSize;
  const float halfW = orthographicSize * aspect();
  // The inverse mapping: a local x of 10 with halfW 10 gives 1. A zero extent yields the centre,
  // 0.5.
  return {halfW > 0 ? (local.x / halfW + 1) * 0.5f : 0.5f, halfH > 0 ? (local.y / halfH + 1) * 0.5f : 0.5f,
          local.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const Rect r = pixelRect();
  // The rectangle's offset is removed first, so pixels outside it give values below 0 or above 1.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The direction is the same for every pixel, so the rays are parallel and only their origins
  // differ, each placed at depth nearClipPlane.
  return Ray(ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), transform().forward());
}

}  // namespace fh
