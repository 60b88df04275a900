#include "device/bg_stretch.h"

#include <algorithm>
#include <tuple>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

namespace {
// NOTE: each side reaches this far (local units, a pixel of the 1x set) under the painting, so
// that rounding at the seam never lets a line of the clear colour through.
constexpr float kSeamOverlap = 0.01f;

// The x range a sprite renderer covers in its own object's local units, mirrored with flipX.
bool LocalSpan(const SpriteRenderer& sr, float& left, float& right) {
  if (!sr.sprite) return false;
  Vec2 lo, hi;
  sr.LocalRect(lo, hi);
  left = sr.flipX ? -hi.x : lo.x;
  right = sr.flipX ? -lo.x : hi.x;
  return right > left;
}
}  // namespace

FH_DEFINE_TYPE(BGStretch)
void BGStretch::Reflect(TypeBuilder<BGStretch>& t) {
  t.field("camera", &BGStretch::camera)
      .field("Cover", &BGStretch::Cover)
      .field("Left", &BGStretch::Left)
      .field("Right", &BGStretch::Right)
      .field("LeftSprite", &BGStretch::LeftSprite)
      .field("RightSprite", &BGStretch::RightSprite)
      .field("SideZoom", &BGStretch::SideZoom)
      .op("Resize", &BGStretch::Resize);
}

BGStretch::Fit BGStretch::FitFor(float viewWidth, float viewHeight, float width, float height,
                                 float sideWidth, float sideZoom) {
  const float toHeight = viewHeight / height, toWidth = viewWidth / width;
  if (toWidth <= toHeight || !(sideWidth > 0)) return {std::max(toWidth, toHeight), false};
  // Wider than the painting: grow a little, then let the sides show, and magnify only past them.
  const float scale = std::max({toHeight, std::min(toWidth, toHeight * std::max(1.0f, sideZoom)),
                                viewWidth / (width + 2 * sideWidth)});
  return {scale, viewWidth > scale * width * 1.0001f};
}

void BGStretch::Start() {
  // NOTE: looked up, not read as a sprite field, so that the picture stays undecoded until drawn.
  for (auto [side, name, field] :
       {std::tuple{Left.get(), &LeftSprite, "LeftSprite"}, {Right.get(), &RightSprite, "RightSprite"}}) {
    if (name->empty() || !side) continue;
    if (SpritePtr s = LoadSprite(*name)) {
      side->sprite = std::move(s);
    } else {
      Log::Errorf("{}: BGStretch.{}: no sprite '{}'", gameObject().name(), field, *name);
    }
  }
  Resize();
}

void BGStretch::Update() { Resize(); }

void BGStretch::Resize() {
  const SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  if (!camera) camera = Camera::main();
  if (!camera) return;
  transform().setLocalScale({1, 1, 1});
  Vec2 lo, hi;
  sr->LocalRect(lo, hi);
  const float sw = hi.x - lo.x, sh = hi.y - lo.y;
  if (sw <= 0 || sh <= 0) return;
  const float s = camera->orthographicSize;
  const float screen = float(Application::screenWidth()) / float(std::max(1, Application::screenHeight()));
  float x = 2 * s * screen / sw, y = 2 * s / sh;
  if (!Cover) {
    transform().setLocalScale({x, y, 1});
    return;
  }
  float sideWidth = 0, l0 = 0, l1 = 0, r0 = 0, r1 = 0;
  if (Left && Right && LocalSpan(*Left, l0, l1) && LocalSpan(*Right, r0, r1)) {
    sideWidth = std::min(l1 - l0, r1 - r0) - kSeamOverlap;
  }
  const Fit fit = FitFor(2 * s * screen, 2 * s, sw, sh, sideWidth, SideZoom);
  transform().setLocalScale({fit.scale, fit.scale, 1});
  if (sideWidth > 0) PlaceSides(fit.sides, lo.x, hi.x);
}

void BGStretch::PlaceSides(bool shown, float paintingLeft, float paintingRight) {
  for (SpriteRenderer* side : {Left.get(), Right.get()}) {
    GameObject& go = side->gameObject();
    if (go.activeSelf() != shown) go.SetActive(shown);
    if (!shown) continue;
    float a = 0, b = 0;
    LocalSpan(*side, a, b);
    Vec3 p = side->transform().localPosition();
    p.x = side == Left.get() ? paintingLeft + kSeamOverlap - b : paintingRight - kSeamOverlap - a;
    side->transform().setLocalPosition(p);
  }
}

}  // namespace fh
