// ScaledPicture: one scaling by the back end, kept.

#include "platform/render/scaled_picture.h"

#include <cmath>

namespace fh {

bool ScaledPicture::Draw(RenderBackend& backend, IntSize target, const Texture& texture, const Rect& source,
                         const IntRect& dst, const Color& color, BlendMode blend) {
  IntRect part{0, 0, texture.Width(), texture.Height()};
  if (source.width > 0 && source.height > 0)
    part = {int(std::lround(source.x)), int(std::lround(source.y)), int(std::lround(source.width)),
            int(std::lround(source.height))};
  const bool scaled = part.width != dst.width || part.height != dst.height;
  const bool pastEdges =
      dst.x < 0 || dst.y < 0 || dst.x + dst.width > target.width || dst.y + dst.height > target.height;
  if (!scaled || !pastEdges || dst.width * dst.height < kMinPixels) {
    if (!(asked_ == Key{})) asked_ = {};
    if (scaled_) scaled_.reset();
    return false;
  }
  const Key key{texture.Id(), texture.Revision(), part, {dst.width, dst.height}};
  const bool steady = key == asked_;
  asked_ = key;
  if (!(scaled_ && kept_ == key)) {
    scaled_.reset();
    if (!steady) return false;
    scaled_ = backend.ScaledCopy(texture, part, {dst.width, dst.height});
    if (!scaled_) return false;
    scaled_->SetFilter(texture.Filter());
    kept_ = key;
    // The frames draw the copy alone from now on: a picture that can decode its pixels again
    // gives them back until it is drawn at another size (the window's shape changed).
    texture.ReleasePixels();
  }
  backend.DrawQuad({.texture = scaled_.get(),
                    .position = {float(dst.x), float(dst.y)},
                    .size = {float(dst.width), float(dst.height)},
                    .pivot = {0, 0},
                    .color = color,
                    .blend = blend});
  return true;
}

}  // namespace fh
