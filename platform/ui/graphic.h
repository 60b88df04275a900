// Graphic: the base of everything a canvas draws (Image, Text) — a colour and whether it takes
// touches.
//
// A graphic draws into its RectTransform's frame (see rect_transform.h) with `color` times
// `tint` (the tint is the colour transition of a Selectable that targets it, white otherwise).
// A graphic with `raycastTarget` set takes touches that start inside its frame: they go to the
// nearest Selectable on its object or a parent (a button, a toggle...), and never reach world
// gestures, even when no widget handles them (a panel's background keeps taps off the world).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace fh {

class RenderBackend;
class Texture;

class Graphic : public Component {
  FH_COMPONENT(Graphic, Component)
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Multiplies `color` when drawn; set by colour transitions, not saved in scene data.
  Color tint = Color::White();

  /// `color` times `tint`.
  Color drawColor() const;
  /// Draws into `frame` on `backend` (pixels, top-left origin; `screenHeight` flips y).
  virtual void Draw(RenderBackend& backend, const UiPlacement& frame, float screenHeight) = 0;
};

/// Draws the part `local` of a frame (its own units) with texture coordinates `uv` (normalized,
/// v = 0 at the texture's top row); a null texture fills with `color`.
void DrawFramedQuad(RenderBackend& backend, const UiPlacement& frame, float screenHeight, Rect local, Rect uv,
                    Color color, const Texture* texture);

}  // namespace fh
