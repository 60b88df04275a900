// Cross-promotion costs: reading a large catalogue, a start from the cache (no network), and the
// carousel's frame while a finger swipes it, at 1280x720.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "app/register_all_types.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "promo/catalogue.h"
#include "promo/marketplace.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// A catalogue of `categories` x `perCategory` banners with texts, as a maker's would be.
std::string BigCatalogue(int categories, int perCategory) {
  std::string xml = "<marketplace bannerShowPeriod=\"5\"><language id=\"English\">";
  for (int c = 0; c < categories; ++c)
    for (int b = 0; b < perCategory; ++b)
      xml += fmt::format("<t id=\"market_app{}_{}\">App {} {}</t>", c, b, c, b);
  xml += "</language>";
  for (int c = 0; c < categories; ++c) {
    xml += fmt::format("<category id=\"{}\">", c == 0 ? std::string("big") : fmt::format("general_{}", c));
    for (int b = 0; b < perCategory; ++b)
      xml += fmt::format(
          "<banner id=\"app{0}_{1}\" url=\"https://apps.example/app{0}_{1}\" "
          "src=\"http://127.0.0.1:1/p/{0}_{1}.png\">"
          "<param name=\"external\" value=\"1\"/></banner>",
          c, b);
    xml += "</category>";
  }
  return xml + "</marketplace>";
}

void BM_ParseCatalogue200Banners(benchmark::State& state) {
  const std::string xml = BigCatalogue(20, 10);
  for (auto _ : state) {
    auto c = Vantor::Catalogue::Parse(xml, "English");
    benchmark::DoNotOptimize(c.Categories.size());
  }
}
BENCHMARK(BM_ParseCatalogue200Banners)->Unit(benchmark::kMillisecond);

// A market folder with a stored catalogue of 200 banners and their 256x128 pictures.
void FillCache(const fs::path& data) {
  const fs::path market = data / "market";
  fs::create_directories(market);
  fh::Files::WriteAtomic(market / "marketplace", std::string_view(BigCatalogue(20, 10)));
  std::vector<fh::Color32> pixels(256 * 128, fh::Color32{120, 180, 90, 255});
  const auto png = fh::Texture::FromPixels(256, 128, pixels)->EncodePng();
  for (int c = 0; c < 20; ++c)
    for (int b = 0; b < 10; ++b) fh::Files::WriteAtomic(market / fmt::format("app{}_{}", c, b), png);
}

// From the first frame of a start with no network to the carousel built from the cache.
void BM_StartFromCacheToFirstCarouselFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fh::test::Harness h;
    fh::RegisterAllTypes();
    FillCache(h.dataDir());
    fh::Renderer::Current().SetBackend(fh::CreateHeadlessBackend({.width = 1280, .height = 720}));
    state.ResumeTiming();
    h.LoadScene("Marketplace");
    bool built = false;
    for (int i = 0; i < 600 && !built; ++i) {
      h.Step();
      if (auto* go = fh::GameObject::Find("Carousel")) built = !go->transform().children().empty();
    }
    if (!built) state.SkipWithError("the carousel was not built from the cache");
  }
}
BENCHMARK(BM_StartFromCacheToFirstCarouselFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the marketplace scene while a finger drags the carousel.
void BM_CarouselFrameWhileSwiping(benchmark::State& state) {
  fh::test::Harness h;
  fh::RegisterAllTypes();
  FillCache(h.dataDir());
  fh::Renderer::Current().SetBackend(fh::CreateHeadlessBackend({.width = 1280, .height = 720}));
  h.LoadScene("Marketplace");
  h.StepSeconds(2);
  std::string script = "frame 0 down 0 900 460\n";
  for (int f = 1; f < 100000; ++f) script += fmt::format("frame {} move 0 {} 460\n", f, 900 - (f % 600));
  auto parsed = fh::ParseInputScript(script, "bench");
  fh::Input::Current().Play(std::move(parsed.script), fh::Time::frameCount);
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_CarouselFrameWhileSwiping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
