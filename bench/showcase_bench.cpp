// A whole showcase paint at the dialog's client size, and the frames and
// filters it uses, including arguments far outside the surface and a frame
// repainted in part.
#include <benchmark/benchmark.h>

#include <climits>

#include "vemora/showcase/showcase.h"
#include "vemora/effects/paint_effects.h"

using namespace vemora;

namespace {

// Times a full showcase paint, single frames and the desaturating filter on in-memory surfaces.
// The showcase loop opens a context per iteration, so that cost is included, whereas the frame and
// filter loops reuse one context.
void BM_Showcase(benchmark::State& state) {
    const ShowcaseSize size = ShowcaseClientSize();
    Surface surface(size.width, size.height, kDialogBackground);
    for (auto _ : state) {
        CDC dc(&surface);
        PaintShowcase(&dc, RECT{0, 0, size.width, size.height});
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_Showcase);

void BM_Frame(benchmark::State& state) {
    Surface surface(512, 512);
    CDC dc(&surface);
    const CPaintEffects fx;
    const int width = static_cast<int>(state.range(0));
    const int style = static_cast<int>(state.range(1));
    for (auto _ : state) {
        fx.DrawFrame(&dc, RECT{0, 0, 512, 512}, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose, width,
                     style);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
// Arguments are width, then style. On a 512-pixel square, 256 rings meet at the centre, while
// INT_MAX asks for far more than fit.
BENCHMARK(BM_Frame)->Args({20, FRAME_RAISED})->Args({256, FRAME_SUNKEN})->Args({INT_MAX, FRAME_RAISED});

// A raised frame of the given width on a 2048x2048 surface, repainted in
// the rows [top, top + rows) only.
void RepaintFrameRows(benchmark::State& state, int top, int rows, int width) {
    constexpr int kSide = 2048;
    Surface surface(kSide, kSide);
    const CPaintEffects fx;
    for (auto _ : state) {
        CDC dc(&surface);
        dc.LimitToUpdateRect(RECT{0, top, kSide, top + rows});
        fx.DrawFrame(&dc, RECT{0, 0, kSide, kSide}, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose, width,
                     FRAME_RAISED);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}

// A window repainting the bottom rows of a wide frame: every left and right
// strip is advanced past the rows above the update exactly, and only the
// visible rows are drawn. The argument is how many rows are shown.
void BM_FrameUpdateRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RepaintFrameRows(state, 2048 - rows, rows, 1024);
}
BENCHMARK(BM_FrameUpdateRows)->Arg(16)->Arg(256);

// The middle rows of a wide frame, as one band of a paint in bands sees it:
// every ring's left and right strips cross them and are advanced exactly to
// their first row, and no ring's top or bottom strip shows. The argument is
// how many rows the band holds.
void BM_FrameMiddleBand(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RepaintFrameRows(state, (2048 - rows) / 2, rows, 1024 - rows);
}
BENCHMARK(BM_FrameMiddleBand)->Arg(16)->Arg(256);

void BM_Filter(benchmark::State& state) {
    Surface surface(512, 512, RGB(255, 100, 100));
    CDC dc(&surface);
    const CPaintEffects fx;
    // The extreme rectangle's width, INT_MAX - INT_MIN, does not fit in an int.
    const RECT rect = state.range(0) ? RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX} : RECT{0, 0, 512, 512};
    for (auto _ : state) {
        // Iterations filter the previous result, so the pixels drift towards grey.
        fx.DesaturatePixels(&dc, rect, 50);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
    // Both rectangles count the surface's 512 x 512 pixels, keeping their rates comparable.
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1);

}  // namespace
