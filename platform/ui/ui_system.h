// UiSystem: the engine service behind the screen-space widgets — it draws the canvases, finds the
// widget under a touch, routes touches to widgets before the world sees them, and owns the
// keyboard focus of text fields.
//
// Made on first use per Engine (the first enabled Canvas makes it). It draws in a Renderer screen
// pass after every camera: canvases by sorting order, widgets in hierarchy order (see canvas.h).
//
// Touches: it is the Input service's touch layer. A finger that goes down on a raycast-target
// graphic of an enabled canvas (the topmost one under it) belongs to the UI: the nearest enabled
// Selectable on that graphic's object or its parents gets pointer down, drags and pointer up, and
// a click when the finger lifts over the same selectable. Such a finger never reaches world
// gestures. A finger that goes down elsewhere is left to the world. Touch handling does not
// depend on Input::enabled() (see input.h).
//
// Text entry: the focused InputField receives FeedText (UTF-8) and FeedEditKey, called directly or
// through the Input service's text queue (this system is its text receiver). While a field has the
// focus, the system asks Input for text entry (a window back end then delivers typed text; on
// phones the on-screen keyboard shows). A touch that does not land on the focused field ends its edit.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace fh {

class Canvas;
class Graphic;
class InputField;
class Renderer;
class RenderBackend;
class Selectable;
class TextRenderer;
class FontRegistry;

class UiSystem : public EngineService, public TouchLayer, public TextReceiver {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  /// The running engine's UI system (made on first use).
  static UiSystem& Current();

  // -- Canvases ----------------------------------------------------------------------------------
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  /// Enabled top-level canvases in drawing order.
  std::vector<Canvas*> canvases() const;

  /// A graphic to draw with its frame on screen.
  struct Item {
    Graphic* graphic;
    UiPlacement frame;
  };
  /// Every enabled graphic in an active object on an enabled canvas, in drawing order.
  std::vector<Item> Collect() const;
  /// The topmost raycast-target graphic under a screen point; nullptr for none.
  Graphic* GraphicAt(Vec2 screen) const;
  /// The selectable that would get a touch at a screen point; nullptr for none.
  Selectable* SelectableAt(Vec2 screen) const;
  /// Draws every canvas now (the screen pass calls it).
  void Draw(RenderBackend& backend);

  // -- Text entry --------------------------------------------------------------------------------
  InputField* focused() const;
  /// Moves the keyboard focus; the field losing it ends its edit. Null clears the focus.
  void Focus(InputField* field);
  void FeedText(std::string_view utf8);
  void FeedEditKey(EditKey key);

  /// The text renderer labels draw with (fonts from /usr/share/fonts).
  TextRenderer& textRenderer();

  // -- TouchLayer --------------------------------------------------------------------------------
  bool FingerDown(int64_t id, Vec2 position) override;
  void FingerMove(int64_t id, Vec2 position) override;
  void FingerUp(int64_t id, Vec2 position) override;

  // -- TextReceiver ------------------------------------------------------------------------------
  void ReceiveText(std::string_view utf8) override { FeedText(utf8); }
  void ReceiveEditKey(EditKey key) override { FeedEditKey(key); }

 private:
  struct Press {
    Ref<Selectable> target;
    Vec2 pressPosition;
    Vec2 last;
  };
  static Selectable* HandlerOf(Graphic& g);

  Input* input_;
  Renderer* renderer_;
  int pass_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::unordered_map<int64_t, Press> presses_;
  Ref<InputField> focused_;
  std::unique_ptr<FontRegistry> fonts_;
  std::unique_ptr<TextRenderer> text_;
};

}  // namespace fh
