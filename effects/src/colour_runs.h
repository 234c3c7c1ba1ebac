// Gradient lines in bulk: many runs of lines, each run with its own base
// colour, step and accumulator, worked out side by side. Line i of a run is
// OffsetColor(OFFSET_ADD, base, accumulator) with the accumulator after i
// calls of AccumulateUp, exactly as one line at a time gives it: the kernels
// do the same IEEE operations in the same order in every lane, or, over
// stretches of lines where every step is proven to go through the guard,
// integer arithmetic proven to give the same (kernels/colour_runs_fixed.h).
#pragma once

#include <cstddef>

#include "vemora/effects/color_delta.h"
#include "vemora/raster/simd.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

struct ColourRun {
    COLORREF base;
    ColorDelta step;
    ColorDelta acc;  // advanced by the lines worked out
    // The lines the caller needs, when fewer than all: later ones are only
    // room to work in, and the accumulator is then left as it may be.
    std::size_t needed = 0;
};

// Works out count lines of each of the runs: line i of run r goes to
// out[r * stride + i], and each run's accumulator moves on by count lines.
using ColourRunsKernel = void (*)(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                                  std::size_t stride);

void ColourRunsPortable(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                        std::size_t stride);
#if defined(VEMORA_X86_KERNELS)
void ColourRunsSse2(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride);
void ColourRunsAvx2(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride);
void ColourRunsAvx512(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                      std::size_t stride);
#endif
#if defined(VEMORA_WASM_KERNELS)
void ColourRunsSimd128(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                       std::size_t stride);
#endif

// One line of a run and its step under the guard, as the portable code
// works it out: for the kernels' lines that the guard may hold back.
void GuardedLine(ColourRun& run, COLORREF* line);

// The kernel of a level: the portable one where the build has none for it.
ColourRunsKernel ColourRunsFor(SimdLevel level);

// With the kernel of the active level.
inline void ColourRuns(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                       std::size_t stride) {
    static const ColourRunsKernel kernel = ColourRunsFor(ActiveSimdLevel());
    kernel(runs, nruns, count, out, stride);
}

}  // namespace vemora
