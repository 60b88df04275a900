// The frame in which the more-games tray is drawn from the stored parents' data: twelve 128x128
// icons decoded from Base64 and PNG and made into buttons (the frame a parent sees the tray
// appear in).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <vector>

#include "app/register_all_types.h"
#include "framework/config/build_config_loader.h"
#include "framework/util/base64.h"
#include "parents/for_parents_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "promo/more_games.h"
#include "tests/support/harness.h"

namespace {

constexpr const char* kPanel = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Tray", "components": [{"type": "RectTransform"},
      {"type": "MoreGames", "_root": "Canvas/Tray/Apps", "_appButtonPrefab": "Templates/MoreGamesButton"}],
    "children": [{"name": "Apps", "components": [{"type": "RectTransform"},
      {"type": "GridLayoutGroup", "cellSize": [80, 80]}]}]}]}]})";

// Twelve apps, each with a 128x128 icon stored as the helper keeps it.
std::string StoredData() {
  std::vector<fh::Color32> pixels(128 * 128);
  for (int i = 0; i < 128 * 128; ++i)
    pixels[i] = fh::Color32{uint8_t(i % 251), uint8_t(i / 128), uint8_t(90 + i % 7), 255};
  const auto png = fh::Texture::FromPixels(128, 128, pixels)->EncodePng();
  const std::string image =
      Vantor::Base64::Encode(Vantor::ForParentsHelper::AppendDimensionsToPng(png, 128, 128));
  Vantor::ForParentsData data;
  data.dataSourceVersion = 1;
  for (int i = 0; i < 12; ++i) {
    Vantor::ApplicationData app;
    app.image = image;
    app.playMarket = fmt::format("https://apps.example/app{}", i);
    data.apps.push_back(app);
  }
  return data.ToJson();
}

// The parents' data helper of an app start with that copy stored. No request leaves: its attempt
// fails at once and the stored copy is what is drawn.
void StartHelper(fh::test::Harness& h) {
  fh::RegisterAllTypes();
  fh::Renderer::Current().SetBackend(fh::CreateHeadlessBackend({.width = 1280, .height = 720}));
  Vantor::BuildConfigLoader::LoadConfiguration()->Put("ParentsDataServer", "http://127.0.0.1:1");
  fh::Prefs::SetString("CorvelloForParentsData", StoredData());
  auto* helper = fh::GameObject::Create("ForParentsHelper")->AddComponent<Vantor::ForParentsHelper>();
  h.StepUntil([&] { return helper->DownloadFinished; });
}

void BM_MoreGamesTrayDrawFrame12Icons(benchmark::State& state) {
  fh::test::Harness h;
  StartHelper(h);
  for (auto _ : state) {
    state.PauseTiming();
    h.LoadSceneText(kPanel, "Tray");
    state.ResumeTiming();
    h.Step();
    state.PauseTiming();
    if (fh::GameObject::Find("Canvas/Tray/Apps")->transform().childCount() != 12)
      state.SkipWithError("the tray was not drawn in its first frame");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoreGamesTrayDrawFrame12Icons)->Unit(benchmark::kMillisecond);

// A frame of the drawn tray: the grid lays the buttons out every frame.
void BM_MoreGamesTrayFrame(benchmark::State& state) {
  fh::test::Harness h;
  StartHelper(h);
  h.LoadSceneText(kPanel, "Tray");
  h.Step(2);
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_MoreGamesTrayFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
