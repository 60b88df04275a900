#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // Required for: emscripten_set_main_loop
#endif

#include "app/monkey.h"
#include "app/monkey_report.h"
#include "app/register_all_types.h"
#include "framework/config/build_config_loader.h"
#include "framework/config/build_config_util.h"
#include "framework/scene/scene_manager.h"
#include "parents/family_settings.h"
#include "photo/pending_photos.h"
#include "platform/audio/audio.h"
#include "platform/audio/file_microphone.h"
#include "platform/audio/microphone.h"
#include "platform/audio/sdl_microphone.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/device/device_cameras.h"
#include "platform/device/gallery.h"
#include "platform/device/launcher_shortcuts.h"
#include "platform/device/permissions.h"
#include "platform/device/single_instance.h"
#include "platform/device/system_url_launcher.h"
#include "platform/input/input.h"
#include "platform/input/input_backend.h"
#include "platform/input/input_script.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"

#ifndef FH_SOURCE_RESOURCES
#define FH_SOURCE_RESOURCES "resources"
#endif
#ifndef FH_BUILD_RESOURCES
#define FH_BUILD_RESOURCES "build/resources"
#endif

namespace fh::app {

namespace fs = std::filesystem;
using RealClock = std::chrono::steady_clock;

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
  // A main scene whose file is damaged would leave the splash waiting as well; the loader has
  // logged what is wrong in it.
  if (!engine.scenes().Prepare(config->MainScene)) {
    const std::string scene = "Scenes/" + config->MainScene;
    const auto file = Resources::Locate(scene, {".scene.json"});
    error = "the main scene '" + config->MainScene + "' (" + (file ? file->string() : scene) +
            ") cannot be loaded";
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

// The photo booth's cameras, permissions and gallery folder, as the options say.
bool SetUpDevices(const Options& o, std::string& error) {
  if (!o.picturesDir.empty()) Gallery::SetFolder(o.picturesDir);
  for (const auto& d : o.denied) {
    if (d == "camera") Permissions::Current().SetDenied(Permission::kCamera, true);
    if (d == "storage") Permissions::Current().SetDenied(Permission::kExternalStorageWrite, true);
  }
  if (o.noCamera) DeviceCameras::Current().UseVirtualCameras({});
  if (o.cameras.empty()) return true;
  std::vector<VirtualCameraDef> cameras;
  for (const auto& c : o.cameras) {
    VirtualCameraDef def;
    if (c == "pattern") {
      def.name = "Test pattern";
    } else {
      def.kind = VirtualCameraKind::Still;
      def.name = fs::path(c).filename().string();
      def.picture = DeviceCameras::LoadStill(c);
      if (!def.picture) {
        error = "cannot use '" + c + "' as a camera picture";
        return false;
      }
    }
    // Two cameras of one name could not be told apart.
    const std::string base = def.name;
    for (int n = 2; std::any_of(cameras.begin(), cameras.end(), [&](auto& x) { return x.name == def.name; });
         ++n)
      def.name = base + " " + std::to_string(n);
    cameras.push_back(std::move(def));
  }
  DeviceCameras::Current().UseVirtualCameras(std::move(cameras));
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

// Microphones, their authorization and the session recording, as the options say.
bool SetUpSoundDevices(const Options& o, std::string& error) {
  for (const std::string& d : o.denied) {
    if (d == "microphone") Permissions::Current().SetDenied(Permission::kMicrophone, true);
  }
  std::unique_ptr<MicrophoneBackend> mic;
  if (!o.microphone.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.microphone, ec)) {
      error = "cannot use '" + o.microphone + "' as the microphone (" +
              (std::filesystem::exists(o.microphone, ec) ? "not a file" : "no such file") + ")";
      return false;
    }
    mic = CreateFileMicrophone(o.microphone);
    if (!mic) {
      error = "cannot use '" + o.microphone + "' as the microphone (not a WAV or Ogg file)";
      return false;
    }
  } else if (!o.noMicrophone && !o.headless) {
    mic = CreateSdlMicrophone();
  }
  if (mic) Microphone::Current().SetBackend(std::move(mic));
  if (!o.recordAudio.empty() && !Audio::Current().RecordTo(o.recordAudio)) {
    error = "cannot write the sound recording to '" + o.recordAudio + "'";
    return false;
  }
  return true;
}

// Later starts of the app hand over to this one (see SingleInstance): come to the front, and tell
// the components that the app came back, as the launcher would on a phone.
void ServeOtherStarts(Engine& engine) {
  for (const std::string& message : SingleInstance::Poll()) {
    Log::Infof("another start of the app: {}", message);
    // "shortcut SCENE": the other start came from a desktop action. The app is resumed through it,
    // as a phone's launcher resumes it; the shortcut handler checks the name when focus returns.
    constexpr std::string_view kShortcut = "shortcut ";
    if (message.starts_with(kShortcut) && message.size() > kShortcut.size()) {
      LauncherShortcuts::Set({.type = message.substr(kShortcut.size()), .isAwakeFromBackground = true});
    }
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
  std::optional<Monkey> monkey;
  std::optional<MonkeyReport> report;
  if (o.monkey) {
    monkey.emplace(*o.monkey);
    report.emplace(engine.scenes());
  }
  long long frame = 0;
  for (; frame < o.frames; ++frame) {
    ServeOtherStarts(engine);
    if (monkey) {
      monkey->Feed(o.dt, o.width, o.height);
      report->FrameBegins();
    }
    engine.Step(o.dt);
    if (report) report->FrameEnded(Time::realtimeSinceStartup);
    Screenshot(frame, o);
    if (Application::quitRequested()) {
      if (!monkey) break;
      // The monkey found the way out (the back key, then "yes"): like a child it starts the app
      // again, from the first scene, and plays on.
      Application::CancelQuit();
      report->CountQuit();
      engine.scenes().LoadScene(0);
    }
  }
  engine.SendApplicationQuit();
  if (report) report->Print(frame, monkey->gestures(), monkey->gateAnswers(), monkey->unaidedGatePasses());
  return 0;
}

// The window's place and size, remembered across runs (screen coordinates).
constexpr const char* kWindowPlaceKeys[] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

std::optional<IntRect> RememberedWindowPlace() {
  for (const char* key : kWindowPlaceKeys)
    if (!Prefs::HasKey(key)) return std::nullopt;
  return IntRect{Prefs::GetInt(kWindowPlaceKeys[0]), Prefs::GetInt(kWindowPlaceKeys[1]),
                 Prefs::GetInt(kWindowPlaceKeys[2]), Prefs::GetInt(kWindowPlaceKeys[3])};
}

// Only a window's place is kept: leaving the app in full screen keeps the place it had before.
void RememberWindowPlace() {
  RenderBackend* b = Renderer::Current().backend();
  const std::optional<IntRect> place = b ? b->WindowPlace() : std::nullopt;
  if (!place) return;
  Prefs::SetInt(kWindowPlaceKeys[0], place->x);
  Prefs::SetInt(kWindowPlaceKeys[1], place->y);
  Prefs::SetInt(kWindowPlaceKeys[2], place->width);
  Prefs::SetInt(kWindowPlaceKeys[3], place->height);
  Prefs::Save();
}

// One frame of window mode: events, the engine's step on the real clock, the monkey and the
// screenshots. The desktop loops over it until a quit is asked for; the browser calls it once per
// animation frame (RunBrowserLoop), since a page must hand control back to the browser to draw.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, const Options& o) : engine_(engine), o_(o) {
    events_ = CreateSdlInputBackend(engine, {.onFullscreenKey = [] {
                                      RenderBackend* b = Renderer::Current().backend();
                                      // F11 changes the parents' setting too.
                                      if (b && b->SetFullscreen(!b->fullscreen()))
                                        Vantor::FamilySettings::RecordFullScreen(b->fullscreen());
                                    }});
    if (o.monkey) {
      monkey_.emplace(*o.monkey);
      report_.emplace(engine.scenes());
    }
  }

  /// Runs one frame; returns the real time its step was taken at.
  RealClock::time_point Frame() {
    ServeOtherStarts(engine_);
    events_->Pump();
    const auto now = RealClock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (monkey_) {
      const IntSize size = Renderer::Current().screenSize();
      monkey_->Feed(std::min(dt, 0.25f), size.width, size.height);
      report_->FrameBegins();
    }
    engine_.Step(std::min(dt, 0.25f));
    if (report_) report_->FrameEnded(Time::realtimeSinceStartup);
    Screenshot(frame_++, o_);
    return now;
  }

  int Finish() {
    RememberWindowPlace();
    engine_.SendApplicationQuit();
    if (report_)
      report_->Print(frame_, monkey_->gestures(), monkey_->gateAnswers(), monkey_->unaidedGatePasses());
    return 0;
  }

 private:
  Engine& engine_;
  const Options& o_;
  RealClock::time_point last_ = RealClock::now();
  long long frame_ = 0;
  std::unique_ptr<InputBackend> events_;
  std::optional<Monkey> monkey_;
  std::optional<MonkeyReport> report_;
};

int RunWindow(Engine& engine, const Options& o) {
  WindowLoop loop(engine, o);
  while (!Application::quitRequested()) {
    const auto now = loop.Frame();
    if (Time::targetFrameRate > 0) {
      const auto frameEnd = now + std::chrono::microseconds(1000000 / Time::targetFrameRate);
      const auto left = frameEnd - RealClock::now();
      if (left > std::chrono::milliseconds(1)) std::this_thread::sleep_for(left);
    }
  }
  return loop.Finish();
}

// With a seed every random choice of the app follows from it: the engine's generator, and the
// generators that would take the clock's milliseconds (one word of a stream of the seed each).
void SeedRandomChoices(const Options& o) {
  const std::optional<std::uint32_t> seed = o.EngineSeed();
  if (!seed) {
    SeededRandom::SetClockSeedSource({});
    return;
  }
  Random::InitState(static_cast<int>(*seed));
  auto stream = std::make_shared<Pcg32>(0x5eed0000'00000000ull | *seed);
  SeededRandom::SetClockSeedSource([stream] { return static_cast<int>(stream->Next() & 0x7FFFFFFF); });
  Log::Infof("random choices seeded with {}", *seed);
}
#ifdef __EMSCRIPTEN__
// The browser paces the frames (requestAnimationFrame, the display's rate). The loop and what it
// uses live as long as the page: Run never returns here, as the browser keeps calling the frame.
[[noreturn]] void RunBrowserLoop(Engine& engine, const Options& o) {
  static WindowLoop* loop = new WindowLoop(engine, *new Options(o));
  // The page's console is the log a browser run is followed by (tests/web reads it).
  engine.scenes().AddSceneLoaded([](const SceneInfo& s) { Log::Infof("scene '{}' opened", s.name); });
  Log::Infof("scene '{}' opened", engine.scenes().activeScene().name);
  emscripten_set_main_loop(
      [] {
        if (Application::quitRequested()) {
          emscripten_cancel_main_loop();
          loop->Finish();
          // A page cannot close itself: it leaves for where the child came from (shell.js).
          EM_ASM({
            if (window.fernhollowLeave) window.fernhollowLeave();
          });
          return;
        }
        loop->Frame();
      },
      0, true);
  __builtin_unreachable();
}
#endif

}  // namespace

int Run(const Options& o, const std::function<void(Engine&)>& onStart) {
  std::string error;
  if (!o.dataDir.empty()) {
    // Through Files, so that every folder made for it is private (0700), like the data folder.
    if (FileStatus made = Files::CreateDirs(o.dataDir); !made) {
      return Fail("cannot use data folder '" + o.dataDir + "': " + made.error);
    }
    Paths::SetPersistentDataPath(o.dataDir);
  }
  if (!SetUpResources(o, error)) return Fail(error);
  // The instance is given up however the run ends, so the next start need not find a dead socket.
  struct ReleaseInstance {
    ~ReleaseInstance() { SingleInstance::Release(); }
  } releaseInstance;
  if (o.SingleInstanceWanted()) {
    const std::string handOver = o.shortcut.empty() ? "open" : "shortcut " + o.shortcut;
    switch (SingleInstance::Claim(Paths::PersistentDataPath(), handOver)) {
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
  }

  Vantor::BuildConfigUtil::SetServerBaseForRun(o.serverBase);
#ifdef __EMSCRIPTEN__
  // The browser calls the frames after Run has handed control back (its stack is gone by then),
  // so the engine lives as long as the page.
  Engine& engine = *new Engine(EngineDef{.headless = o.headless});
#else
  Engine engine(EngineDef{.headless = o.headless});
#endif
  SeedRandomChoices(o);
  RegisterAllTypes();
  // Development builds log more (the build configuration says which this is).
  Log::SetDevelopment(Vantor::BuildConfigUtil::DevelopmentBuild());
  if (!LoadBuildList(engine, error)) return Fail(error);
  if (!CheckBuildConfiguration(engine, error)) return Fail(error);
  if (!SetUpDevices(o, error)) return Fail(error);
  // What the end of the last run cut short: temporary files of its writes, photos on their way to
  // the gallery.
  Files::RemoveStaleTemporaries(Paths::PersistentDataPath());
  Vantor::PendingPhotos::FinishInterrupted();

  std::unique_ptr<RenderBackend> backend;
  if (o.headless) {
    backend = CreateHeadlessBackend({.width = o.width, .height = o.height});
  } else {
    // A size on the command line wins over the remembered one.
    std::optional<IntRect> place = RememberedWindowPlace();
    if (place && o.sizeGiven) place.reset();
    SpritePtr icon = LoadSprite("Sprites/app_icon");
    backend = CreateWindowBackend({.title = "Fernhollow",
                                   .width = o.width,
                                   .height = o.height,
                                   .place = place,
                                   .icon = icon ? icon->texture : nullptr});
    Application::SetUrlLauncher(SystemUrlLauncher());
  }
  if (!backend) {
    return Fail(o.headless ? "cannot create the headless renderer"
                           : "cannot open the window; on a machine without a display, run with --headless");
  }
  Renderer::Current().SetBackend(std::move(backend));
  Audio::Current();
  if (!SetUpSoundDevices(o, error)) return Fail(error);
  // The parents' choices: volumes, reduced motion, full screen and language, as stored.
  Vantor::FamilySettings::Apply();

  if (onStart) onStart(engine);
  if (!o.shortcut.empty()) LauncherShortcuts::Set({.type = o.shortcut, .isAwakeFromBackground = false});
  std::string first = o.scene.empty() ? engine.scenes().buildList().front() : o.scene;
#ifdef __EMSCRIPTEN__
  // A page's parameters are anyone's to write (a bookmark, a link): they never open the parents'
  // side without the gate. On the desktop --scene is the user's own command line.
  if (Vantor::SceneManager::IsGated(first)) {
    Log::Warningf("the page asked to start in '{}', which opens only through the parental gate", first);
    first = engine.scenes().buildList().front();
  }
#endif
  if (!engine.scenes().LoadSceneNow(first)) return Fail("cannot load scene '" + first + "'");

#ifdef __EMSCRIPTEN__
  if (!o.headless) RunBrowserLoop(engine, o);
#endif
  const int code = o.headless ? RunHeadless(engine, o) : RunWindow(engine, o);
  Audio::Current().StopRecording();
  Prefs::Close();
  return code;
}

}  // namespace fh::app
