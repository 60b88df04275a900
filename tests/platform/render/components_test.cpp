// Render components in scenes: toolkit sprites, world text, meshes with materials, particles,
// lines. Pixel probes on the 200x100 test screen (50 pixels per world unit, origin at its centre).

#include <fstream>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/render/toolkit_camera.h"
#include "platform/render/toolkit_sprite.h"
#include "tests/platform/render/render_fixture.h"

namespace fh::test {
namespace {

class Components : public RenderFixture {
 protected:
  template <class T>
  T* Get(const char* object) {
    GameObject* go = GameObject::Find(object);
    return go ? go->GetComponent<T>() : nullptr;
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root() / relative).parent_path());
    std::ofstream(root() / relative) << text;
  }
  static bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
};

TEST_F(Components, ToolkitSpritesSwitchByIdAndNameAndKeepTheirSpriteOnAMiss) {
  WriteSolidPng("Hats/1x/cap.png", 50, 50, kRed);     // id 0 (name order)
  WriteSolidPng("Hats/1x/crown.png", 50, 50, kBlue);  // id 1
  Load(R"({"name": "Hat", "components": [{"type": "ToolkitSprite", "collection": "Hats", "spriteId": 1,
            "scale": [2, 2, 1]}]})");
  ToolkitSprite* hat = Get<ToolkitSprite>("Hat");
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->CurrentSpriteName(), "crown");
  TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(100, 50), kBlue);
  EXPECT_EQ(shot->GetPixel(124, 50), kBlue);  // its own scale doubles it: 50 pixels across
  EXPECT_NEAR(hat->bounds().size().x, 1.0f, 1e-5);
  hat->SetSprite(std::string("cap"));
  EXPECT_EQ(hat->spriteId, 0);
  EXPECT_EQ(Frame()->GetPixel(100, 50), kRed);
  hat->SetSprite(7);
  EXPECT_TRUE(h.LogContains("has no sprite 7"));
  EXPECT_EQ(hat->CurrentSpriteName(), "cap");
}

TEST_F(Components, ToolkitTiledSpriteTakesItsDimensionsInPixelsAndTheCameraItsExtents) {
  WriteSolidPng("Panel/1x/edge.png", 10, 10, kGreen);
  Load(R"({"name": "Edge", "components": [{"type": "ToolkitTiledSprite", "collection": "Panel",
            "dimensions": [20, 150]}]})",
       R"(}, {"type": "ToolkitCamera")");
  auto* edge = Get<ToolkitTiledSprite>("Edge");
  ASSERT_TRUE(edge);
  EXPECT_NEAR(edge->bounds().size().y, 1.5f, 1e-5);
  edge->dimensions.y += 50;  // lengthened by code: 2 units high now
  TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(100, 1), kGreen);
  EXPECT_EQ(shot->GetPixel(100, 98), kGreen);
  EXPECT_EQ(shot->GetPixel(106, 50), kBack);  // 0.2 units wide: 10 pixels

  Rect ext = Get<ToolkitCamera>("Main Camera")->ScreenExtents();
  EXPECT_FLOAT_EQ(ext.width, 4);
  EXPECT_FLOAT_EQ(ext.height, 2);
  EXPECT_FLOAT_EQ(ext.x, -2);
  EXPECT_FLOAT_EQ(ext.y, -1);
}

TEST_F(Components, TextMeshDrawsInkAroundItsAnchorAndMeasuresItsWidth) {
  Load(R"({"name": "Title", "components": [{"type": "TextMesh", "text": "Hello", "fontSize": 40,
            "color": [1, 0, 0, 1], "anchor": "MiddleLeft"}]})");
  auto* title = Get<TextMesh>("Title");
  ASSERT_TRUE(title);
  const float width = title->RenderedWidth();
  EXPECT_GT(width, 0.5f);
  EXPECT_LT(width, 2.0f);
  TexturePtr shot = Frame();
  int redLeft = 0, redRight = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (Color32 c = shot->GetPixel(x, y); c.r > 128 && c.g < 64) (x < 100 ? redLeft : redRight)++;
  EXPECT_EQ(redLeft, 0);  // anchored on its left edge at the centre: all ink to the right
  EXPECT_GT(redRight, 50);

  title->text = "Hello, world";
  EXPECT_GT(title->RenderedWidth(), width * 1.5f);
  title->transform().setLocalScale({2, 2, 1});
  EXPECT_NEAR(title->RenderedWidth(), title->bounds().size().x, 1e-4);
  title->text = "";
  EXPECT_EQ(title->RenderedWidth(), 0);
}

// A clipped component draws only inside its world rectangle (a scrolling page's thing under a
// fixed title): here the lower half of the view.
TEST_F(Components, AWorldClipCutsWhatIsDrawnOutsideIt) {
  Load(R"({"name": "Title", "components": [{"type": "TextMesh", "text": "Hello", "fontSize": 80,
            "color": [1, 0, 0, 1], "anchor": "MiddleCenter"}]})");
  auto* title = Get<TextMesh>("Title");
  ASSERT_TRUE(title);
  auto red = [](const Texture& shot, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 200; ++x)
        if (Color32 c = shot.GetPixel(x, y); c.r > 128 && c.g < 64) ++n;
    return n;
  };
  TexturePtr whole = Frame();
  ASSERT_GT(red(*whole, 0, 50), 20);
  ASSERT_GT(red(*whole, 50, 100), 20);
  title->worldClip = Rect{-2, -1, 4, 1};  // the view is 4 x 2 units around the origin
  TexturePtr cut = Frame();
  EXPECT_EQ(red(*cut, 0, 49), 0) << "ink above the clip";
  EXPECT_GT(red(*cut, 51, 100), 20);
}

TEST_F(Components, MeshRendererDrawsTheTextureThroughTheMaterialsOffsetAndHueShift) {
  // Left half red, right half green; a quad of 1 x 1 unit (50 pixels) at the centre.
  WritePng("Textures/split.png", 20, 20, [](int x, int) { return x < 10 ? kRed : kGreen; });
  WriteFile("Materials/split.material.json", R"({"mainTexture": "Textures/split", "wrap": "Repeat"})");
  Load(R"({"name": "A", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                        {"type": "MeshRenderer", "material": "Materials/split"}]},
          {"name": "B", "position": [1.5, 0, 0], "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                        {"type": "MeshRenderer", "material": "Materials/split"}]})");
  auto* a = Get<MeshRenderer>("A");
  auto* b = Get<MeshRenderer>("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);  // one resource, shared
  TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(85, 50), kRed);
  EXPECT_EQ(shot->GetPixel(115, 50), kGreen);
  EXPECT_EQ(shot->GetPixel(130, 50), kBack);

  struct Case {
    Vec2 offset;
    Vec4 hue;
    Color32 left, right;
  } cases[] = {
      {{0.5f, 0}, kNeutralHueShift, kGreen, kRed},  // scrolled half its width, repeating
      {{0, 0}, {120, 1, 1, 0}, kGreen, kBlue},      // a third of a turn: red to green, green to blue
      {{0, 0}, {360, 1, 1, 0}, kRed, kGreen},       // a whole turn changes nothing
      {{0, 0}, {0, 1, 0.5f, 0}, {128, 0, 0, 255}, {0, 128, 0, 255}},
  };
  Material& shared = *a->sharedMaterial;
  for (const Case& c : cases) {
    shared.setMainTextureOffset(c.offset);
    shared.SetVector(Material::kHueShift, c.hue);
    shot = Frame();
    EXPECT_TRUE(Near(shot->GetPixel(85, 50), c.left)) << c.hue.x << " " << c.offset.x;
    EXPECT_TRUE(Near(shot->GetPixel(115, 50), c.right)) << c.hue.x << " " << c.offset.x;
    EXPECT_TRUE(Near(shot->GetPixel(160, 50), c.left));  // B shares the material
  }
  // The hue-shifted picture is made once while nothing changes.
  TexturePtr once = shared.DrawTexture();
  EXPECT_EQ(shared.DrawTexture(), once);

  // A copy for B alone: A keeps the shared one.
  b->material().SetVector(Material::kHueShift, {120, 1, 1, 0});
  shared.SetVector(Material::kHueShift, kNeutralHueShift);
  shot = Frame();
  EXPECT_EQ(shot->GetPixel(85, 50), kRed);
  EXPECT_TRUE(Near(shot->GetPixel(160, 50), kGreen));
  EXPECT_NE(a->sharedMaterial, b->sharedMaterial);
}

TEST_F(Components, MeshesFromDataAndCodeRecomputeBoundsAndRefuseBadLists) {
  Load(R"({"name": "Tri", "position": [1, 0, 0], "components": [
            {"type": "MeshFilter", "mesh": {"vertices": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [-0.5, 0.5, 0]],
                                            "colors": [[0, 0, 1, 1], [0, 0, 1, 1], [0, 0, 1, 1]],
                                            "triangles": [0, 1, 2]}},
            {"type": "MeshRenderer"}]})");
  auto* r = Get<MeshRenderer>("Tri");
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->bounds().center.x, 1.0f, 1e-5);
  TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(130, 70), kBlue);  // lower-left part of the triangle
  EXPECT_EQ(shot->GetPixel(170, 30), kBack);  // upper-right half is empty

  Mesh& m = r->GetComponent<MeshFilter>()->mesh();
  m.vertices.push_back({2, 2, 0});
  m.RecalculateBounds();
  EXPECT_NEAR(r->bounds().max().x, 3.0f, 1e-5);
  EXPECT_EQ(m.Valid(), "3 colours for 4 vertices");
  Frame();
  EXPECT_TRUE(h.LogContains("mesh not drawn: 3 colours for 4 vertices"));

  auto errors = h.LoadSceneText(SceneText(R"({"name": "Bad", "components": [
      {"type": "MeshFilter", "mesh": {"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]}}]})"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("triangle index 1 outside 1 vertices"), std::string::npos) << errors[0];
}

// Calmer motion: every system emits a share of its particles, and a burst keeps at least one.
TEST_F(Components, TheEmissionScaleThinsRatesAndBursts) {
  ParticleSystem::SetEmissionScale(1.0f / 3.0f);
  Load(R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "emissionRate": 30,
      "startLifetime": 5, "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 1}], "randomSeed": 3}]})");
  auto* ps = Get<ParticleSystem>("Sparks");
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->particleCount(), 10);
  h.StepSeconds(1.0);
  EXPECT_EQ(ps->particleCount(), 10 + 10 + 1);  // the burst, a second by rate, the single one
  ParticleSystem::SetEmissionScale(1.0f);
}

TEST_F(Components, ParticlesEmitByRateAndBurstsAndDieOnTheVirtualClock) {
  const char* scene = R"({"name": "Sparks", "components": [{"type": "ParticleSystem", "emissionRate": 10,
      "startLifetime": 1, "startSpeed": 1, "startSize": 0.2, "shapeAngle": 0, "duration": 2, "looping": false,
      "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 3}], "randomSeed": 3}]})";
  Load(scene);
  auto* ps = Get<ParticleSystem>("Sparks");
  ASSERT_TRUE(ps);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);  // the burst at time 0
  h.StepSeconds(0.5);
  // 30 frames: 5 from the first burst, 5 by rate and the second burst's 3 at 0.5 s.
  EXPECT_EQ(ps->particleCount(), 13);
  // Straight up at 1 unit per second: the first ones are half a unit up, drawn there.
  EXPECT_NEAR(ps->particles().front().position.y, 0.5f, 0.02f);
  TexturePtr shot = Frame();
  EXPECT_GT(shot->GetPixel(100, 25).r, 200);
  h.StepSeconds(0.6);
  EXPECT_LT(ps->particles().front().age, 1.0f);  // the first five died at 1 s
  // Ends emitting after its 2 s cycle; the last particles die a second later.
  h.StepSeconds(1.0);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(h.StepUntil([&] { return !ps->isPlaying(); }, 70));
  EXPECT_EQ(ps->particleCount(), 0);

  // Stop ends emission at once; the same seed gives the same particles again.
  std::vector<Vec3> first;
  for (int run = 0; run < 2; ++run) {
    Load(R"({"name": "Fan", "components": [{"type": "ParticleSystem", "emissionRate": 20, "shapeAngle": 60,
        "randomSeed": 11}]})");
    auto* fan = Get<ParticleSystem>("Fan");
    h.StepSeconds(0.5);
    std::vector<Vec3> now;
    for (const auto& p : fan->particles()) now.push_back(p.position);
    if (run == 0)
      first = now;
    else
      EXPECT_EQ(now, first);
    fan->Stop();
    int n = fan->particleCount();
    h.Step(5);
    EXPECT_EQ(fan->particleCount(), n);
    fan->SetEmission(false);
    fan->Play();
    h.Step(5);
    EXPECT_EQ(fan->particleCount(), n);  // playing, but emission is off
  }
}

TEST_F(Components, LineRendererDrawsItsSegmentsAtItsWidth) {
  Load(
      R"({"name": "Thread", "components": [{"type": "LineRenderer", "positions": [[-1, 0, 0], [1, 0, 0], [1, 0.8, 0]],
            "startWidth": 0.2, "endWidth": 0.2, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]})");
  TexturePtr shot = Frame();
  EXPECT_EQ(shot->GetPixel(60, 50), kGreen);  // on the first segment
  EXPECT_EQ(shot->GetPixel(60, 46), kGreen);  // 0.2 wide: 5 pixels either side
  EXPECT_EQ(shot->GetPixel(60, 43), kBack);
  EXPECT_EQ(shot->GetPixel(150, 20), kGreen);  // up the second one
  EXPECT_EQ(shot->GetPixel(30, 50), kBack);    // beyond the first point
  auto* line = Get<LineRenderer>("Thread");
  line->setPositionCount(1);
  EXPECT_EQ(Frame()->GetPixel(60, 50), kBack);  // one point draws nothing
}

}  // namespace
}  // namespace fh::test
