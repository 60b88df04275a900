// The SDL event queue as the Input service's source (see input_backend.h).
#include <SDL2/SDL.h>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_backend.h"
#include "platform/render/renderer.h"

namespace fh {
namespace {

// Drains SDL's event queue and turns the events it handles into calls on the engine's Input
// service, the Engine or Application. Pump takes events off the queue and Handle routes them:
// pointer, finger, text and key events go to Input, focus and minimise changes to the Engine, a
// quit request to Application. Mouse and finger positions first pass through FromWindow or
// FromTouch, which yield output pixels. The Engine and its Input are held by reference, so both
// must outlive this object, whose destructor still calls Input.
class SdlInputBackend final : public InputBackend {
 public:
  SdlInputBackend(Engine& engine, InputBackendDef def)
      : engine_(engine), input_(engine.Service<Input>()), def_(std::move(def)) {
    input_.SetTextEntryHandler([](bool on) {
      if (on)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
    });
    // SDL starts with text input on; it follows the text fields from now on.
    if (!input_.textEntry()) SDL_StopTextInput();
  }

  // Swaps in an empty handler, so Input stops switching SDL's text input once this backend is
  // gone.
  ~SdlInputBackend() override { input_.SetTextEntryHandler({}); }

  void Pump() override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) Handle(ev);
  }

 private:
  // Window points (top-left origin) to output pixels with a bottom-left origin.
  Vec2 FromWindow(Uint32 windowId, int x, int y) const {
    const IntSize out = Renderer::Current().screenSize();
    float sx = 1, sy = 1;
    // Window size and output size can differ on high-density displays. With an 800x600 window and
    // 1600x1200 output, both scales are 2 and point (100, 50) becomes (200, 1100). An unknown
    // window or a zero size keeps the scale at 1.
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      if (ww > 0 && wh > 0) {
        sx = float(out.width) / float(ww);
        sy = float(out.height) / float(wh);
      }
    }
    return {float(x) * sx, float(out.height) - float(y) * sy};
  }

  // SDL gives finger positions as fractions of the window, so no window lookup is needed: (0.25,
  // 0.25) on 1600x1200 output becomes (400, 900).
  Vec2 FromTouch(const SDL_TouchFingerEvent& f) const {
    const IntSize s = Renderer::Current().screenSize();
    return {f.x * float(s.width), float(s.height) - f.y * float(s.height)};
  }

  static bool IsBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_AC_BACK; }

  void Handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL can also report touches as mouse events; skipping those keeps a finger from being
        // fed twice.
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          input_.FeedMouse(ev.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                           FromWindow(ev.button.windowID, ev.button.x, ev.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so hovering feeds nothing.
        if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
          input_.FeedMouse(PointerAction::Move, FromWindow(ev.motion.windowID, ev.motion.x, ev.motion.y));
        break;
      case SDL_FINGERDOWN:
        // Ids shift up by one, so SDL's finger 0 becomes 1 and stays clear of 0, the mouse's id.
        input_.FeedTouch(PointerAction::Down, int64_t(ev.tfinger.fingerId) + 1, FromTouch(ev.tfinger));
        break;
      case SDL_FINGERMOTION:
        input_.FeedTouch(PointerAction::Move, int64_t(ev.tfinger.fingerId) + 1, FromTouch(ev.tfinger));
        break;
      case SDL_FINGERUP:
        input_.FeedTouch(PointerAction::Up, int64_t(ev.tfinger.fingerId) + 1, FromTouch(ev.tfinger));
        break;
      case SDL_TEXTINPUT:
        input_.FeedText(ev.text.text);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = ev.key.keysym.sym;
        // No repeat check here: holding Backspace or Return keeps feeding edits.
        if (k == SDLK_BACKSPACE) input_.FeedEditKey(EditKey::Backspace);
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) input_.FeedEditKey(EditKey::Return);
        // A held key repeats; the back key is one press however long it is held.
        if (IsBackKey(k) && !ev.key.repeat) input_.FeedKey("back", true);
        if (k == SDLK_F11 && !ev.key.repeat && def_.onFullscreenKey) def_.onFullscreenKey();
        break;
      }
      case SDL_KEYUP:
        if (IsBackKey(ev.key.keysym.sym)) input_.FeedKey("back", false);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.SendApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_.SendApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            engine_.SendApplicationPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            engine_.SendApplicationPause(false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }

  Engine& engine_;
  Input& input_;
  InputBackendDef def_;
};

}  // namespace

std::unique_ptr<InputBackend> CreateSdlInputBackend(Engine& engine, InputBackendDef def) {
  return std::make_unique<SdlInputBackend>(engine, std::move(def));
}

}  // namespace fh
