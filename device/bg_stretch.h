// BGStretch: sizes a background sprite to the view of an orthographic camera.
//
//   {"type": "BGStretch", "camera": "Main Camera", "Cover": true}
//   {"type": "BGStretch", "Cover": true, "Left": "Glade/Left", "Right": "Glade/Right"}
//
// At start and every frame (so it follows the window) the object's local scale is set from the
// sprite's own size (sw x sh world units at scale 1) and the view, 2 x orthographic size high and
// that times the screen's width over height wide:
//   - by default it fills the view exactly, x and y scaled apart, so a picture of another shape
//     is distorted;
//   - with `Cover` it keeps the picture's shape and scales it by the larger of the two factors,
//     so it covers the whole view and the overhang is cut on one axis. Painted scenes use this.
// The sprite is assumed centred on the camera. Nothing happens without a sprite renderer, a
// sprite or a camera (`camera`, else the main camera).
//
// Sides. A painting covering a window much wider than itself would be magnified until its floor
// and its creatures look blown up (twice at 32:9 for a 14 x 8 painting). `Left` and `Right` name
// pictures that continue the painting past its edges (children of this object, inactive in the
// scene data; the painting's own sprite mirrored meets it without a seam). With both set, a view
// wider than the painting keeps it at the view's height (grown at most `SideZoom` times past it,
// so that a window only a little wider, like 16:9, needs no side), lays the sides against its
// edges and activates them; only when even the sides do not reach is the whole magnified. The
// sides are inactive whenever the painting alone covers the view, so that their pictures are
// never drawn there. A side with a picture of its own names it in `LeftSprite` / `RightSprite`
// (its renderer names none): a picture named in scene data is decoded as the scene loads, one
// named here only when first drawn, so a window that never shows the side never holds it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class Camera;
class SpriteRenderer;

class BGStretch : public Component {
  FH_COMPONENT(BGStretch, Component)
 public:
  Ref<Camera> camera;
  /// Keep the picture's shape and cover the view instead of filling it exactly.
  bool Cover = false;
  /// With `Cover`: the pictures that continue the painting past its left and right edges.
  Ref<SpriteRenderer> Left, Right;
  /// Pictures of their own for the sides ("Sprites/glade_side"), put on them at start.
  std::string LeftSprite, RightSprite;
  /// With sides: the most the painting grows past the view's height before the sides show.
  float SideZoom = 1.05f;

  void Start() override;
  void Update() override;
  void Resize();

  /// The painting's scale, and whether its sides show, for a view `viewWidth` x `viewHeight` of
  /// a painting `width` x `height` with sides `sideWidth` wide (0: none), all in world units.
  struct Fit {
    float scale = 1;
    bool sides = false;
  };
  static Fit FitFor(float viewWidth, float viewHeight, float width, float height, float sideWidth,
                    float sideZoom);

 private:
  void PlaceSides(bool shown, float paintingLeft, float paintingRight);
};

}  // namespace fh
