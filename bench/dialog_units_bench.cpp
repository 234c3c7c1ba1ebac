// Measuring the dialog font: what opening the main dialog costs before its
// window can be created (finding the font file and reading its metrics).
#include <benchmark/benchmark.h>

#include "vemora/framework/dialog_units.h"

using namespace vemora;

namespace {

void BM_MeasureDialogBaseUnits(benchmark::State& state) {
    const DialogFont font{"Verdana", 8, 400, false, 204};
    for (auto _ : state) benchmark::DoNotOptimize(MeasureDialogBaseUnits(font, 96));
}
BENCHMARK(BM_MeasureDialogBaseUnits)->Unit(benchmark::kMillisecond);

}  // namespace
