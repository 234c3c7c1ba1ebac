// Speed of the device context and the linear gradients on a large surface.
#include <benchmark/benchmark.h>

#include <climits>

#include "vemora/effects/paint_effects.h"

using namespace vemora;

namespace {

constexpr int kSide = 1024;

void BM_FillGradient(benchmark::State& state) {
    Surface surface(kSide, kSide);
    CDC dc(&surface);
    const CPaintEffects fx;
    const int direction = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fx.FillGradient(&dc, RECT{0, 0, kSide, kSide}, RGB(255, 100, 100), RGB(100, 100, 255),
                        direction);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FillGradient)->Arg(GRAD_VERTICAL)->Arg(GRAD_HORIZONTAL)->Arg(GRAD_DIAGONAL_DOWN)->Arg(GRAD_DIAGONAL_UP);

// A gradient whose rectangle reaches far outside the surface on every side:
// the cost should be that of the visible part.
void BM_FillGradientHugeRectangle(benchmark::State& state) {
    Surface surface(256, 256);
    CDC dc(&surface);
    const CPaintEffects fx;
    const int direction = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fx.FillGradient(&dc, RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2},
                        RGB(255, 100, 100), RGB(100, 100, 255), direction);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_FillGradientHugeRectangle)->Arg(GRAD_VERTICAL)->Arg(GRAD_HORIZONTAL)->Arg(GRAD_DIAGONAL_DOWN)->Arg(GRAD_DIAGONAL_UP);

void BM_PenLine(benchmark::State& state) {
    Surface surface(kSide, kSide);
    CDC dc(&surface);
    CPen pen(PS_SOLID, 1, RGB(10, 20, 30));
    dc.SelectObject(&pen);
    for (auto _ : state) {
        dc.MoveTo(-5000, -1700);
        dc.LineTo(6000, 2300);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_PenLine);

}  // namespace
