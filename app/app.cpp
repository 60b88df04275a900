#include "app/app.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/register_all_types.h"
#include "framework/config/build_config_loader.h"
#include "framework/config/build_config_util.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/device/single_instance.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

#ifndef FH_SOURCE_RESOURCES
#define FH_SOURCE_RESOURCES "resources"
#endif
#ifndef FH_BUILD_RESOURCES
#define FH_BUILD_RESOURCES "build/resources"
#endif

namespace fh::app {

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& reason) {
  std::fprintf(stderr, "fernhollow: %s\n", reason.c_str());
  return 1;
}

// The shipped scene list: resource "Scenes/BuildList" = {"scenes": ["Splash", ...]}.
bool LoadBuildList(Engine& engine, std::string& error) {
  auto file = Resources::Locate("Scenes/BuildList", {".json"});
  if (!file) {
    error = "no scene list (resource Scenes/BuildList.json) in the resource folders";
    return false;
  }
  auto text = ReadFileText(*file);
  if (!text) {
    error = "cannot read " + file->string();
    return false;
  }
  try {
    std::string parseError;
    const std::optional<nlohmann::json> parsed = JsonText::Parse(*text, parseError);
    if (!parsed) {
      error = file->string() + ": " + parseError;
      return false;
    }
    const nlohmann::json& j = *parsed;
    std::vector<std::string> names = j.at("scenes").get<std::vector<std::string>>();
    if (names.empty()) {
      error = file->string() + ": the scene list is empty";
      return false;
    }
    engine.scenes().SetBuildList(std::move(names));
    return true;
  } catch (const std::exception& e) {
    error = file->string() + ": " + e.what();
    return false;
  }
}

// The build configuration names the main scene that the splash opens: without a usable one, or
// with a main scene that is not there, the splash would wait for good. The loader has logged what
// is wrong with the file; the run ends naming the files.
bool CheckBuildConfiguration(Engine& engine, std::string& error) {
  using Vantor::BuildConfigLoader;
  auto where = [](const char* resource) {
    auto file = Resources::Locate(resource, {".json"});
    return file ? file->string() : std::string("resource ") + resource + ".json, which is missing";
  };
  const Vantor::BuildConfiguration* config = BuildConfigLoader::LoadConfiguration();
  if (!config) {
    error = "no usable build configuration in " + where(BuildConfigLoader::kCollectionResource) +
            " (selected by " + where(BuildConfigLoader::kUserSettingsResource) + ")";
    return false;
  }
  if (!engine.scenes().Exists(config->MainScene)) {
    error = "the main scene '" + config->MainScene + "' of the build configuration (" +
            where(BuildConfigLoader::kCollectionResource) + ") is not among the scenes";
    return false;
  }
  return true;
}

bool SetUpResources(const Options& o, std::string& error) {
  Resources::ClearRoots();
  for (const auto& d : o.resourceDirs) {
    if (!fs::is_directory(d)) {
      error = "resource folder '" + d + "' does not exist";
      return false;
    }
    Resources::AddRoot(d);
  }
  // An installed copy keeps shipped and generated resources in one folder beside the executable;
  // a copy in the build tree knows both of its folders. Neither depends on the working folder.
  if (const fs::path installed = Paths::InstalledResourcesPath(); !installed.empty()) {
    Resources::AddRoot(installed);
    Paths::SetResourcesPath(installed);
    return true;
  }
  const fs::path shipped = FH_SOURCE_RESOURCES;
  if (!fs::is_directory(shipped)) {
    error = "missing resource folder '" + shipped.string() + "'";
    return false;
  }
  Resources::AddRoot(shipped);
  Paths::SetResourcesPath(shipped);
  if (fs::is_directory(FH_BUILD_RESOURCES)) Resources::AddRoot(FH_BUILD_RESOURCES);
  return true;
}

void Screenshot(long long frame, const Options& o) {
  for (const auto& s : o.screenshots) {
    if (s.frame != frame) continue;
    if (Renderer::Current().SaveScreenshot(s.file)) {
      Log::Infof("screenshot of frame {} written to {}", frame, s.file);
    }
  }
}

// Later starts of the app hand over to this one (see SingleInstance): come to the front, and tell
// the components that the app came back, as the launcher would on a phone.
void ServeOtherStarts(Engine& engine) {
  for (const std::string& message : SingleInstance::Poll()) {
    Log::Infof("another start of the app: {}", message);
    if (RenderBackend* b = Renderer::Current().backend()) b->RaiseWindow();
    engine.SendApplicationFocus(true);
  }
}

int RunHeadless(Engine& engine, const Options& o) {
  if (!o.inputScript.empty()) {
    auto text = ReadFileText(o.inputScript, 16u << 20);
    if (!text) return Fail("cannot read input script '" + o.inputScript + "'");
    InputScriptResult parsed = ParseInputScript(*text, o.inputScript);
    if (!parsed.ok()) {
      for (const auto& e : parsed.errors) std::fprintf(stderr, "%s\n", e.c_str());
      return Fail("the input script has errors");
    }
    Input::Current().Play(std::move(parsed.script));
  }
  for (long long frame = 0; frame < o.frames; ++frame) {
    ServeOtherStarts(engine);
    engine.Step(o.dt);
    Screenshot(frame, o);
    if (Application::quitRequested()) break;
  }
  engine.SendApplicationQuit();
  return 0;
}

int RunWindow(Engine& engine, const Options& o) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  bool fullscreen = false;
  long long frame = 0;
  while (!Application::quitRequested()) {
    ServeOtherStarts(engine);
    SDL_Event ev;
    Input& input = Input::Current();
    const float screenH = float(Renderer::Current().screenSize().height);
    // SDL's window pixels (top-left origin) to input's bottom-left origin.
    auto flip = [&](float x, float y) { return Vec2(x, screenH - y); };
    auto touch = [&](const SDL_TouchFingerEvent& f) {
      const IntSize s = Renderer::Current().screenSize();
      return Vec2(f.x * float(s.width), float(s.height) - f.y * float(s.height));
    };
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          Application::Quit();
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
            input.FeedMouse(PointerAction::Down, flip(float(ev.button.x), float(ev.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
            input.FeedMouse(PointerAction::Move, flip(float(ev.motion.x), float(ev.motion.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
            input.FeedMouse(PointerAction::Up, flip(float(ev.button.x), float(ev.button.y)));
          break;
        // Touch fingers get ids above the mouse's 0.
        case SDL_FINGERDOWN:
          input.FeedTouch(PointerAction::Down, int64_t(ev.tfinger.fingerId) + 1, touch(ev.tfinger));
          break;
        case SDL_FINGERMOTION:
          input.FeedTouch(PointerAction::Move, int64_t(ev.tfinger.fingerId) + 1, touch(ev.tfinger));
          break;
        case SDL_FINGERUP:
          input.FeedTouch(PointerAction::Up, int64_t(ev.tfinger.fingerId) + 1, touch(ev.tfinger));
          break;
        case SDL_TEXTINPUT:
          UiSystem::Current().FeedText(ev.text.text);
          break;
        case SDL_KEYDOWN:
          if (ev.key.keysym.sym == SDLK_BACKSPACE) UiSystem::Current().FeedEditKey(EditKey::Backspace);
          if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) {
            UiSystem::Current().FeedEditKey(EditKey::Return);
          }
          if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
            input.FeedKey("back", true);
          if (ev.key.keysym.sym == SDLK_F11) {
            fullscreen = !fullscreen;
            SDL_Window* w = SDL_GetKeyboardFocus();
            if (w) SDL_SetWindowFullscreen(w, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          }
          break;
        case SDL_KEYUP:
          if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
            input.FeedKey("back", false);
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendApplicationFocus(true);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendApplicationFocus(false);
          if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SendApplicationPause(true);
          if (ev.window.event == SDL_WINDOWEVENT_RESTORED) engine.SendApplicationPause(false);
          break;
        default:
          break;
      }
    }
    const auto now = clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Step(std::min(dt, 0.25f));
    Screenshot(frame++, o);
    if (Time::targetFrameRate > 0) {
      const auto frameEnd = now + std::chrono::microseconds(1000000 / Time::targetFrameRate);
      const auto left = frameEnd - clock::now();
      if (left > std::chrono::milliseconds(1))
        SDL_Delay(Uint32(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
  }
  engine.SendApplicationQuit();
  return 0;
}

}  // namespace

int Run(const Options& o, const std::function<void(Engine&)>& onStart) {
  std::string error;
  if (!o.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    if (ec) return Fail("cannot use data folder '" + o.dataDir + "': " + ec.message());
    Paths::SetPersistentDataPath(o.dataDir);
  }
  if (!SetUpResources(o, error)) return Fail(error);
  // The instance is given up however the run ends, so the next start need not find a dead socket.
  struct ReleaseInstance {
    ~ReleaseInstance() { SingleInstance::Release(); }
  } releaseInstance;
  if (o.SingleInstanceWanted()) {
    switch (SingleInstance::Claim(Paths::PersistentDataPath(), "open")) {
      case SingleInstance::Role::kHandedOver:
        Log::Infof("the app is already running with this data folder: brought it to the front");
        return 0;
      case SingleInstance::Role::kPrimary:
        Log::Infof("this is the running copy for its data folder");
        break;
      case SingleInstance::Role::kAlone:
        break;
    }
  }

  if (!o.headless) {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL may start on a display-less driver and only fail at the window; say it plainly first.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      return Fail("no display to open a window on (DISPLAY is not set); run with --headless");
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      return Fail(std::string("cannot open a window (") + SDL_GetError() +
                  "); on a machine without a display, run with --headless");
    }
  }

  Engine engine(EngineDef{.headless = o.headless});
  RegisterAllTypes();
  // Development builds log more (the build configuration says which this is).
  Log::SetDevelopment(Vantor::BuildConfigUtil::DevelopmentBuild());
  if (!LoadBuildList(engine, error)) return Fail(error);
  if (!CheckBuildConfiguration(engine, error)) return Fail(error);

  std::unique_ptr<RenderBackend> backend;
  if (o.headless) {
    backend = CreateHeadlessBackend({.width = o.width, .height = o.height});
  } else {
    backend = CreateWindowBackend({.title = "Fernhollow", .width = o.width, .height = o.height});
    Application::SetUrlLauncher([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  }
  if (!backend) {
    return Fail(o.headless ? "cannot create the headless renderer"
                           : "cannot open the window; on a machine without a display, run with --headless");
  }
  Renderer::Current().SetBackend(std::move(backend));
  Audio::Current();

  if (onStart) onStart(engine);
  const std::string first = o.scene.empty() ? engine.scenes().buildList().front() : o.scene;
  if (!engine.scenes().LoadSceneNow(first)) return Fail("cannot load scene '" + first + "'");

  const int code = o.headless ? RunHeadless(engine, o) : RunWindow(engine, o);
  Prefs::Close();
  return code;
}

}  // namespace fh::app
