// ScaledPicture: a large picture kept at the size it is shown, so that a frame copies it 1:1
// instead of scaling it again.
//
// A back end that scales a quad reaching past the edges of its target scales the whole picture
// into a new scratch picture of the drawn size first and copies that (the software renderer does,
// so that the cut keeps the proportions): for a background larger than the window that is an
// allocation of the drawn size and a scaling of every pixel, every frame. This slot does that
// scaling once, through the back end itself (RenderBackend::ScaledCopy), and hands back the
// scaled picture while the picture (identity and revision), its part and the drawn size stay the
// same; the frame then draws it 1:1 with the quad's colour and blending, the scratch picture's
// second step, so the pixels are the same.
//
// Only upright, unmirrored quads of at least kMinPixels that reach past the target's edges and
// are drawn at the same size two frames running take this way (a picture being zoomed keeps
// being scaled by the back end, as before). A back end that cannot make the copy leaves the quad
// to the usual way. While the copy is drawn the picture itself needs no pixels: one decoded from
// a file (Texture::DecodeWhenUsed) gives them back once the copy is made, and decodes them again
// when it is next drawn otherwise.
#pragma once

#include "platform/render/render_backend.h"

namespace fh {

class ScaledPicture {
 public:
  /// Quads smaller than this (in drawn pixels) are scaled by the back end as usual.
  static constexpr int kMinPixels = 256 * 256;

  /// Draws `texture`'s part `source` (texture pixels, an empty rect: all) onto `dst` (whole
  /// pixels of the current target, whose size is `targetSize`) tinted `color` with `blend`, from
  /// the kept picture when the conditions above hold; false when it drew nothing (the caller
  /// draws the quad itself).
  bool Draw(RenderBackend& backend, IntSize targetSize, const Texture& texture, const Rect& source,
            const IntRect& dst, const Color& color, BlendMode blend);

 private:
  struct Key {
    uint64_t texture = 0, revision = 0;
    IntRect source;
    IntSize size;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key asked_;  // what the last frame asked for
  Key kept_;   // what `scaled_` holds
  TexturePtr scaled_;
};

}  // namespace fh
