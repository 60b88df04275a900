// The Renderer through scenes: where sprites land on screen, what covers what, cameras, targets.

#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/recording_backend.h"
#include "tests/platform/render/render_fixture.h"

namespace fh::test {
namespace {

class RendererScenes : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // 50x50 pixels at 100 pixels per unit: half a unit, 25 screen pixels.
    WriteSolidPng("Sprites/1x/red.png", 50, 50, kRed);
    WriteSolidPng("Sprites/1x/green.png", 50, 50, kGreen);
    // Left half red, right half blue: shows mirroring and turning.
    WritePng("Sprites/1x/halves.png", 50, 50, [](int x, int) { return x < 25 ? kRed : kBlue; });
  }
};

TEST_F(RendererScenes, ARedSpriteLandsWhereTheCameraSaysAndNowhereElse) {
  Load(R"({"name": "Apple", "position": [1, 0.5, 0],
           "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})");
  TexturePtr shot = Frame();
  ASSERT_TRUE(shot);
  // World (1, 0.5) is pixel (150, 25) from the top-left; the sprite spans 25 pixels around it.
  Vec3 screen = Camera::main()->WorldToScreenPoint({1, 0.5f, 0});
  EXPECT_FLOAT_EQ(screen.x, 150);
  EXPECT_FLOAT_EQ(screen.y, 75);  // bottom-left origin
  EXPECT_EQ(shot->GetPixel(150, 25), kRed);
  EXPECT_EQ(shot->GetPixel(139, 14), kRed);
  EXPECT_EQ(shot->GetPixel(161, 36), kRed);
  for (auto [x, y] : {std::pair{136, 25}, {164, 25}, {150, 11}, {150, 39}, {100, 50}, {10, 90}})
    EXPECT_EQ(shot->GetPixel(x, y), kBack) << x << "," << y;
}

// A sprite of 32 pixels covers exactly 32 pixels wherever it lands between pixel centres: the
// quad's size must not come out a hair short (31.9999) and lose a column to the blitter.
TEST_F(RendererScenes, ASpriteOf32PixelsCovers32PixelsAtAnyFractionalPosition) {
  // 32x32 pixels at 50 pixels per unit: 32 screen pixels under the test camera.
  WriteSolidPng("Sprites/1x/white32.png", 32, 32, kWhite);
  Load(R"({"name": "Chip", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/white32"}]})");
  GameObject* chip = GameObject::Find("Chip");
  ASSERT_TRUE(chip);
  auto* sr = chip->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sprite);
  sr->sprite = std::make_shared<Sprite>(Sprite::FromTexture(sr->sprite->texture, {0.5f, 0.5f}, 50.0f));
  for (int k = 0; k < 200; ++k) {
    const float x = -1.3f + k * 0.01237f, y = -0.4f + k * 0.00391f;
    chip->transform().setPosition({x, y, 0});
    TexturePtr shot = Frame();
    ASSERT_TRUE(shot);
    int across = 0, down = 0;
    const Vec3 s = Camera::main()->WorldToScreenPoint({x, y, 0});
    const int cx = int(s.x), cy = 100 - 1 - int(s.y);
    for (int i = 0; i < 200; ++i) across += shot->GetPixel(i, cy) == kWhite;
    for (int j = 0; j < 100; ++j) down += shot->GetPixel(cx, j) == kWhite;
    ASSERT_EQ(across, 32) << "at x " << x;
    ASSERT_EQ(down, 32) << "at y " << y;
  }
}

TEST_F(RendererScenes, ColourScaleFlipAndTurnFollowTheObject) {
  struct Case {
    std::string fields;  // object fields and SpriteRenderer fields
    std::string sr;
    std::pair<int, int> redAt, blueAt;
  } cases[] = {
      {R"("position": [0, 0, 0])", "", {94, 50}, {106, 50}},
      {R"("position": [0, 0, 0])", R"(, "flipX": true)", {106, 50}, {94, 50}},
      {R"("position": [0, 0, 0], "scale": [-1, 1, 1])", "", {106, 50}, {94, 50}},
      // A quarter turn anticlockwise: the left half goes to the bottom.
      {R"("position": [0, 0, 0], "rotation": [0, 0, 90])", "", {100, 56}, {100, 44}},
      // Twice the size: the halves reach 25 pixels out.
      {R"("position": [0, 0, 0], "scale": [2, 2, 1])", "", {78, 50}, {122, 50}},
  };
  for (const Case& c : cases) {
    Load(R"({"name": "S", )" + c.fields +
         R"(, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/halves")" + c.sr + "}]}");
    TexturePtr shot = Frame();
    EXPECT_EQ(shot->GetPixel(c.redAt.first, c.redAt.second), kRed) << c.fields << c.sr;
    EXPECT_EQ(shot->GetPixel(c.blueAt.first, c.blueAt.second), kBlue) << c.fields << c.sr;
  }
}

TEST_F(RendererScenes, SortingLayerThenOrderThenDistanceDecideWhatCovers) {
  Renderer::Current().SetSortingLayers({{"Back", -1}, {"Front", 1}});
  struct Case {
    std::string red, green;  // extra object fields, then renderer fields after a '|'
    Color32 top;
  } cases[] = {
      {"", "", kGreen},  // equal: the one enabled later
      {R"(|"sortingOrder": 2)", R"(|"sortingOrder": 1)", kRed},
      {R"("position": [0, 0, 1]|)", R"("position": [0, 0, 2]|)", kRed},  // nearer the camera
      {R"("position": [0, 0, 5]|"sortingOrder": 1)", R"(|)", kRed},      // order before distance
      {R"(|"sortingLayer": "Front")", R"(|"sortingOrder": 99)", kRed},
      {R"(|"sortingLayer": "Back", "sortingOrder": 99)", R"(|)", kGreen},
      {R"(|"sortingLayer": 1)", R"(|"sortingLayer": "Default")", kRed},  // by value
  };
  auto object = [](const std::string& name, const std::string& desc) {
    size_t bar = desc.find('|');
    std::string obj = bar == std::string::npos ? "" : desc.substr(0, bar);
    std::string sr = bar == std::string::npos ? "" : desc.substr(bar + 1);
    return R"({"name": ")" + name + "\"" + (obj.empty() ? "" : ", " + obj) +
           R"(, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/)" + name + "\"" +
           (sr.empty() ? "" : ", " + sr) + "}]}";
  };
  for (const Case& c : cases) {
    Load(object("red", c.red) + ", " + object("green", c.green));
    EXPECT_EQ(Frame()->GetPixel(100, 50), c.top) << c.red << " / " << c.green;
  }
  EXPECT_FALSE(h.LogContains("unknown sorting layer"));
}

TEST_F(RendererScenes, InactiveDisabledAndCulledRenderersDrawNothing) {
  const char* cases[] = {
      R"({"name": "S", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})",
      R"({"name": "P", "active": false, "children": [
           {"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]}]})",
      R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red", "enabled": false}]})",
      R"({"name": "S", "layer": 3, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})",
      R"({"name": "S", "position": [0, 0, -20], "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})",
  };
  for (const char* c : cases) {
    Load(c, R"(, "cullingMask": -9)");  // every layer but 3
    EXPECT_EQ(Frame()->GetPixel(100, 50), kBack) << c;
  }
  // Switching a renderer on again makes it draw.
  GameObject* s = GameObject::Find("S");
  ASSERT_TRUE(s);
  s->transform().setPosition({0, 0, 0});
  EXPECT_EQ(Frame()->GetPixel(100, 50), kRed);
  s->GetComponent<SpriteRenderer>()->setEnabled(false);
  EXPECT_EQ(Frame()->GetPixel(100, 50), kBack);
}

TEST_F(RendererScenes, CamerasDrawByDepthIntoTheirRectangles) {
  Load(R"({"name": "Side", "position": [0, 0, -10], "components": [{"type": "Camera", "depth": 1,
            "orthographicSize": 1, "rect": [0, 0, 0.5, 1], "backgroundColor": [0, 0, 1, 1]}]},
          {"name": "S", "position": [1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})");
  TexturePtr shot = Frame();
  // The side camera covers the left half with its own view: half as wide, same height.
  EXPECT_EQ(shot->GetPixel(10, 50), kBlue);
  EXPECT_EQ(shot->GetPixel(150, 50), kRed);  // the main camera's sprite at x = 1
  EXPECT_EQ(shot->GetPixel(190, 50), kBack);
  // In the side camera (x from -1 to 1 over 100 pixels) the sprite's left half shows, cut at the
  // edge of its rectangle.
  EXPECT_EQ(shot->GetPixel(95, 50), kRed);
  EXPECT_EQ(shot->GetPixel(85, 50), kBlue);
  EXPECT_EQ(shot->GetPixel(101, 50), kBack);
  Camera* side = GameObject::Find("Side")->GetComponent<Camera>();
  side->depth = -1;  // now behind the main camera, whose clear covers it
  EXPECT_EQ(Frame()->GetPixel(10, 50), kBack);
}

// A camera that fills the screen is the frame's only clear; one that fills part of it leaves the
// rest black as before.
TEST_F(RendererScenes, TheScreenIsClearedOncePerFrame) {
  auto counter = std::make_unique<RecordingBackend>();
  RecordingBackend* c = counter.get();
  Renderer::Current().SetBackend(std::move(counter));
  Load("");
  Camera::main()->backgroundColor = Color::Green();
  c->clears = 0;
  TexturePtr shot = Frame();
  EXPECT_EQ(c->clears, 1);
  EXPECT_EQ(shot->GetPixel(0, 0), kGreen);
  EXPECT_EQ(shot->GetPixel(199, 99), kGreen);

  Camera::main()->rect = {0, 0, 0.5f, 1};
  c->clears = 0;
  shot = Frame();
  EXPECT_EQ(c->clears, 1);  // the camera fills its part with a quad
  EXPECT_EQ(shot->GetPixel(10, 50), kGreen);
  EXPECT_EQ(shot->GetPixel(150, 50), kBack);
}

TEST_F(RendererScenes, ScreenAndWorldPointsRoundTripThroughPositionSizeAndRect) {
  struct Case {
    Vec3 position;
    float size;
    Rect rect;
    Vec3 world, screen;
  } cases[] = {
      {{0, 0, -10}, 1, {0, 0, 1, 1}, {0, 0, 0}, {100, 50, 10}},
      {{0, 0, -10}, 1, {0, 0, 1, 1}, {-2, -1, 0}, {0, 0, 10}},
      {{3, 1, -5}, 2, {0, 0, 1, 1}, {3, 1, 0}, {100, 50, 5}},
      {{3, 1, -5}, 2, {0, 0, 1, 1}, {7, 3, 0}, {200, 100, 5}},
      {{0, 0, -10}, 1, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0}, {150, 75, 10}},
      {{0, 0, -10}, 1, {0.5f, 0.5f, 0.5f, 0.5f}, {-2, -1, 0}, {100, 50, 10}},
  };
  Load("");
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  for (const Case& c : cases) {
    cam->transform().setPosition(c.position);
    cam->orthographicSize = c.size;
    cam->rect = c.rect;
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, c.world), 0, 1e-4);
  }
}

TEST_F(RendererScenes, TiledSpriteCoversItsSizeWithRepeatsCutAtTheEdge) {
  // 20x20 pixels at 100 per unit: 0.2 units, 10 screen pixels, red left half, blue right half.
  WritePng("Tiles/1x/tile.png", 20, 20, [](int x, int) { return x < 10 ? kRed : kBlue; });
  Load(R"({"name": "T", "components": [{"type": "SpriteRenderer", "sprite": "Tiles/tile",
            "drawMode": "Tiled", "size": [0.5, 0.2]}]})");
  TexturePtr shot = Frame();
  // 0.5 units = 25 pixels from x 87.5 to 112.5: tiles at 87.5, 97.5 and a cut one from 107.5.
  for (int x : {89, 99, 109}) EXPECT_EQ(shot->GetPixel(x, 50), kRed) << x;
  for (int x : {94, 104}) EXPECT_EQ(shot->GetPixel(x, 50), kBlue) << x;
  EXPECT_EQ(shot->GetPixel(111, 50), kRed);  // the cut tile shows the picture's left part
  EXPECT_EQ(shot->GetPixel(114, 50), kBack);
  EXPECT_EQ(shot->GetPixel(86, 50), kBack);
  EXPECT_EQ(shot->GetPixel(100, 40), kBack);  // 0.2 high: 45 to 55
  EXPECT_EQ(shot->GetPixel(100, 46), kRed);
  Bounds b = GameObject::Find("T")->GetComponent<SpriteRenderer>()->bounds();
  EXPECT_NEAR(b.size().x, 0.5f, 1e-5);
  EXPECT_NEAR(b.size().y, 0.2f, 1e-5);
}

TEST_F(RendererScenes, ACameraWithARenderTextureDrawsThereAndReadsBack) {
  Load(R"({"name": "Photo", "position": [1, 0, -10], "components": [{"type": "Camera", "depth": 5,
            "orthographicSize": 0.5, "targetWidth": 40, "targetHeight": 20, "backgroundColor": [0, 0, 1, 1]}]},
          {"name": "S", "position": [1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})");
  TexturePtr screen = Frame();
  EXPECT_EQ(screen->GetPixel(150, 50), kRed);  // the screen is the main camera's alone
  EXPECT_EQ(screen->GetPixel(10, 10), kBack);
  Camera* photo = GameObject::Find("Photo")->GetComponent<Camera>();
  GameObject::Find("S")->transform().setPosition({1.25f, 0, 0});
  photo->Render();
  TexturePtr picture = photo->ReadTargetPixels();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 20);
  // 20 pixels per unit: the half-unit sprite is 10 pixels wide, its centre 5 pixels right of centre.
  EXPECT_EQ(picture->GetPixel(25, 10), kRed);
  EXPECT_EQ(picture->GetPixel(5, 10), kBlue);
  EXPECT_EQ(photo->pixelWidth(), 40);
  // A camera without one says so.
  EXPECT_FALSE(Camera::main()->ReadTargetPixels());
  EXPECT_TRUE(h.LogContains("has no render texture"));
}

TEST_F(RendererScenes, SpritesComeFromTheChosenResolutionSet) {
  WriteSolidPng("Art/1x/dot.png", 50, 50, kRed);
  WriteSolidPng("Art/2x/dot.png", 100, 100, kGreen);
  // A folder without resolution sets is one plain set.
  WriteSolidPng("Textures/English/flag.png", 10, 10, kBlue);
  EXPECT_EQ(LoadSprite("Art/dot")->texture->GetPixel(0, 0), kRed);
  SetSpriteResolution(SpriteResolution::X2);
  SpritePtr big = LoadSprite("Art/dot");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->texture->GetPixel(0, 0), kGreen);
  EXPECT_EQ(LoadSprite("Textures/English/flag")->texture->Width(), 10);
  EXPECT_FALSE(LoadSprite("Art/none"));
  EXPECT_FALSE(LoadSprite("../res/Art/dot"));
  EXPECT_TRUE(LoadSpriteSet("Art"));

  auto errors = h.LoadSceneText(
      SceneText(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Art/nope"}]})"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no sprite 'Art/nope'"), std::string::npos) << errors[0];
}

// A picture the scene names is decoded as the scene loads, not in its first frame; the rest of
// its folder is not decoded until something draws it.
TEST_F(RendererScenes, OnlyThePicturesASceneNamesAreDecodedWithIt) {
  WriteSolidPng("Pics/1x/shown.png", 8, 8, kRed);
  WriteSolidPng("Pics/1x/unused.png", 8, 8, kRed);
  auto errors = h.LoadSceneText(
      SceneText(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Pics/shown"}]})"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(LoadSprite("Pics/shown")->texture->Decoded());
  EXPECT_FALSE(LoadSprite("Pics/unused")->texture->Decoded());
}

// A scene's pictures are decoded as it loads, hidden and off-screen ones too, and stay while it is
// open (it may show them at any moment). The scene left behind gives them all back before the
// next scene loads, so that two scenes' pictures are never held at once; a picture the next scene
// names too is decoded again as it loads.
TEST_F(RendererScenes, TheSceneLeftGivesEveryPictureBackBeforeTheNextLoads) {
  WriteSolidPng("Pics/1x/first.png", 8, 8, kRed);
  WriteSolidPng("Pics/1x/hidden.png", 8, 8, kRed);
  WriteSolidPng("Pics/1x/aside.png", 8, 8, kRed);
  WriteSolidPng("Pics/1x/both.png", 8, 8, kGreen);
  WriteSolidPng("Pics/1x/second.png", 8, 8, kBlue);
  Load(R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Pics/first"}]},
          {"name": "B", "position": [1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Pics/both"}]},
          {"name": "Hidden", "components": [{"type": "SpriteRenderer", "sprite": "Pics/hidden", "enabled": false}]},
          {"name": "Aside", "position": [40, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Pics/aside"}]})");
  for (int i = 0; i < 5; ++i) Frame();
  std::vector<TexturePtr> left;
  for (const char* name : {"Pics/first", "Pics/hidden", "Pics/aside"})
    left.push_back(LoadSprite(name)->texture);
  const TexturePtr both = LoadSprite("Pics/both")->texture;
  for (const TexturePtr& t : left) EXPECT_TRUE(t->Decoded()) << "held while the scene is open";

  std::vector<bool> heldAtTheLoad;
  const int id = h.engine().scenes().AddSceneLoaded([&](const SceneInfo&) {
    for (const TexturePtr& t : left) heldAtTheLoad.push_back(t->Decoded());
  });
  Load(R"({"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Pics/both"}]},
          {"name": "C", "position": [1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "Pics/second"}]})");
  h.engine().scenes().RemoveSceneLoaded(id);
  EXPECT_EQ(heldAtTheLoad, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(both->Decoded());
  const TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(100, 50), kGreen);
  EXPECT_EQ(shot->GetPixel(150, 50), kBlue);
}

TEST_F(RendererScenes, ABrokenPictureIsReportedOnceNotAtEveryLookup) {
  WriteSolidPng("Art/1x/dot.png", 50, 50, kRed);
  std::filesystem::resize_file(root() / "Art/1x/dot.png", 40);  // the header, no picture data
  h.ClearLog();
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(LoadSprite("Art/dot"));
  EXPECT_EQ(h.Count(LogKind::Error), 1) << h.LogText();
  EXPECT_TRUE(h.LogContains("Art/1x/dot.png")) << h.LogText();
}

TEST_F(RendererScenes, ScreenPassesDrawAfterCamerasInOrder) {
  Load(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]})");
  std::vector<int> ran;
  Renderer& r = Renderer::Current();
  r.AddScreenPass(2, [&](RenderBackend&) { ran.push_back(2); });
  int covering = r.AddScreenPass(1, [&](RenderBackend& b) {
    ran.push_back(1);
    b.DrawQuad({.position = {100, 50}, .size = {4, 4}, .color = Color::Green()});
  });
  EXPECT_EQ(Frame()->GetPixel(100, 50), kGreen);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  r.RemoveScreenPass(covering);
  EXPECT_EQ(Frame()->GetPixel(100, 50), kRed);
}

}  // namespace
}  // namespace fh::test
