// Every effect next to a plain FillSolidRect of the same area through the
// same kind of device context, measured in the same run: the counter x_fill
// is the effect's time per paint divided by the fill's, fill_ms the fill's
// time. Both are timed in processor time of this process, so other work on a
// shared machine stretches neither; the benchmark's own columns are wall
// time.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

#include "vemora/effects/paint_effects.h"
#include "vemora/showcase/showcase.h"

using namespace vemora;

namespace {


constexpr int kSide = 2048;

double Seconds(std::clock_t ticks) { return static_cast<double>(ticks) / CLOCKS_PER_SEC; }

// Mean seconds of one FillSolidRect over a width x height surface, through a
// CDC made per paint as the effects' cases make theirs; at least 0.2 s of
// fills, alternating two colours so no fill repeats the previous picture.
double FillSeconds(int width, int height) {
    Surface surface(width, height, kDialogBackground);
    double total = 0;
    long count = 0;
    while (total < 0.2 || count < 5) {
        const std::clock_t start = std::clock();
        {
            CDC dc(&surface);
            dc.FillSolidRect(0, 0, width, height, (count & 1) != 0 ? kShowcaseRose : kShowcaseBlue);
        }
        benchmark::DoNotOptimize(surface.Pixels().data());
        benchmark::ClobberMemory();
        total += Seconds(std::clock() - start);
        ++count;
    }
    return total / static_cast<double>(count);
}

// Runs paint on a width x height surface once per iteration, with a new CDC
// each time (as a window paint does), and reports its ratio to a fill.
void RunAgainstFill(benchmark::State& state, int width, int height,
                    const std::function<void(CDC*, RECT)>& paint) {
    Surface surface(width, height, kDialogBackground);
    const RECT area{0, 0, width, height};
    double total = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        {
            CDC dc(&surface);
            paint(&dc, area);
        }
        benchmark::DoNotOptimize(surface.Pixels().data());
        benchmark::ClobberMemory();
        total += Seconds(std::clock() - start);
    }
    const double fill = FillSeconds(width, height);
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["fill_ms"] = fill * 1e3;
    state.counters["x_fill"] = mean / fill;
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_ShowcaseVsFill(benchmark::State& state) {
    const ShowcaseSize size = ShowcaseClientSize();
    RunAgainstFill(state, size.width, size.height, [](CDC* dc, RECT area) {
        PaintShowcase(dc, area);
    });
}
BENCHMARK(BM_ShowcaseVsFill)->Unit(benchmark::kMillisecond);

void BM_FillGradientVsFill(benchmark::State& state) {
    const int direction = static_cast<int>(state.range(0));
    const CPaintEffects fx;
    RunAgainstFill(state, kSide, kSide, [&](CDC* dc, RECT area) {
        fx.FillGradient(dc, area, kShowcaseRose, kShowcaseBlue, direction);
    });
}
BENCHMARK(BM_FillGradientVsFill)
    ->ArgName("direction")
    ->Arg(GRAD_VERTICAL)
    ->Arg(GRAD_HORIZONTAL)
    ->Arg(GRAD_DIAGONAL_DOWN)
    ->Arg(GRAD_DIAGONAL_UP)
    ->Unit(benchmark::kMillisecond);

void BM_FourCornerVsFill(benchmark::State& state) {
    const CPaintEffects fx;
    RunAgainstFill(state, kSide, kSide, [&](CDC* dc, RECT area) {
        fx.FillFourCornerGradient(dc, area, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose);
    });
}
BENCHMARK(BM_FourCornerVsFill)->Unit(benchmark::kMillisecond);

void BM_InterlacedVsFill(benchmark::State& state) {
    const int direction = static_cast<int>(state.range(0));
    const CPaintEffects fx;
    RunAgainstFill(state, kSide, kSide, [&](CDC* dc, RECT area) {
        fx.FillInterlacedGradient(dc, area, kShowcaseRose, kShowcaseBlue, kShowcasePaleRose, kShowcasePaleBlue, direction);
    });
}
BENCHMARK(BM_InterlacedVsFill)
    ->ArgName("direction")
    ->Arg(GRAD_VERTICAL)
    ->Arg(GRAD_HORIZONTAL)
    ->Unit(benchmark::kMillisecond);

void BM_FrameVsFill(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const CPaintEffects fx;
    RunAgainstFill(state, kSide, kSide, [&](CDC* dc, RECT area) {
        fx.DrawFrame(dc, area, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose, width, style);
    });
}
BENCHMARK(BM_FrameVsFill)
    ->ArgNames({"style", "width"})
    ->Args({FRAME_RAISED, 1024})
    ->Args({FRAME_SUNKEN, 1024})
    ->Args({FRAME_FLAT, 1024})
    ->Unit(benchmark::kMillisecond);

// The showcase's own frame: width 20 on a column of the dialog's height.
void BM_ShowcaseFrameVsFill(benchmark::State& state) {
    const CPaintEffects fx;
    RunAgainstFill(state, 200, ShowcaseClientSize().height, [&](CDC* dc, RECT area) {
        fx.DrawFrame(dc, area, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose, 20, FRAME_RAISED);
    });
}
BENCHMARK(BM_ShowcaseFrameVsFill)->Unit(benchmark::kMillisecond);

enum Filter { kDesaturate, kLighten, kDimRedGreen };

void BM_FilterVsFill(benchmark::State& state) {
    const auto filter = static_cast<Filter>(state.range(0));
    const CPaintEffects fx;
    RunAgainstFill(state, kSide, kSide, [&](CDC* dc, RECT area) {
        switch (filter) {
            case kDesaturate: fx.DesaturatePixels(dc, area, 50); break;
            case kLighten: fx.LightenPixels(dc, area, 50); break;
            case kDimRedGreen: fx.DimRedGreenPixels(dc, area, 50); break;
        }
    });
}
BENCHMARK(BM_FilterVsFill)
    ->ArgName("filter")
    ->Arg(kDesaturate)
    ->Arg(kLighten)
    ->Arg(kDimRedGreen)
    ->Unit(benchmark::kMillisecond);

}  // namespace
