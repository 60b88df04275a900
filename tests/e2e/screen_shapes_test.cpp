// Every shipped scene in windows of the shapes of tablets, laptops, wide monitors and phones (4:3,
// 16:10, 16:9, 21:9, 32:9, and portrait 3:4, 2:3, 9:16 and a phone's 540 x 1170), played headless
// through the real app: the painted picture reaches every edge of the window (no strip of the
// camera's plain colour shows), the corner buttons are whole inside it, in their corners, and
// what a child must see is whole, where it belongs (a reflection in its mirror, a cup on its table)
// and not hidden under a button, and a wide window shows more of the painting instead of a
// magnified one.
//
// The screenshots are written to the folder in FH_SCREENSHOT_DIR when that is set (the docs
// pictures come from there), else to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"4x3", 1024, 768},  {"16x10", 1280, 800}, {"16x9", 1280, 720},
                             {"21x9", 1680, 720}, {"32x9", 2560, 720},  {"portrait", 600, 800},
                             {"2x3", 800, 1200},  {"9x16", 720, 1280},  {"phone", 540, 1170}};

enum class Corner { TopLeft, TopRight };
struct CornerButton {
  const char* object;
  Corner corner;
};
struct Pair {
  const char* a;
  const char* b;
};
struct Share {
  const char* object;
  float height;  ///< of the window's height
};
struct SceneCase {
  const char* scene;
  std::vector<CornerButton> buttons;
  /// The scene is a plain colour by design (the loader's ring on its green): no edge probes.
  bool plain = false;
  /// Objects (by name or path) that must be whole inside the window.
  std::vector<const char*> whole = {};
  /// Objects that hang from above (a hint board on its ropes): their top touches the window's top
  /// edge instead of hanging in the air.
  std::vector<const char*> hanging = {};
  /// `a` must lie inside `b` (a reflection in its mirror, hats in their wardrobe).
  std::vector<Pair> inside = {};
  /// `a` stands on `b`: its foot is on `b`'s top part and its middle above `b`.
  std::vector<Pair> on = {};
  /// `a` and `b` must not overlap (a creature under a button, a title over another).
  std::vector<Pair> apart = {};
  /// Objects centred across a portrait window.
  std::vector<const char*> centredInPortrait = {};
  /// `a` is at least as big on the screen as `b` (the children's way on before the grown-ups').
  /// `a` may be inactive at the start (shown later, like the map's home button).
  std::vector<Pair> atLeastAsBig = {};
  /// The painted background: in a landscape window it is drawn no bigger than a 16:9 window of
  /// the same height needs (a wider window shows more painting, not a magnified one).
  const char* background = nullptr;
  /// In a portrait window these are at least this share of its height (big enough to play with
  /// on a phone held upright, not the landscape room shrunk to its width).
  std::vector<Share> tallInPortrait = {};
  /// Whole in what the photo booth's picture shows (the scene's own subject, not a stand-in).
  const char* photoSubject = nullptr;
};
const SceneCase kScenes[] = {
    {.scene = "Splash", .whole = {"Title", "Folk"}},
    {.scene = "MainMenu",
     .buttons = {{"Parents", Corner::TopRight}},
     .whole = {"Title", "Play", "Greeter"},
     .apart = {{"Title", "Parents"}, {"Play", "Greeter"}},
     .centredInPortrait = {"Title", "Play"},
     .atLeastAsBig = {{"Main Camera/Canvas/Home", "Parents"}},
     .background = "Landscape/Main"},
    {.scene = "Loader", .plain = true},
    {.scene = "Meadow",
     .buttons = {{"Back", Corner::TopLeft}, {"PhotoButton", Corner::TopRight}},
     .whole = {"DropDown/Panel"},
     .hanging = {"DropDown/Panel"},
     .apart = {{"DropDown/Panel", "PhotoButton"}, {"DropDown/Panel", "Back"}},
     .background = "Glade"},
    {.scene = "Burrow",
     .buttons = {{"Back", Corner::TopLeft}, {"PhotoButton", Corner::TopRight}},
     .whole = {"LanternHook/Lantern", "DropDown/Panel"},
     .hanging = {"DropDown/Panel"},
     .apart = {{"DropDown/Panel", "PhotoButton"}, {"DropDown/Panel", "Back"}},
     .background = "Room"},
    {.scene = "Forest",
     .buttons = {{"Back", Corner::TopLeft}},
     .whole = {"Nest/Egg"},
     .apart = {{"Nest/Egg", "Frog"}, {"Nest/Egg", "Hedgehog"}},
     .background = "Background"},
    {.scene = "Kitchen",
     .buttons = {{"Back", Corner::TopLeft}},
     .whole = {"Troll", "Table", "Cup", "Teapot", "MushroomHearth/Sprite", "MushroomFloor/Sprite"},
     .on = {{"Cup", "Table"}, {"Teapot", "Table"}},
     .background = "Background"},
    {.scene = "Reef", .buttons = {{"Back", Corner::TopLeft}}, .background = "Background"},
    {.scene = "Snowfield", .buttons = {{"Back", Corner::TopLeft}}, .background = "Background"},
    {.scene = "Dressup",
     .buttons = {{"Back", Corner::TopLeft}, {"PhotoButton", Corner::TopRight}},
     .whole = {"Character", "Mirror", "Wardrobe", "Hat1", "Hat2", "Hat3", "Hat4", "Parrot", "MusicBox",
               "Flower1", "Flower3", "Pot0", "Pot5", "Screen/MicButton", "Screen/LevelBar", "Screen/Hint"},
     .inside = {{"Mirror/Reflection", "Mirror"},
                {"Hat1", "Wardrobe"},
                {"Hat4", "Wardrobe"},
                {"MusicBox", "Wardrobe"}},
     .apart = {{"Parrot", "PhotoButton"},
               {"Screen/MicButton", "Flower1"},
               {"Screen/LevelBar", "Flower1"},
               {"Screen/MicButton", "Pot5"},
               {"Screen/MicButton", "Character"},
               {"Screen/Hint", "Character"},
               {"Screen/Hint", "Mirror"},
               {"Screen/Hint", "Flower1"},
               {"Screen/Hint", "Pot5"},
               {"Screen/Hint", "Screen/MicButton"},
               {"Screen/Hint", "Screen/LevelBar"}},
     .background = "Room",
     .tallInPortrait = {{"Character", 0.18f}, {"Wardrobe", 0.3f}},
     .photoSubject = "Character"},
    {.scene = "ForParents",
     .buttons = {{"Back", Corner::TopLeft}},
     .whole = {"Canvas/Title", "ScrollableArea/Content/Under Games Block/Settings"},
     .apart = {{"Canvas/Title", "ScrollableArea/Content/Under Games Block/Rate"},
               {"Canvas/Title", "ScrollableArea/Content/Under Games Block/Rating Title"},
               {"Canvas/Title", "MoreGames"}}},
    {.scene = "Marketplace", .buttons = {{"Back", Corner::TopLeft}}, .whole = {"Canvas/Title"}},
};

// Test names say the scene and the shape, not the bytes of the case.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

// A button's collider on the screen, in pixels with the origin at the bottom left.
struct ScreenBox {
  bool found = false;
  Vec2 min{0}, max{0};
};

// An object by path whose last part may be inactive (Find sees only active objects).
GameObject* FindEvenInactive(std::string_view path) {
  if (GameObject* go = GameObject::Find(path)) return go;
  const size_t slash = path.rfind('/');
  GameObject* parent = slash == std::string_view::npos ? nullptr : GameObject::Find(path.substr(0, slash));
  if (!parent) return nullptr;
  for (Transform* child : parent->transform().children()) {
    if (child->gameObject().name() == path.substr(slash + 1)) return &child->gameObject();
  }
  return nullptr;
}

ScreenBox OnScreen(const char* object) {
  GameObject* go = FindEvenInactive(object);
  const Camera* cam = Camera::main();
  if (!go || !cam) return {};
  if (go->GetComponent<RectTransform>()) {
    const auto placed = PlaceOnScreen(*go);
    if (!placed) return {};
    ScreenBox s{true, Vec2(1e9f), Vec2(-1e9f)};
    for (Vec2 p : placed->Corners()) {
      s.min = glm::min(s.min, p);
      s.max = glm::max(s.max, p);
    }
    // A label covers the width of its text, not of its box (which may span the screen).
    if (Text* text = go->GetComponent<Text>()) {
      const float wide = std::min(text->preferredWidth() * placed->scale, s.max.x - s.min.x);
      const int column = int(text->alignment) % 3;  // left, centre, right
      const float left = column == 0   ? s.min.x
                         : column == 1 ? (s.min.x + s.max.x - wide) / 2
                                       : s.max.x - wide;
      s.min.x = left;
      s.max.x = left + wide;
    }
    return s;
  }
  // The touch area where there is one, else what is drawn.
  Bounds b;
  if (const BoxCollider* box = go->GetComponent<BoxCollider>()) {
    b = box->bounds();
  } else if (const RenderComponent* r = go->GetComponent<RenderComponent>()) {
    b = r->bounds();
  } else {
    return {};
  }
  const Vec3 a = cam->WorldToScreenPoint(b.min()), c = cam->WorldToScreenPoint(b.max());
  return {true, {std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}};
}

std::ostream& operator<<(std::ostream& os, const ScreenBox& s) {
  return os << "(" << s.min.x << ", " << s.min.y << ")-(" << s.max.x << ", " << s.max.y << ")";
}

bool Overlap(const ScreenBox& a, const ScreenBox& b, float tolerance) {
  return a.min.x + tolerance < b.max.x && b.min.x + tolerance < a.max.x && a.min.y + tolerance < b.max.y &&
         b.min.y + tolerance < a.max.y;
}

const Color kMarker{1, 0, 1, 1};

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class ScreenShapes : public ::testing::TestWithParam<std::tuple<SceneCase, Shape>> {};

TEST_P(ScreenShapes, TheSceneFillsTheWindowWithItsButtonsInTheCorners) {
  const auto& [scene, shape] = GetParam();
  TempDir dir;
  const char* shotDir = std::getenv("FH_SCREENSHOT_DIR");
  const fs::path shots = shotDir ? fs::path(shotDir) : dir.path();
  fs::create_directories(shots);
  const fs::path file = shots / (std::string(scene.scene) + "_" + shape.name + ".png");

  constexpr int kShotFrame = 50;
  app::Options o;
  o.headless = true;
  o.frames = kShotFrame + 2;
  o.width = shape.width;
  o.height = shape.height;
  o.scene = scene.scene;
  o.dataDir = (dir.path() / "data").string();
  o.screenshots.push_back({kShotFrame, file.string()});

  Log::SetConsole(false);
  std::map<std::string, ScreenBox> boxes;
  std::vector<std::string> cramped;
  Bounds subject, photo;  // world rectangles: the subject's touch area and what a photo shows
  int frame = 0;
  const int code = app::Run(o, [&](Engine& engine) {
    engine.AddSystem(Phase::Input, [&] {
      ++frame;
      // NOTE: the painted skies and walls often match their camera's colour, so the clear colour
      // becomes a marker no picture uses: wherever it shows, nothing was drawn.
      for (Camera* cam : Camera::allCameras()) cam->backgroundColor = kMarker;
      if (frame != kShotFrame) return;
      for (const CornerButton& b : scene.buttons) boxes[b.object] = OnScreen(b.object);
      auto keep = [&](const char* name) { boxes[name] = OnScreen(name); };
      // A title that must wrap letter by letter to fit its box is not whole either.
      for (const char* o : scene.whole) {
        GameObject* go = GameObject::Find(o);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        const RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (text && rect && text->minFontSize == 0 && text->preferredWidth() > rect->rect().width) {
          cramped.push_back(o);
        }
      }
      for (const char* o : scene.whole) keep(o);
      for (const char* o : scene.hanging) keep(o);
      for (const char* o : scene.centredInPortrait) keep(o);
      if (scene.background) keep(scene.background);
      for (const Share& s : scene.tallInPortrait) keep(s.object);
      if (scene.photoSubject) {
        if (const GameObject* go = GameObject::Find(scene.photoSubject)) {
          if (const BoxCollider* box = go->GetComponent<BoxCollider>()) subject = box->bounds();
        }
        const GameObject* booth = GameObject::Find("PhotoGame");
        const Transform* save = booth ? booth->transform().Find("Elements/SaveCamera") : nullptr;
        if (const Camera* cam = save ? save->gameObject().GetComponent<Camera>() : nullptr) {
          const float halfH = cam->orthographicSize,
                      halfW = halfH * float(cam->targetWidth) / float(cam->targetHeight);
          const Vec3 c = save->position();
          photo = Bounds(Vec3(c.x, c.y, 0), Vec3(2 * halfW, 2 * halfH, 1));
        }
      }
      for (const auto* pairs : {&scene.inside, &scene.on, &scene.apart, &scene.atLeastAsBig}) {
        for (const Pair& p : *pairs) keep(p.a), keep(p.b);
      }
    });
  });
  Log::SetConsole(true);
  ASSERT_EQ(code, 0);

  auto bytes = Files::ReadBytes(file);
  ASSERT_TRUE(bytes.ok()) << file;
  TexturePtr shot = Texture::Decode(std::span<const uint8_t>(*bytes.value), file.string());
  ASSERT_TRUE(shot);
  const int w = shot->Width(), h = shot->Height();
  ASSERT_EQ(w, shape.width);
  ASSERT_EQ(h, shape.height);

  if (!scene.plain) {
    // Probes every 10 pixels along each edge, two pixels in (top-left origin).
    std::vector<std::pair<int, int>> bare;
    for (int x = 2; x < w - 2; x += 10) {
      for (int y : {2, h - 3}) {
        if (Near(shot->GetPixel(x, y), ToColor32(kMarker), 12)) bare.push_back({x, y});
      }
    }
    for (int y = 2; y < h - 2; y += 10) {
      for (int x : {2, w - 3}) {
        if (Near(shot->GetPixel(x, y), ToColor32(kMarker), 12)) bare.push_back({x, y});
      }
    }
    EXPECT_TRUE(bare.empty()) << bare.size() << " edge probes show nothing drawn, the first at ("
                              << bare[0].first << ", " << bare[0].second << ") in " << file;
  }

  for (const CornerButton& b : scene.buttons) {
    const ScreenBox& s = boxes[b.object];
    ASSERT_TRUE(s.found) << b.object;
    EXPECT_GE(s.min.x, 0) << b.object;
    EXPECT_GE(s.min.y, 0) << b.object;
    EXPECT_LE(s.max.x, float(w)) << b.object;
    EXPECT_LE(s.max.y, float(h)) << b.object;
    // In its corner: within a quarter of the window from its two edges.
    EXPECT_GT(s.min.y, float(h) * 0.75f - (s.max.y - s.min.y)) << b.object << " is not at the top";
    if (b.corner == Corner::TopLeft) {
      EXPECT_LT(s.max.x, float(w) * 0.25f + (s.max.x - s.min.x)) << b.object << " is not at the left";
    } else {
      EXPECT_GT(s.min.x, float(w) * 0.75f - (s.max.x - s.min.x)) << b.object << " is not at the right";
    }
  }

  // A pixel or two of anti-aliased edge is no fault.
  constexpr float kSlack = 2;
  for (const char* o : scene.whole) {
    const ScreenBox& s = boxes[o];
    ASSERT_TRUE(s.found) << o;
    EXPECT_TRUE(s.min.x >= -kSlack && s.min.y >= -kSlack && s.max.x <= w + kSlack && s.max.y <= h + kSlack)
        << o << " at " << s << " is not whole in the window";
  }
  // The screenshot's frame is within the board's first drop, so it is down, its top at the edge.
  for (const char* o : scene.hanging) {
    const ScreenBox& s = boxes[o];
    ASSERT_TRUE(s.found) << o;
    EXPECT_NEAR(s.max.y, float(h), 0.01f * float(h))
        << o << " at " << s << " does not hang from the top edge";
  }
  EXPECT_TRUE(cramped.empty()) << cramped.front()
                               << "'s text is wider than its box: it breaks inside its words";
  for (const Pair& p : scene.inside) {
    const ScreenBox &a = boxes[p.a], &b = boxes[p.b];
    ASSERT_TRUE(a.found && b.found) << p.a << ", " << p.b;
    EXPECT_TRUE(a.min.x >= b.min.x - kSlack && a.min.y >= b.min.y - kSlack && a.max.x <= b.max.x + kSlack &&
                a.max.y <= b.max.y + kSlack)
        << p.a << " at " << a << " is not inside " << p.b << " at " << b;
  }
  for (const Pair& p : scene.on) {
    const ScreenBox &a = boxes[p.a], &b = boxes[p.b];
    ASSERT_TRUE(a.found && b.found) << p.a << ", " << p.b;
    const float middle = (a.min.x + a.max.x) / 2;
    EXPECT_TRUE(middle > b.min.x && middle < b.max.x && a.min.y >= b.min.y - kSlack &&
                a.min.y <= b.max.y + kSlack)
        << p.a << " at " << a << " does not stand on " << p.b << " at " << b;
  }
  for (const Pair& p : scene.apart) {
    const ScreenBox &a = boxes[p.a], &b = boxes[p.b];
    ASSERT_TRUE(a.found && b.found) << p.a << ", " << p.b;
    EXPECT_FALSE(Overlap(a, b, kSlack)) << p.a << " at " << a << " overlaps " << p.b << " at " << b;
  }
  for (const Pair& p : scene.atLeastAsBig) {
    const ScreenBox &a = boxes[p.a], &b = boxes[p.b];
    ASSERT_TRUE(a.found && b.found) << p.a << ", " << p.b;
    const Vec2 sa = a.max - a.min, sb = b.max - b.min;
    EXPECT_GE(sa.x * sa.y, sb.x * sb.y * 0.95f)
        << p.a << " at " << a << " is smaller than " << p.b << " at " << b;
  }
  if (scene.photoSubject) {
    EXPECT_TRUE(subject.size().x > 0 && photo.size().x > 0) << scene.photoSubject << " or the booth's camera";
    EXPECT_TRUE(subject.min().x >= photo.min().x && subject.max().x <= photo.max().x &&
                subject.min().y >= photo.min().y && subject.max().y <= photo.max().y)
        << scene.photoSubject << " at (" << subject.min().x << ", " << subject.min().y << ")-("
        << subject.max().x << ", " << subject.max().y << ") is not whole in the photo (" << photo.min().x
        << ", " << photo.min().y << ")-(" << photo.max().x << ", " << photo.max().y << ")";
  }
  if (scene.background && w >= h) {
    const ScreenBox& s = boxes[scene.background];
    ASSERT_TRUE(s.found) << scene.background;
    const float drawnW = s.max.x - s.min.x, drawnH = s.max.y - s.min.y;
    // A 16:9 window of this height covers the painting's width or its height, whichever needs more.
    const float needed = float(h) * std::max(1.0f, (16.0f / 9.0f) / (drawnW / drawnH));
    EXPECT_LE(drawnH, needed * 1.1f) << scene.background << " at " << s
                                     << " is magnified past what 16:9 needs";
  }
  if (h > w) {
    for (const Share& share : scene.tallInPortrait) {
      const ScreenBox& s = boxes[share.object];
      ASSERT_TRUE(s.found) << share.object;
      EXPECT_GE(s.max.y - s.min.y, float(h) * share.height)
          << share.object << " at " << s << " is less than " << share.height << " of the window's height";
    }
    for (const char* o : scene.centredInPortrait) {
      const ScreenBox& s = boxes[o];
      ASSERT_TRUE(s.found) << o;
      EXPECT_NEAR((s.min.x + s.max.x) / 2, w / 2.0f, w * 0.04f) << o << " at " << s << " is not centred";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenShapes,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).scene) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace fh::test
