// A picture turned by an angle that is not a multiple of 90 degrees, with bilinear filtering, as
// SDL's software renderer turns it (SDL_RenderCopyEx): the same size of the turned picture and
// the same 16.16 fixed-point sampling, so that the same pixels come out. The turned picture is
// then blended like any other.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace fh::detail {

struct TurnedBox {
  int x = 0, y = 0, width = 0, height = 0;  // relative to the picture's top left corner
  double cosine = 1, sine = 0;              // as the sampling steps through the picture
};

/// The box the turned picture of `width` by `height` covers, turned by `degrees` clockwise about
/// `centre` (relative to its top left corner).
TurnedBox TurnedBounds(int width, int height, double degrees, Vec2 centre);

/// Fills `out` (box.width by box.height, transparent where the picture does not reach) with the
/// picture `src` (`width` by `height`, rows `stride` pixels apart) turned into `box`.
void TurnPicture(const Color32* src, int width, int height, int stride, const TurnedBox& box, Vec2 centre,
                 bool flipX, bool flipY, std::vector<Color32>& out);

}  // namespace fh::detail
