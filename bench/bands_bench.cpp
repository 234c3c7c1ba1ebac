// Paints of an 8192x8192 canvas in bands on 1, 2, ... threads (PaintInBands),
// timed by the wall clock: the showcase at that size, a paint whose effects
// cover the whole canvas, and a plain fill of it. Processor time, over every
// thread, shows beside it; the ratio of the two is how many processors were
// kept busy. The canvas is 256 MiB, far beyond the caches, so the fill shows
// how far the machine's memory lets any paint of it scale.
//
//   build/bin/vemora_bench --benchmark_filter=InBands
#include <benchmark/benchmark.h>

#include <functional>

#include "vemora/effects/paint_effects.h"
#include "vemora/raster/bands.h"
#include "vemora/showcase/showcase.h"

using namespace vemora;

namespace {

constexpr int kSide = 8192;

void RunInBands(benchmark::State& state, const std::function<void(CDC&)>& paint) {
    Surface surface(kSide, kSide, kDialogBackground);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PaintInBands(surface, RECT{0, 0, kSide, kSide}, threads, paint);
        benchmark::DoNotOptimize(surface.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// The showcase's columns run the canvas's whole height; the swatches lie in
// its first 500 rows, so the rows' costs differ.
void BM_ShowcaseInBands(benchmark::State& state) {
    RunInBands(state, [](CDC& dc) { PaintShowcase(&dc, RECT{0, 0, kSide, kSide}); });
}
BENCHMARK(BM_ShowcaseInBands)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Every pixel painted by a four-corner gradient, a quarter of them again by
// a raised frame's rings, and each of the three filters over a quarter of
// the canvas.
void BM_EffectsInBands(benchmark::State& state) {
    const CPaintEffects fx;
    RunInBands(state, [&fx](CDC& dc) {
        fx.FillFourCornerGradient(&dc, RECT{0, 0, kSide, kSide}, kShowcaseRose, kShowcaseBlue, kShowcasePaleBlue,
                                  kShowcasePaleRose);
        fx.DrawRaisedFrame(&dc, RECT{0, 0, kSide, kSide}, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose,
                           kSide / 16);
        fx.DesaturatePixels(&dc, RECT{0, 0, kSide / 2, kSide / 2}, 50);
        fx.LightenPixels(&dc, RECT{kSide / 2, 0, kSide, kSide / 2}, 50);
        fx.DimRedGreenPixels(&dc, RECT{kSide / 4, kSide / 2, kSide * 3 / 4, kSide}, 50);
    });
}
BENCHMARK(BM_EffectsInBands)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One fill of the whole canvas: nothing but memory bandwidth.
void BM_FillInBands(benchmark::State& state) {
    RunInBands(state, [](CDC& dc) { dc.FillSolidRect(0, 0, kSide, kSide, kShowcaseRose); });
}
BENCHMARK(BM_FillInBands)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
