// Laying out and drawing text whose characters the script's shipped face lacks, against text that
// the face draws alone: the price of cutting a string into runs of several fonts. The strings are
// of the app's kind: a gate question with its minus sign (U+2212, not in Noto Sans), a Thai line
// with digits (not in Noto Sans Thai), and the same lengths without those characters. Fonts stay
// open across iterations, as in a running app; each iteration lays out (or draws) one string.

#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/render/font_registry.h"
#include "platform/render/text.h"

namespace {

const char* const kTexts[] = {
    "7 + 2 = 9",                                                                              // one run
    "7 \u2212 2 = 5",                                                                         // three runs
    "\u0E09\u0E31\u0E19\u0E21\u0E35\u0E2D\u0E32\u0E22\u0E38\u0E21\u0E32\u0E01 \u0E1B\u0E35",  // one run
    "\u0E09\u0E31\u0E19\u0E21\u0E35\u0E2D\u0E32\u0E22\u0E38 18 \u0E1B\u0E35",                 // three runs
};

struct Fonts {
  fh::FontRegistry registry;
  fh::TextRenderer text{registry};
};

Fonts& Shared() {
  static Fonts* fonts = [] {
    fh::Log::SetConsole(false);
    return new Fonts();
  }();
  return *fonts;
}

void BM_Layout(benchmark::State& state) {
  Fonts& f = Shared();
  const char* sample = kTexts[state.range(0)];
  f.text.Layout({.text = sample, .pointSize = 48});  // the fonts open once
  for (auto _ : state) benchmark::DoNotOptimize(f.text.Layout({.text = sample, .pointSize = 48}));
  state.SetLabel(sample);
}
BENCHMARK(BM_Layout)->DenseRange(0, 3);

void BM_Render(benchmark::State& state) {
  Fonts& f = Shared();
  const char* sample = kTexts[state.range(0)];
  f.text.Render({.text = sample, .pointSize = 48});
  for (auto _ : state) benchmark::DoNotOptimize(f.text.Render({.text = sample, .pointSize = 48}));
  state.SetLabel(sample);
}
BENCHMARK(BM_Render)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
