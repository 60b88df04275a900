// Every shipped scene in windows of five shapes (4:3, 16:10, 16:9, 21:9 and portrait 3:4), played
// headless through the real app: the painted picture reaches every edge of the window (no strip
// of the camera's plain colour shows) and the corner buttons are whole inside it, in their corners.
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
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"4x3", 1024, 768},
                             {"16x10", 1280, 800},
                             {"16x9", 1280, 720},
                             {"21x9", 1680, 720},
                             {"portrait", 600, 800}};

enum class Corner { TopLeft, TopRight };
struct CornerButton {
  const char* object;
  Corner corner;
};
struct SceneCase {
  const char* scene;
  std::vector<CornerButton> buttons;
  /// The scene is a plain colour by design (the loader's ring on its green): no edge probes.
  bool plain = false;
};
const SceneCase kScenes[] = {
    {"Splash", {}},
    {"MainMenu", {{"Parents", Corner::TopRight}}},
    {"Loader", {}, true},
    {"Meadow", {{"Back", Corner::TopLeft}, {"PhotoButton", Corner::TopRight}}},
    {"Burrow", {{"Back", Corner::TopLeft}, {"PhotoButton", Corner::TopRight}}},
    {"Forest", {{"Back", Corner::TopLeft}}},
    {"Kitchen", {{"Back", Corner::TopLeft}}},
    {"Reef", {{"Back", Corner::TopLeft}}},
    {"Snowfield", {{"Back", Corner::TopLeft}}},
    {"Dressup", {{"Back", Corner::TopLeft}}},
    {"ForParents", {{"Back", Corner::TopLeft}}},
    {"Marketplace", {{"Back", Corner::TopLeft}}},
};

// Test names say the scene and the shape, not the bytes of the case.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

// A button's collider on the screen, in pixels with the origin at the bottom left.
struct ScreenBox {
  bool found = false;
  Vec2 min{0}, max{0};
};

ScreenBox OnScreen(const char* object) {
  GameObject* go = GameObject::Find(object);
  const Camera* cam = Camera::main();
  const BoxCollider* box = go ? go->GetComponent<BoxCollider>() : nullptr;
  if (!box || !cam) return {};
  const Bounds b = box->bounds();
  const Vec3 a = cam->WorldToScreenPoint(b.min()), c = cam->WorldToScreenPoint(b.max());
  return {true, {std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}};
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
  int frame = 0;
  const int code = app::Run(o, [&](Engine& engine) {
    engine.AddSystem(Phase::Input, [&] {
      ++frame;
      // NOTE: the painted skies and walls often match their camera's colour, so the clear colour
      // becomes a marker no picture uses: wherever it shows, nothing was drawn.
      for (Camera* cam : Camera::allCameras()) cam->backgroundColor = kMarker;
      if (frame != kShotFrame) return;
      for (const CornerButton& b : scene.buttons) boxes[b.object] = OnScreen(b.object);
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
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScreenShapes,
                         ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).scene) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace fh::test
