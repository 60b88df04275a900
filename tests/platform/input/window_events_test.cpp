// The window back end's road from SDL events to the engine, driven without a display: SDL's dummy
// video driver starts the event queue and SDL_PushEvent stands in for the window system.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/application.h"
#include "platform/input/input.h"
#include "platform/input/input_backend.h"
#include "platform/render/renderer.h"
#include "tests/support/harness.h"

namespace fh {
namespace {

using test::Harness;

// Records what reaches the top of Input: whole fingers and typed text.
struct Recorder : TouchLayer, TextReceiver {
  std::vector<std::string> seen;
  bool FingerDown(int64_t id, Vec2 p) override { return Add("down", id, p), true; }
  void FingerMove(int64_t id, Vec2 p) override { Add("move", id, p); }
  void FingerUp(int64_t id, Vec2 p) override { Add("up", id, p); }
  void ReceiveText(std::string_view utf8) override { seen.push_back("text " + std::string(utf8)); }
  void ReceiveEditKey(EditKey k) override { seen.push_back(k == EditKey::Return ? "return" : "backspace"); }
  void Add(const char* what, int64_t id, Vec2 p) {
    seen.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(int(p.x)) + " " +
                   std::to_string(int(p.y)));
  }
};

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    backend = CreateSdlInputBackend(h.engine(), {.onFullscreenKey = [this] { ++fullscreenKeys; }});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    backend.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&e);
  }

  Harness h;
  std::unique_ptr<InputBackend> backend;
  int fullscreenKeys = 0;
};

TEST_F(WindowEvents, EscapeBetweenFramesIsABackKeyPressOfTheNextFrame) {
  h.Step();
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  backend->Pump();
  EXPECT_FALSE(Application::BackKey());  // nothing happens between frames
  h.Step();
  EXPECT_TRUE(Application::BackKeyDown());  // what the exit window asks in its Update
  h.Step();
  EXPECT_FALSE(Application::BackKeyDown());  // one press, however long it is held
  EXPECT_TRUE(Application::BackKey());

  // A press and release quicker than a frame still counts once.
  Key(SDL_KEYUP, SDLK_ESCAPE);
  backend->Pump();
  h.Step();
  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  Key(SDL_KEYUP, SDLK_AC_BACK);
  backend->Pump();
  h.Step();
  EXPECT_TRUE(Application::BackKeyDown());
  EXPECT_FALSE(Application::BackKey());
}

TEST_F(WindowEvents, MouseTextAndWindowEventsReachTheirServices) {
  Recorder rec;
  Input& input = h.engine().Service<Input>();
  input.AddTouchLayer(&rec);
  input.SetTextReceiver(&rec);
  input.SetTextEntry(true);  // as a focused text field asks
  const int height = Renderer::Current().screenSize().height;

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  Mouse(SDL_MOUSEMOTION, 120, 60);
  Mouse(SDL_MOUSEBUTTONUP, 130, 70);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xC3\xA9");
  SDL_PushEvent(&text);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_RETURN);
  Key(SDL_KEYDOWN, SDLK_F11);
  backend->Pump();
  EXPECT_TRUE(rec.seen.empty());  // queued for the frame
  EXPECT_EQ(fullscreenKeys, 1);
  h.Step();
  // Window rows count down from the top; Input's from the bottom.
  const std::vector<std::string> expected = {"text \xC3\xA9",
                                             "backspace",
                                             "return",
                                             "down 0 100 " + std::to_string(height - 50),
                                             "move 0 120 " + std::to_string(height - 60),
                                             "up 0 130 " + std::to_string(height - 70)};
  EXPECT_EQ(rec.seen, expected);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  backend->Pump();
  EXPECT_TRUE(Application::quitRequested());
  input.RemoveTouchLayer(&rec);
  input.SetTextReceiver(nullptr);
}

}  // namespace
}  // namespace fh
