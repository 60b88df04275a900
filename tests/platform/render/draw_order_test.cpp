// What a camera sends to the back end and in which order: the kept draw list against a full sort,
// what lies outside the view, and the transparency sort modes.

#include <algorithm>
#include <random>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "tests/platform/render/recording_backend.h"
#include "tests/platform/render/render_fixture.h"

namespace fh::test {
namespace {

// Each sprite carries its number in its colour (red and green bytes), so the recorded quads name
// the objects in the order drawn.
Color IdColor(int id) { return {float(id % 256) / 255.0f, float(id / 256) / 255.0f, 1, 1}; }
int IdOf(const QuadDef& q) {
  return int(std::lround(q.color.r * 255)) + 256 * int(std::lround(q.color.g * 255));
}

class DrawOrder : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    auto owned = std::make_unique<RecordingBackend>();
    backend = owned.get();
    Renderer::Current().SetBackend(std::move(owned));
    WriteSolidPng("Sprites/1x/red.png", 50, 50, kRed);
    dot = std::make_shared<Sprite>(
        Sprite::FromTexture(Texture::FromPixels(4, 4, std::vector<Color32>(16, kWhite)), {0.5f, 0.5f}));
  }

  SpriteRenderer* AddSprite(Vec3 at) {
    GameObject* go = GameObject::Create("S" + std::to_string(nextId));
    go->transform().setPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = dot;
    sr->color = IdColor(nextId++);
    return sr;
  }

  std::vector<int> Drawn() {
    Frame();
    std::vector<int> ids;
    for (const QuadDef& q : backend->quads) ids.push_back(IdOf(q));
    return ids;
  }

  // The order a full sort of every drawn sprite gives: layer value, order, farther first, then
  // the order enabled; only those in the mask, in front of the camera and in view.
  std::vector<int> FullSort() {
    using Key = std::tuple<int, int, float, uint64_t, int>;
    std::vector<Key> keys;
    Renderer& r = Renderer::Current();
    const Camera& cam = *Camera::main();
    for (RenderComponent* c : r.Renderers()) {
      auto* sr = dynamic_cast<SpriteRenderer*>(c);
      const Vec3 p = c->transform().position();
      if (!sr || !(cam.cullingMask & (1 << c->gameObject().layer()))) continue;
      if (p.z - cam.transform().position().z < cam.nearClipPlane || std::fabs(p.x) > 3) continue;
      const int layer =
          c->sortingLayer.name.empty() ? c->sortingLayer.value : r.SortingLayerValue(c->sortingLayer.name);
      keys.emplace_back(layer, c->sortingOrder, -p.z, c->enableSequence,
                        int(std::lround(sr->color.r * 255)) + 256 * int(std::lround(sr->color.g * 255)));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> ids;
    for (const Key& k : keys) ids.push_back(std::get<4>(k));
    return ids;
  }

  RecordingBackend* backend = nullptr;
  SpritePtr dot;
  int nextId = 1;
};

TEST_F(DrawOrder, AfterEveryChangeTheOrderIsTheOrderOfAFullSort) {
  Renderer::Current().SetSortingLayers({{"Back", -1}, {"Front", 1}});
  Load("", R"(, "cullingMask": -9)");  // every layer but 3
  std::mt19937 rng(7);
  auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const char* layers[] = {"Back", "Default", "Front", ""};
  std::vector<SpriteRenderer*> sprites;
  auto add = [&] {
    SpriteRenderer* s = AddSprite({uniform(-1.8f, 1.8f), uniform(-0.9f, 0.9f), float(pick(6))});
    s->sortingOrder = pick(3) - 1;
    if (const char* l = layers[pick(4)]; *l) s->setSortingLayerName(l);
    sprites.push_back(s);
  };
  for (int i = 0; i < 60; ++i) add();
  auto some = [&](int n, const std::function<void(SpriteRenderer&)>& f) {
    for (int i = 0; i < n; ++i) f(*sprites[size_t(pick(int(sprites.size())))]);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"first frame", [] {}},
      {"nothing changes", [] {}},
      {"a few move past others in depth",
       [&] {
         some(5, [&](SpriteRenderer& s) {
           Vec3 p = s.transform().position();
           s.transform().setPosition({p.x, p.y, float(pick(6))});
         });
       }},
      {"everything moves across the screen",
       [&] {
         for (auto* s : sprites) {
           Vec3 p = s->transform().position();
           s->transform().setPosition({-p.x, p.y + 0.01f, p.z});
         }
       }},
      {"every depth turns round",
       [&] {
         for (auto* s : sprites) {
           Vec3 p = s->transform().position();
           s->transform().setPosition({p.x, p.y, 5 - p.z});
         }
       }},
      {"objects are added",
       [&] {
         for (int i = 0; i < 6; ++i) add();
       }},
      {"objects are removed",
       [&] {
         for (int i = 0; i < 6; ++i) {
           size_t k = size_t(pick(int(sprites.size())));
           DestroyImmediate(&sprites[k]->gameObject());
           sprites.erase(sprites.begin() + long(k));
         }
       }},
      {"orders and named layers change",
       [&] {
         some(4, [&](SpriteRenderer& s) { s.sortingOrder = pick(5) - 2; });
         some(4, [&](SpriteRenderer& s) { s.setSortingLayerName(layers[pick(3)]); });
         some(2, [&](SpriteRenderer& s) { s.sortingLayer = {"", pick(3) - 1}; });
       }},
      {"the table of layers changes",
       [] {
         Renderer::Current().SetSortingLayers({{"Back", 2}, {"Front", -2}});
       }},
      {"some go off and on again",
       [&] {
         some(3, [](SpriteRenderer& s) {
           s.setEnabled(false);
           s.setEnabled(true);
         });
       }},
      {"some leave the culling mask",
       [&] { some(4, [](SpriteRenderer& s) { s.gameObject().setLayer(3); }); }},
      {"and come back",
       [&] {
         for (auto* s : sprites) s->gameObject().setLayer(0);
       }},
      {"some go behind the camera or out of view",
       [&] {
         some(3, [](SpriteRenderer& s) { s.transform().setPosition({0, 0, -15}); });
         some(3, [](SpriteRenderer& s) { s.transform().setPosition({7, 0, 1}); });
       }},
      {"and come back into view",
       [&] {
         for (auto* s : sprites) {
           Vec3 p = s->transform().position();
           s->transform().setPosition({std::clamp(p.x, -1.5f, 1.5f), p.y, std::max(p.z, 0.0f)});
         }
       }},
  };
  for (const Step& step : steps) {
    step.change();
    const std::vector<int> want = FullSort();
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(Drawn(), want) << "after: " << step.what;
  }
}

// Objects at the edges of the view, turned, anchored outside it, tiled across it, mirrored or
// seen by a turned camera: what shows at all is sent, what lies wholly outside is not.
TEST_F(DrawOrder, WhatLiesOutsideTheViewIsNotSentAndWhatShowsAtAllIs) {
  struct Case {
    const char* what;
    std::string object;  // scene object
    std::string camera;  // extra camera fields
    int sent;            // quads the camera sends
    std::pair<int, int> redAt{-1, -1};
  } cases[] = {
      {"right edge, 2.5 px in", R"("position": [2.2, 0, 0])", "", 1, {199, 50}},
      {"right edge, 2.5 px out", R"("position": [2.3, 0, 0])", "", 0},
      {"left edge, in", R"("position": [-2.2, 0, 0])", "", 1, {0, 50}},
      {"left edge, out", R"("position": [-2.3, 0, 0])", "", 0},
      {"top edge, in", R"("position": [0, 1.2, 0])", "", 1, {100, 0}},
      {"bottom edge, out", R"("position": [0, -1.3, 0])", "", 0},
      {"turned: a corner reaches in",
       R"("position": [3.2, 0, 0], "rotation": [0, 0, 45], "scale": [4, 4, 1])",
       "",
       1,
       {195, 50}},
      {"mirrored copy at the edge", R"("position": [2.2, 0, 0], "scale": [-1, 1, 1])", "", 1, {199, 50}},
      {"in view of a turned camera only", R"("position": [0, 1.8, 0])", R"(, "rotation": [0, 0, 90])", 1},
      {"out of view of a turned camera", R"("position": [1.5, 0, 0])", R"(, "rotation": [0, 0, 90])", 0},
  };
  for (const Case& c : cases) {
    auto errors = h.LoadSceneText(
        R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
      "position": [0, 0, -10)" +
        std::string("]") + c.camera + R"(, "components": [{"type": "Camera",
      "orthographicSize": 1, "backgroundColor": [0, 0, 0, 1]}]}, {"name": "S", )" +
        c.object + R"(, "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    TexturePtr shot = Frame();
    EXPECT_EQ(int(backend->quads.size()), c.sent) << c.what;
    if (c.redAt.first >= 0) {
      EXPECT_EQ(shot->GetPixel(c.redAt.first, c.redAt.second), kRed) << c.what;
    }
  }
}

TEST_F(DrawOrder, TilesTextsAndParticlesAreCutToTheViewPieceByPiece) {
  // 21 tiles of half a unit from x -5.25 to 5.25: the view (-2 to 2) meets 9 of them.
  Load(R"({"name": "Row", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/red",
           "drawMode": "Tiled", "size": [10.5, 0.5]}]})");
  TexturePtr shot = Frame();
  EXPECT_EQ(backend->quads.size(), 9u);
  EXPECT_EQ(shot->GetPixel(0, 50), kRed);
  EXPECT_EQ(shot->GetPixel(199, 50), kRed);

  // A text anchored on its right edge just outside the view reaches into it; anchored on its
  // left edge there it does not.
  for (auto [anchor, sent] : {std::pair{"MiddleRight", 1u}, {"MiddleLeft", 0u}}) {
    Load(std::string(R"({"name": "Label", "position": [2.1, 0, 0], "components": [{"type": "TextMesh",
           "text": "Hello", "fontSize": 40, "color": [1, 0, 0, 1], "anchor": ")") +
         anchor + "\"}]}");
    Frame();
    EXPECT_EQ(backend->quads.size(), sent) << anchor;
  }

  // Particles that stay where they are born, a fifth of a unit across: born half over the right
  // edge all are drawn; born a fifth further out, none.
  for (auto [x, sent] : {std::pair{2.05f, 4u}, {2.25f, 0u}}) {
    Load(R"({"name": "Sparks", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [{"type":
           "ParticleSystem", "emissionRate": 0, "startSpeed": 0, "startSize": 0.2, "gravityModifier": 0,
           "startLifetime": 10, "bursts": [{"time": 0, "count": 4}]}]})");
    Frame();
    EXPECT_EQ(backend->quads.size(), sent) << x;
  }
}

// A picture larger than the screen shown scaled, reaching past every edge: the first frame scales
// it as every frame did; from the next on it is kept at its drawn size and copied 1:1, and the
// screen's pixels stay exactly those of the first frame (tint and soft edges included). The
// picture's own pixels are given back meanwhile, and decode again when it is zoomed.
TEST_F(DrawOrder, ALargeScaledPictureIsKeptAtItsDrawnSizeWithTheSamePixels) {
  WritePng("Sprites/1x/meadow.png", 300, 150, [](int x, int y) {
    return Color32{uint8_t(x * 7 % 256), uint8_t(y * 13 % 256), uint8_t((x ^ y) & 255),
                   uint8_t(x < 40 ? x * 6 : 255)};
  });
  Load(R"({"name": "Back", "position": [0.13, -0.07, 0], "scale": [3, 3, 1],
           "components": [{"type": "SpriteRenderer", "sprite": "Sprites/meadow", "color": [1, 0.8, 0.9, 0.95]}]})");
  Camera::main()->backgroundColor = Color{0.2f, 0.5f, 0.3f, 1};
  TexturePtr first = Frame();
  ASSERT_EQ(backend->quads.size(), 1u);
  EXPECT_EQ(backend->quads[0].texture->Width(), 300);  // scaled by the back end
  Frame();
  TexturePtr kept = Frame();
  ASSERT_EQ(backend->quads.size(), 1u);
  const QuadDef& q = backend->quads[0];
  EXPECT_EQ(q.texture->Width(), int(q.size.x));  // drawn 1:1
  EXPECT_EQ(q.texture->Height(), int(q.size.y));
  EXPECT_NEAR(q.texture->Width(), 450, 1);  // 1.5 times 300, each edge rounded
  EXPECT_FALSE(LoadSprite("Sprites/meadow")->texture->Decoded()) << "the copy alone is drawn";
  ASSERT_TRUE(first && kept);
  int differ = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) differ += first->GetPixel(x, y) != kept->GetPixel(x, y);
  EXPECT_EQ(differ, 0);

  // Zooming (a new size every frame) leaves the scaling to the back end.
  for (float s : {3.1f, 3.2f, 3.3f}) {
    GameObject::Find("Back")->transform().setLocalScale({s, s, 1});
    Frame();
    ASSERT_EQ(backend->quads.size(), 1u);
    EXPECT_EQ(backend->quads[0].texture->Width(), 300) << s;
  }
  EXPECT_TRUE(LoadSprite("Sprites/meadow")->texture->Decoded());
}

// An off-centre camera sees a near object far to the side (b) and a farther one straight ahead
// (a): along the view a is farther, by distance from the camera b is.
TEST_F(DrawOrder, SortModesOrderByDepthAlongTheViewOrByDistanceFromTheCamera) {
  struct Case {
    bool orthographic;
    TransparencySortMode mode;
    bool aFirst;
  } cases[] = {
      {true, TransparencySortMode::Default, true},      {false, TransparencySortMode::Default, false},
      {true, TransparencySortMode::Perspective, false}, {false, TransparencySortMode::Perspective, false},
      {true, TransparencySortMode::Orthographic, true}, {false, TransparencySortMode::Orthographic, true},
  };
  Load("");
  Camera::main()->transform().setPosition({-3.5f, 0, -10});
  Camera::main()->orthographicSize = 4;  // the view spans x -11.5 to 4.5: both are in it
  AddSprite({-3.5f, 0, 2});              // a: depth 12, distance 12
  AddSprite({4, 0, 1});                  // b: depth 11, distance 13.3
  for (const Case& c : cases) {
    Camera::main()->orthographic = c.orthographic;
    Camera::main()->transparencySortMode = c.mode;
    const std::vector<int> want = c.aFirst ? std::vector<int>{1, 2} : std::vector<int>{2, 1};
    EXPECT_EQ(Drawn(), want) << c.orthographic << " " << int(c.mode);
  }
}

}  // namespace
}  // namespace fh::test
