// A child's whole session, played through the real app headless: the splash, the menu and its pan
// to the map, a pin, the loader, feeding the folk until it is full, the prize chest and the wheel
// that opens the next play scene, home again, and a parent passing the gate
// into the parents' area and back. Touches go through the same input route as the window's mouse.
//
// The screenshots it takes are written to the folder in FH_SCREENSHOT_DIR when that is set (the
// docs pictures come from there), else to the test's temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/app.h"
#include "character/character.h"
#include "framework/config/build_config_loader.h"
#include "menu/carousel_controller.h"
#include "menu/menu_controller.h"
#include "parents/math_unlocker.h"
#include "platform/anim/animator_component.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/text.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/support/maker_server_fixture.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// Screen points of the shipped scenes at 1024x768 (pixels, origin bottom-left).
constexpr Vec2 kPlayButton{392, 270};
constexpr Vec2 kPondPin{221, 438};
constexpr Vec2 kHomeButton{64, 706};
constexpr Vec2 kParentsButton{938, 684};
constexpr Vec2 kCornerBackButton{64, 704};
// The gate's keypad: digits 1-5 on the upper row, 6-9 and 0 below; the confirm button.
Vec2 GateDigit(int d) {
  const int index = d == 0 ? 9 : d - 1;
  return {512.0f - 250.0f + 100.0f * float(index % 5), index < 5 ? 376.0f : 272.0f};
}
constexpr Vec2 kGateOk{770, 324};

// One step of the session: runs each frame until it says it is done.
using Step = std::function<bool()>;

class Director {
 public:
  explicit Director(fs::path shots) : shots_(std::move(shots)) {}

  void Add(std::string what, Step step) { steps_.push_back({std::move(what), std::move(step)}); }
  bool finished() const { return next_ >= steps_.size(); }
  const std::string& current() const { return steps_[std::min(next_, steps_.size() - 1)].what; }

  // Called once per frame, before input is dispatched.
  void Frame() {
    while (next_ < steps_.size() && steps_[next_].step()) {
      ++next_;
      waited_ = 0;
    }
    ++waited_;
  }

  // -- Steps ---------------------------------------------------------------------------------------
  Step Wait(int frames) {
    return [this, frames] { return waited_ >= frames; };
  }
  Step Until(std::function<bool()> cond, int timeout = 900) {
    return [this, cond, timeout] {
      if (cond()) return true;
      if (waited_ > timeout) {
        ADD_FAILURE() << "timed out: " << current();
        return true;
      }
      return false;
    };
  }
  Step SceneIs(std::string name) {
    return Until([name] { return Engine::Current().scenes().activeScene().name == name; });
  }
  Step Tap(Vec2 p) {
    return [p] {
      Input::Current().FeedMouse(PointerAction::Down, p);
      Input::Current().FeedMouse(PointerAction::Up, p);
      return true;
    };
  }
  // Down on one object, even moves over `frames` frames to another, up: one step per frame.
  Step Drag(std::string fromObject, std::string toObject, int frames) {
    auto i = std::make_shared<int>(-1);
    auto from = std::make_shared<Vec2>(), to = std::make_shared<Vec2>();
    return [=] {
      Input& in = Input::Current();
      if (*i < 0) {
        *from = OnScreen(fromObject);
        *to = OnScreen(toObject);
        in.FeedMouse(PointerAction::Down, *from);
      } else if (*i < frames) {
        in.FeedMouse(PointerAction::Move, *from + (*to - *from) * (float(*i + 1) / float(frames)));
      } else {
        in.FeedMouse(PointerAction::Up, *to);
        return true;
      }
      ++*i;
      return false;
    };
  }
  // Where an object of the scene is on the screen now (its path from a root).
  static Vec2 OnScreen(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root && slash != std::string::npos ? root->transform().Find(path.substr(slash + 1))
                   : root                             ? &root->transform()
                                                      : nullptr;
    EXPECT_TRUE(t) << "no object " << path;
    if (!t) return {0, 0};
    const Vec3 s = Camera::main()->WorldToScreenPoint(t->position());
    return {s.x, s.y};
  }
  Step Shot(std::string name) {
    return [this, name] {
      const fs::path file = shots_ / (name + ".png");
      EXPECT_TRUE(Renderer::Current().SaveScreenshot(file)) << file;
      pictures_[name] = file;
      return true;
    };
  }

  TexturePtr Picture(const std::string& name) {
    auto bytes = Files::ReadBytes(pictures_[name]);
    if (!bytes.ok()) return nullptr;
    return Texture::Decode(std::span<const uint8_t>(*bytes.value), pictures_[name].string());
  }

 private:
  struct Entry {
    std::string what;
    Step step;
  };
  fs::path shots_;
  std::vector<Entry> steps_;
  size_t next_ = 0;
  int waited_ = 0;
  std::map<std::string, fs::path> pictures_;
};

// The number the gate wants: "a op" and "= c" are on its labels.
int GateAnswer() {
  Vantor::MathUnlocker* gate = Vantor::MathUnlocker::Instance();
  const std::string start = gate->StartText->text;    // "7 ÷"
  const std::string answer = gate->AnswerText->text;  // "= 7"
  const int a = std::stoi(start);
  const int c = std::stoi(answer.substr(answer.find('=') + 1));
  for (int b = 0; b <= 9; ++b) {
    if (gate->DoOperation(a, b) == c) return b;
  }
  ADD_FAILURE() << "no answer for '" << start << " _ " << answer << "'";
  return 0;
}

// Whether a picture's pixel (top-left origin) is within `tolerance` of a colour; says what it saw.
::testing::AssertionResult PixelNear(const Texture& t, int x, int y, Color32 want, int tolerance) {
  const Color32 got = t.GetPixel(x, y);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
         << " not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

// One headless run of the whole app against the stand-in maker server on loopback, with the log
// watched for anything but info lines. Screenshots go to FH_SCREENSHOT_DIR when it is set.
class Session {
 public:
  Session() {
    const char* shotDir = std::getenv("FH_SCREENSHOT_DIR");
    shots_ = shotDir ? fs::path(shotDir) : dir_.path();
    fs::create_directories(shots_);
    listener_ = Log::AddListener([this](LogKind k, std::string_view t) {
      // Each feeding scene carries the folk records so that it also plays on its own; the copy in
      // the second one says it is removed, which is how the first records serve the whole run.
      const bool secondFolks =
          t == "FolksLifeSupportSystem is a singleton and already exist, new copy will be destroyed";
      if (k != LogKind::Info && !secondFolks)
        problems_.push_back(std::string(ToString(k)) + ": " + std::string(t));
    });
    Log::SetConsole(false);
  }
  ~Session() { StopWatching(); }

  const fs::path& shots() const { return shots_; }
  const fs::path& dir() const { return dir_.path(); }

  /// Runs the app for at most `frames` frames, feeding `d` each frame, with every server address
  /// pointed at the stand-in; `onScene` hears each scene that loads. The run begins in
  /// `firstScene` (as --scene), or at the splash when it is empty. Returns the exit code.
  int Play(Director& d, long long frames, int seed, std::function<void(const SceneInfo&)> onScene,
           std::string firstScene = "") {
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.scene = std::move(firstScene);
    o.dataDir = (dir_.path() / "data").string();
    const int code = app::Run(o, [&](Engine& engine) {
      Random::InitState(seed);
      Vantor::BuildConfiguration* config = Vantor::BuildConfigLoader::LoadConfiguration();
      ASSERT_NE(config, nullptr);
      for (const char* key :
           {"ParentsDataServer", "SubscriptionServer", "MarketplaceServer", "AdvertisementServer"})
        config->Put(key, server_.base());
      engine.scenes().AddSceneLoaded(onScene);
      engine.AddSystem(Phase::Input, [&] {
        d.Frame();
        if (d.finished()) Application::Quit();
      });
    });
    StopWatching();
    return code;
  }

  /// The warning and error lines of the run, one per line.
  std::string Problems() const {
    std::string all;
    for (const auto& p : problems_) all += p + "\n";
    return all;
  }

 private:
  void StopWatching() {
    if (listener_ == 0) return;
    Log::RemoveListener(listener_);
    Log::SetConsole(true);
    listener_ = 0;
  }

  TempDir dir_;
  fs::path shots_;
  MakerServerFixture server_;
  std::vector<std::string> problems_;
  int listener_ = 0;
};

TEST(Playthrough, ASessionFromTheSplashThroughPlayToTheParentsArea) {
  Session session;
  std::vector<std::string> scenes;
  Director d(session.shots());
  int wrongDigit = -1;
  d.Add("the main scene opens after the splash", d.SceneIs("MainMenu"));
  d.Add("the menu settles", d.Wait(30));
  d.Add("menu picture", d.Shot("menu"));
  d.Add("play", d.Tap(kPlayButton));
  d.Add("the pan reaches the map", d.Until([] {
    Camera* c = Camera::main();
    return c && std::abs(c->transform().position().x - -170.0f) < 0.5f;
  }));
  d.Add("the map settles", d.Wait(20));
  d.Add("map picture", d.Shot("map"));
  d.Add("a pin", d.Tap(kPondPin));
  d.Add("the loader opens", d.SceneIs("Loader"));
  d.Add("the play scene opens", d.SceneIs("Meadow"));
  d.Add("the play scene settles", d.Wait(60));
  d.Add("play scene picture", d.Shot("meadow"));
  auto eating = [] {
    fh::Character* folk = fh::Character::Instance();
    return folk && folk->Animator() && folk->Animator()->GetCurrentAnimatorStateInfo(0).IsName("Eat");
  };
  d.Add("the apple to the folk's mouth", d.Drag("Apple", "Folk/Body/MouthTarget", 30));
  d.Add("the folk eats it", d.Until(eating, 180));
  d.Add("feeding picture", d.Shot("feeding"));
  d.Add("the folk finishes", d.Wait(150));
  d.Add("the berry to the folk's mouth", d.Drag("Berry", "Folk/Body/MouthTarget", 30));
  d.Add("the folk eats it too", d.Until(eating, 180));
  d.Add("the folk finishes", d.Wait(150));
  // Three more health foods fill the folk (0.5 each from the minimum 0.05): the chest comes up.
  for (const char* food : {"Mushroom", "Carrot"}) {
    d.Add(std::string("the ") + food + " to the folk's mouth", d.Drag(food, "Folk/Body/MouthTarget", 30));
    d.Add("the folk eats it", d.Until(eating, 180));
    d.Add("the folk finishes", d.Wait(150));
  }
  d.Add("the apple is back", d.Until([] { return GameObject::Find("Apple") != nullptr; }, 300));
  d.Add("the apple again", d.Drag("Apple", "Folk/Body/MouthTarget", 30));
  auto chestIn = [](const char* state) {
    return [state] {
      GameObject* chest = GameObject::Find("Chest");
      return chest && chest->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(state);
    };
  };
  d.Add("the full folk gets the prize chest", d.Until(chestIn("Shown"), 240));
  d.Add("chest picture", d.Shot("chest"));
  d.Add("the other play scenes were played lately", [] {
    // Forest, Dressup, Kitchen, Reef and Snowfield on the wheel's list: the burrow is what is left.
    Vantor::MenuController::LoadedScenes() = {2, 3, 4, 5, 6};
    return true;
  });
  d.Add("open the chest", [&] { return d.Tap(Director::OnScreen("Chest") + Vec2{0, 60})(); });
  d.Add("the prize goes onto the folk and the chest goes",
        d.Until([] { return !GameObject::Find("Chest"); }, 240));
  d.Add("the wheel comes up", d.Until([] { return GameObject::Find("Wheel") != nullptr; }, 360));
  d.Add("the wheel settles", d.Wait(45));
  d.Add("wheel picture", d.Shot("wheel"));
  d.Add("the wheel has picked the one play scene not played lately", [&] {
    Vantor::CarouselController* wheel = Vantor::CarouselController::Instance();
    EXPECT_EQ(wheel ? wheel->sceneToLoadName() : "", "Burrow");
    return true;
  });
  d.Add("spin it", d.Tap({512, 400}));
  d.Add("the spin ends on the next scene, which opens through the loader", d.SceneIs("Loader"));
  d.Add("the next play scene opens", d.SceneIs("Burrow"));
  d.Add("the burrow settles", d.Wait(60));
  d.Add("burrow picture", d.Shot("burrow"));
  d.Add("home through the corner button", d.Tap(kCornerBackButton));
  d.Add("the menu opens again", d.SceneIs("MainMenu"));
  d.Add("on the map, where the child left it", d.Wait(60));
  d.Add("home", d.Tap(kHomeButton));
  d.Add("the pan home", d.Wait(90));
  d.Add("parents", d.Tap(kParentsButton));
  d.Add("the gate opens", d.Until([] { return Vantor::MathUnlocker::IsShow(); }));
  d.Add("the gate settles", d.Wait(10));
  d.Add("gate picture", d.Shot("gate"));
  d.Add("a wrong digit", [&] {
    wrongDigit = (GateAnswer() + 1) % 10;
    return d.Tap(GateDigit(wrongDigit))();
  });
  d.Add("", d.Wait(5));
  d.Add("confirm", d.Tap(kGateOk));
  d.Add("a new question, nothing opens", d.Wait(30));
  d.Add("still in the menu with the gate open and locked", [&] {
    EXPECT_EQ(Engine::Current().scenes().activeScene().name, "MainMenu");
    EXPECT_TRUE(Vantor::MathUnlocker::IsShow());
    EXPECT_GT(Vantor::MathUnlocker::CooldownLeft(), 0);
    return true;
  });
  d.Add("locked gate picture", d.Shot("gate_locked"));
  d.Add("the short cool-down ends", d.Until([] { return Vantor::MathUnlocker::CooldownLeft() <= 0; }, 2400));
  d.Add("", d.Wait(5));
  // Two right answers in a row pass the gate; the first brings the second question.
  for (int i = 0; i < 2; ++i) {
    d.Add("the right digit", [&] { return d.Tap(GateDigit(GateAnswer()))(); });
    d.Add("", d.Wait(5));
    d.Add("confirm", d.Tap(kGateOk));
    d.Add("", d.Wait(5));
  }
  d.Add("the parents' area opens", d.SceneIs("ForParents"));
  d.Add("the maker's apps are drawn", d.Until([] {
    GameObject* block = GameObject::Find("More Games Block");
    return block && block->transform().Find("AppButton_4");
  }));
  d.Add("the parents' area settles", d.Wait(30));
  d.Add("parents' area picture", d.Shot("parents"));
  // The maker's other apps: the catalogue from the stand-in server, and the tray of apps from the
  // parents' data that this run downloaded at its start.
  d.Add("more games", [&] { return d.Tap(Director::OnScreen("MoreGames"))(); });
  d.Add("the catalogue opens", d.SceneIs("Marketplace"));
  d.Add("the tray holds the maker's apps", d.Until([] {
    GameObject* canvas = GameObject::Find("MoreGamesCanvas");
    return canvas && canvas->transform().Find("MoreGames/Tray/Apps/appButton_0");
  }));
  // The detail window of the catalogue's new picture pops up once; its close button keeps it shut
  // until the picture changes.
  d.Add("the detail window pops up",
        d.Until([] { return GameObject::Find("BannerWindows/DetailWindow/Window"); }));
  d.Add("", d.Wait(10));
  d.Add("close it", d.Tap({782, 524}));
  d.Add("it is remembered as seen", d.Until([] { return Prefs::HasKey("uiBannerView"); }));
  d.Add("the catalogue settles", d.Wait(30));
  d.Add("catalogue picture", d.Shot("catalogue"));
  d.Add("back", d.Tap(kCornerBackButton));
  d.Add("the parents' area again, without the gate", d.SceneIs("ForParents"));
  d.Add("no question asked", [] { return !Vantor::MathUnlocker::IsShow(); });
  d.Add("the parents' area settles again", d.Wait(30));
  d.Add("back home", d.Tap(kCornerBackButton));
  d.Add("the menu opens again", d.SceneIs("MainMenu"));
  d.Add("done", d.Wait(10));

  const int code =
      session.Play(d, 11000, 20261223, [&](const SceneInfo& scene) { scenes.push_back(scene.name); });

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(d.finished()) << "stopped at: " << d.current();
  EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "Loader", "Meadow", "Loader", "Burrow",
                                              "Loader", "MainMenu", "ForParents", "Loader", "Marketplace",
                                              "Loader", "ForParents", "Loader", "MainMenu"}));
  EXPECT_EQ(session.Problems(), "");

  // What the pictures show: the play button's green, the gate's pale card, the parents' title.
  auto menu = d.Picture("menu");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(PixelNear(*menu, 335, 768 - 270, Color32{120, 190, 60, 255}, 60));
  auto gate = d.Picture("gate");
  ASSERT_TRUE(gate);
  EXPECT_TRUE(PixelNear(*gate, 242, 768 - 484, Color32{253, 243, 222, 255}, 30));
  // The first trip is remembered for the next run.
  Prefs::Open(session.dir() / "data" / "prefs.json");
  EXPECT_EQ(Prefs::GetString("first_start", ""), "false");
  Prefs::Close();
}

// An object of the open scene by its path from a root ("Tub/FishA").
Transform& Reach(const std::string& path) {
  const size_t slash = path.find('/');
  GameObject* root = GameObject::Find(path.substr(0, slash));
  EXPECT_TRUE(root) << path;
  Transform* t =
      slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
  EXPECT_TRUE(t) << path;
  return *t;
}

// Whether a pin of the map is well inside the screen.
bool PinInView(const char* pin) {
  if (!GameObject::Find(pin)) return false;
  const float x = Director::OnScreen(pin).x;
  return x > 140 && x < 884;
}

// Drags the map (the view on the map at rest) until `pin` is in view, and taps the pin.
void AddTapPin(Director& d, const char* pin) {
  // Up to four drags of the map toward the pin, each followed by its glide.
  for (int i = 0; i < 4; ++i) {
    auto drag = std::make_shared<int>(-1);
    auto dx = std::make_shared<float>(0);
    d.Add(std::string("drag the map toward ") + pin, [=] {
      Input& in = Input::Current();
      if (*drag < 0) {
        if (PinInView(pin)) return true;
        *dx = std::clamp(512 - Director::OnScreen(pin).x, -420.0f, 420.0f);
        in.FeedMouse(PointerAction::Down, {512 - *dx / 2, 300});
      } else if (*drag < 20) {
        in.FeedMouse(PointerAction::Move, {512 - *dx / 2 + *dx * float(*drag + 1) / 20, 300});
      } else {
        in.FeedMouse(PointerAction::Up, {512 + *dx / 2, 300});
        return true;
      }
      ++*drag;
      return false;
    });
    d.Add("the map glides", d.Wait(70));
  }
  d.Add(std::string(pin) + " is in view", d.Until([=] { return PinInView(pin); }, 10));
  d.Add(std::string("tap ") + pin, [&d, pin] { return d.Tap(Director::OnScreen(pin) + Vec2{0, 60})(); });
}

// The seven play scenes, each opened from its pin on the map: the map is dragged until the pin is
// in view, the scene is played a little (a tap on one of its creatures, which must react), its
// picture taken, and the corner button goes home.
TEST(Playthrough, EveryPlaySceneOpensFromItsPinAndAnswersATap) {
  Session session;

  struct Visit {
    const char* scene;
    const char* pin;
    const char* picture;
    const char* tapped;  // an object that reacts to a tap, and the state it enters
    Vec3 grip;           // where on it, from its position (world units)
    const char* state;
  } visits[] = {
      {"Meadow", "PondPin", "scene_meadow", "Bush", {0, 0.8f, 0}, "Rustle"},
      {"Burrow", "CottagePin", "scene_burrow", nullptr, {}, nullptr},
      {"Dressup", "WardrobePin", "scene_dressup", nullptr, {}, nullptr},
      {"Forest", "ForestPin", "scene_forest", "Hedgehog", {0, 0.6f, 0}, "Head"},
      {"Kitchen", "KitchenPin", "scene_kitchen", "Tub/FishA", {0, 0.5f, 0}, "fish1_scream"},
      {"Reef", "ReefPin", "scene_reef", "Starfish", {0, 0, 0}, "Twinkle"},
      {"Snowfield", "SnowfieldPin", "scene_snowfield", "Hare", {0, 0.8f, 0}, "Hop"},
  };

  std::vector<std::string> scenes;
  Director d(session.shots());
  d.Add("the main scene opens after the splash", d.SceneIs("MainMenu"));
  d.Add("the menu settles", d.Wait(30));
  d.Add("play", d.Tap(kPlayButton));
  d.Add("the pan reaches the map", d.Until([] {
    Camera* c = Camera::main();
    return c && std::abs(c->transform().position().x - -170.0f) < 0.5f;
  }));
  for (const Visit& v : visits) {
    d.Add(std::string("back on the map for ") + v.scene,
          d.Until([] { return GameObject::Find("PondPin") != nullptr; }));
    d.Add("the map settles", d.Wait(40));
    AddTapPin(d, v.pin);
    d.Add(std::string("the loader, then ") + v.scene, d.SceneIs(v.scene));
    d.Add("the scene settles", d.Wait(90));
    if (v.tapped) {
      d.Add(std::string("a tap on ") + v.tapped, [&d, v] {
        const Vec3 p = Camera::main()->WorldToScreenPoint(Reach(v.tapped).position() + v.grip);
        return d.Tap({p.x, p.y})();
      });
      d.Add(std::string(v.tapped) + " reacts",
            d.Until(
                [v] {
                  auto* a = Reach(v.tapped).gameObject().GetComponent<AnimatorComponent>();
                  if (!a) return false;
                  for (int layer = 0; layer < a->layerCount(); ++layer) {
                    if (a->GetCurrentAnimatorStateInfo(layer).IsName(v.state)) return true;
                  }
                  return false;
                },
                30));
      d.Add("", d.Wait(20));
    }
    d.Add(std::string(v.scene) + " picture", d.Shot(v.picture));
    d.Add("home through the corner button", d.Tap(kCornerBackButton));
    d.Add("the menu opens again", d.SceneIs("MainMenu"));
  }
  d.Add("done", d.Wait(10));

  const int code = session.Play(d, 12000, 20261224, [&](const SceneInfo& scene) {
    if (scene.name != "Loader") scenes.push_back(scene.name);
  });

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(d.finished()) << "stopped at: " << d.current();
  std::vector<std::string> expected{"Splash", "MainMenu"};
  for (const Visit& v : visits) {
    expected.push_back(v.scene);
    expected.push_back("MainMenu");
  }
  EXPECT_EQ(scenes, expected);
  EXPECT_EQ(session.Problems(), "");
}

float CameraX() {
  Camera* c = Camera::main();
  return c ? c->transform().position().x : 0;
}
bool OnTheMap() { return std::abs(CameraX() - -170.0f) < 0.5f; }
bool GateShown() { return Vantor::MathUnlocker::IsShow(); }
Step CloseTheGate(Director& d) {
  return [&d] {
    const auto close = Input::Current().ScreenPointOf("ParentalGate/Window/Frame/Close");
    EXPECT_TRUE(close) << "no close button on the gate";
    return d.Tap(close.value_or(Vec2{0, 0}))();
  };
}

// Every way back to the menu from a play scene ends with a tap on the parents' button, which must
// bring up the parental gate: the corner button of a play scene that the run began in (opened
// directly, so without the splash), and, from the same scene opened by its pin, the corner button
// back to the map followed by the map's home button.
struct PlayScene {
  const char* scene;
  const char* pin;
};
class ParentsAfterAReturn : public ::testing::TestWithParam<PlayScene> {};

TEST_P(ParentsAfterAReturn, TheParentsButtonOpensTheGate) {
  const PlayScene p = GetParam();
  Session session;
  std::vector<std::string> scenes;
  Director d(session.shots());
  d.Add("the play scene the run begins in", d.SceneIs(p.scene));
  d.Add("it settles", d.Wait(60));
  d.Add("home through the corner button", d.Tap(kCornerBackButton));
  d.Add("the menu opens on its main screen", d.SceneIs("MainMenu"));
  d.Add("the menu settles", d.Wait(60));
  d.Add("parents", d.Tap(kParentsButton));
  d.Add("the gate opens after the corner button", d.Until(GateShown, 30));
  d.Add("", d.Wait(10));
  d.Add("close the gate", CloseTheGate(d));
  d.Add("the gate closes", d.Until([] { return !GateShown(); }, 60));
  d.Add("", d.Wait(30));
  d.Add("play", d.Tap(kPlayButton));
  d.Add("the pan reaches the map", d.Until(OnTheMap, 600));
  d.Add("the map settles", d.Wait(40));
  AddTapPin(d, p.pin);
  d.Add("the play scene from its pin", d.SceneIs(p.scene));
  d.Add("it settles again", d.Wait(60));
  d.Add("back to the map through the corner button", d.Tap(kCornerBackButton));
  d.Add("the menu opens on the map", d.SceneIs("MainMenu"));
  d.Add("the map settles again", d.Wait(60));
  d.Add("home", d.Tap(kHomeButton));
  d.Add("the pan home", d.Wait(90));
  d.Add("parents again", d.Tap(kParentsButton));
  d.Add("the gate opens after the map's home button", d.Until(GateShown, 30));
  d.Add("done", d.Wait(5));

  const int code = session.Play(
      d, 5000, 20270104,
      [&](const SceneInfo& scene) {
        if (scene.name != "Loader") scenes.push_back(scene.name);
      },
      p.scene);

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(d.finished()) << "stopped at: " << d.current();
  EXPECT_EQ(scenes, (std::vector<std::string>{p.scene, "MainMenu", p.scene, "MainMenu"}));
  EXPECT_EQ(session.Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Playthrough, ParentsAfterAReturn,
                         ::testing::Values(PlayScene{"Meadow", "PondPin"}, PlayScene{"Burrow", "CottagePin"},
                                           PlayScene{"Dressup", "WardrobePin"},
                                           PlayScene{"Forest", "ForestPin"},
                                           PlayScene{"Kitchen", "KitchenPin"}, PlayScene{"Reef", "ReefPin"},
                                           PlayScene{"Snowfield", "SnowfieldPin"}),
                         [](const ::testing::TestParamInfo<PlayScene>& info) { return info.param.scene; });

// The bird on the main screen: how often it has been kicked off (entries into its "Kick" state).
class BirdWatch {
 public:
  void Frame() {
    GameObject* bird = GameObject::Find("MenuBird");
    auto* a = bird ? bird->GetComponent<AnimatorComponent>() : nullptr;
    const bool kicking = a && a->GetCurrentAnimatorStateInfo(0).IsName("Kick");
    kicks_ += kicking && !wasKicking_;
    wasKicking_ = kicking;
  }
  int kicks() const { return kicks_; }

 private:
  int kicks_ = 0;
  bool wasKicking_ = false;
};

// Children tap at once: a tap on Play in the menu's very first frame, while it still opens, takes
// the child to the map. The bird is kicked off once, the camera pans once, and a second tap in the
// meantime changes nothing.
TEST(Playthrough, APlayTapInTheMenusFirstFrameLeadsToTheMap) {
  Session session;
  Director d(session.shots());
  BirdWatch bird;
  std::vector<float> xs;
  auto watch = [&] {
    bird.Frame();
    xs.push_back(CameraX());
  };
  d.Add("the main scene opens after the splash", d.SceneIs("MainMenu"));
  d.Add("play at once", d.Tap(kPlayButton));
  d.Add("", [&] {
    watch();
    return xs.size() >= 5;
  });
  d.Add("play again", d.Tap(kPlayButton));
  d.Add("the pan reaches the map", d.Until(
                                       [&] {
                                         watch();
                                         return OnTheMap();
                                       },
                                       7 * 60));
  d.Add("the map stays", [&] {
    watch();
    return xs.size() >= 8 * 60;
  });

  const int code = session.Play(d, 2000, 20270105, [](const SceneInfo&) {});

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(d.finished()) << "stopped at: " << d.current();
  EXPECT_EQ(bird.kicks(), 1);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.front(), 240);
  EXPECT_NEAR(xs.back(), -170, 0.5f);
  EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend())) << "one pan, straight to the map";
  EXPECT_EQ(session.Problems(), "");
}

// A tap on Play kept from the menu's opening gives way to a window that comes up before the menu
// can change: the parental gate, asked for just after it, keeps the map still behind it and after
// it. Play works as ever once the gate is closed.
TEST(Playthrough, APlayTapFromTheOpeningGivesWayToTheGate) {
  Session session;
  Director d(session.shots());
  BirdWatch bird;
  d.Add("the main scene opens after the splash", d.SceneIs("MainMenu"));
  d.Add("play at once", d.Tap(kPlayButton));
  d.Add("", d.Wait(2));
  d.Add("parents", d.Tap(kParentsButton));
  d.Add("the gate opens", d.Until(GateShown, 30));
  d.Add("", [&] {
    bird.Frame();
    return d.Wait(180)();
  });
  d.Add("the map has not moved behind the gate", [&] {
    EXPECT_EQ(CameraX(), 240);
    return true;
  });
  d.Add("close the gate", CloseTheGate(d));
  d.Add("the gate closes", d.Until([] { return !GateShown(); }, 60));
  d.Add("", [&] {
    bird.Frame();
    return d.Wait(120)();
  });
  d.Add("nor after it", [&] {
    EXPECT_EQ(CameraX(), 240);
    EXPECT_EQ(bird.kicks(), 0);
    return true;
  });
  d.Add("play", d.Tap(kPlayButton));
  d.Add("the pan reaches the map", d.Until(
                                       [&] {
                                         bird.Frame();
                                         return OnTheMap();
                                       },
                                       7 * 60));

  const int code = session.Play(d, 2000, 20270106, [](const SceneInfo&) {});

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(d.finished()) << "stopped at: " << d.current();
  EXPECT_EQ(bird.kicks(), 1);
  EXPECT_EQ(session.Problems(), "");
}

}  // namespace
}  // namespace fh::test
