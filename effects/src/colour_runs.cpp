#include "colour_runs.h"

#include "colour_steps.h"

namespace vemora {

void ColourRunsPortable(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                        std::size_t stride) {
    for (std::size_t r = 0; r < nruns; ++r) {
        ColourRun& run = runs[r];
        COLORREF* line = out + r * stride;
        for (std::size_t i = 0; i < count; ++i) {
            line[i] = OffsetColourOf(OFFSET_ADD, run.base, run.acc);
            AccumulateUpOf(run.acc, run.base, run.step);
        }
    }
}

ColourRunsKernel ColourRunsFor(SimdLevel level) {
#if defined(VEMORA_X86_KERNELS)
    switch (level) {
        case SimdLevel::Avx512: return ColourRunsAvx512;
        case SimdLevel::Avx2: return ColourRunsAvx2;
        case SimdLevel::Sse2: return ColourRunsSse2;
        case SimdLevel::Portable: break;
    }
#else
    (void)level;
#endif
    return ColourRunsPortable;
}

}  // namespace vemora
