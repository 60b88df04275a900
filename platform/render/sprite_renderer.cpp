// SpriteRenderer: simple and tiled sprites.

#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::scale

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/detail/quad_draw.h"
#include "platform/render/sprite_library.h"

FH_ENUM_NAMES(fh::SpriteDrawMode, {{"Simple", 0}, {"Tiled", 2}})

namespace fh {

namespace {
// More tiles than this on a side are drawn as that many (a guard against absurd sizes in data).
constexpr int kMaxTilesPerSide = 512;
}  // namespace

FH_DEFINE_TYPE(SpriteRenderer)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("drawMode", &SpriteRenderer::drawMode)
      .field("size", &SpriteRenderer::size)
      .field("material", &SpriteRenderer::material);
}

Mat4 SpriteRenderer::localToWorld() const {
  Vec3 s = ownScale();
  if (flipX) s.x = -s.x;
  if (flipY) s.y = -s.y;
  const Mat4& m = transform().localToWorldMatrix();
  // Scaling by one changes nothing; most sprites skip the product.
  return s == Vec3(1.0f) ? m : glm::scale(m, s);
}

void SpriteRenderer::LocalRect(Vec2& min, Vec2& max) const {
  if (!sprite) {
    min = max = {0, 0};
    return;
  }
  if (tiled()) {
    min = -sprite->pivot * tiledArea();
    max = min + tiledArea();
    return;
  }
  min = sprite->WorldMin();
  max = sprite->WorldMax();
}

Bounds SpriteRenderer::bounds() const {
  Vec2 min, max;
  LocalRect(min, max);
  return detail::RectBounds(localToWorld(), min, max);
}

void SpriteRenderer::OnDisable() {
  RenderComponent::OnDisable();
  scaled_.reset();
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite || !sprite->texture) return;
  const Sprite& s = *sprite;
  const Affine2 m = ctx.PlaneToPixels(localToWorld());
  TexturePtr texture = s.texture;
  if (material && material->HasVector(Material::kHueShift)) {
    texture = hueShifted_.Get(s.texture, {.hueShift = material->GetVector(Material::kHueShift)});
  }
  detail::LocalQuad q{.texture = texture.get(), .source = s.rect, .color = color};
  if (!tiled()) {
    q.min = s.WorldMin();
    q.max = s.WorldMax();
    q.keep = &scaled_;
    detail::DrawLocalQuad(ctx, m, q);
    return;
  }
  // Tiles of the sprite's own world size from the lower-left corner; the last ones cut.
  const Vec2 tile = s.WorldSize(), area = tiledArea();
  if (tile.x <= 0 || tile.y <= 0 || area.x <= 0 || area.y <= 0) return;
  Vec2 min, max;
  LocalRect(min, max);
  const int nx = std::min(kMaxTilesPerSide, int(std::ceil(area.x / tile.x - 1e-4f)));
  const int ny = std::min(kMaxTilesPerSide, int(std::ceil(area.y / tile.y - 1e-4f)));
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      Vec2 a = min + Vec2{float(i), float(j)} * tile;
      Vec2 b = glm::min(a + tile, max);
      Vec2 part = (b - a) / tile;  // fraction of the tile shown
      // The left part of the picture on the right edge, its bottom part on the top edge.
      q.source = {s.rect.x, s.rect.y + s.rect.height * (1 - part.y), s.rect.width * part.x,
                  s.rect.height * part.y};
      q.min = a;
      q.max = b;
      detail::DrawLocalQuad(ctx, m, q);
    }
  }
}

}  // namespace fh
