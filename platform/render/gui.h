// Gui: immediate-mode labels drawn over the frame, for components' OnGUI (debug read-outs).
//
//   void OnGUI() override { fh::Gui::Label({0, 0, 400, 20}, "16.7 ms (60 fps)", {.fontSize = 16}); }
//
// A label is asked for anew every frame: Label queues it for the frame being drawn, and the
// renderer draws the queue after every OnGUI has run, over the scene and the screen passes, just
// before the frame is shown; the queue then empties. Rectangles are screen pixels with the origin
// at the TOP-LEFT (as such labels are laid out), the text placed in it by the style's alignment
// and cut to it. Without a renderer back end (tests that never draw) the labels are only kept
// for `Labels()` until the frame ends. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace fh {

enum class GuiAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct GuiStyle {
  GuiAnchor alignment = GuiAnchor::UpperLeft;
  /// Pixels.
  int fontSize = 14;
  Color textColor = Color::White();
};

struct GuiLabel {
  Rect rect;
  std::string text;
  GuiStyle style;
};

class Gui {
 public:
  static void Label(Rect rect, std::string text, GuiStyle style = {});
  /// The labels queued for the frame being drawn.
  static const std::vector<GuiLabel>& Labels();
  /// Empties the queue (the renderer, once it has drawn them).
  static void Clear();
};

}  // namespace fh
