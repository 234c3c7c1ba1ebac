/*
 * Works out gradient lines one run at a time in plain C++, and maps a SIMD level to the kernel
 * that does the same job. Each run takes either a loop without tests or the guarded step-by-step
 * one; both leave the run's accumulator advanced, so a later call can carry on from it.
 */
#include "colour_runs.h"

#include <cstdint>

#include "colour_steps.h"
#include "kernels/colour_runs_check.h"

namespace vemora {

namespace {

// A run whose guard lets every step through and whose channel values all
// truncate within 32 bits: the same additions, without the tests.
void FreeRun(ColourRun& run, std::size_t count, COLORREF* line) {
    const double r = kernels::RedOfRun(run), g = kernels::GreenOfRun(run), b = kernels::BlueOfRun(run);
    double ar = run.acc.red, ag = run.acc.green, ab = run.acc.blue;
    const double sr = run.step.red, sg = run.step.green, sb = run.step.blue;
    for (std::size_t i = 0; i < count; ++i) {
        // Masking after truncation wraps as ChannelByte does: -1.0 gives 255. The cast is defined
        // only for values that fit 32 bits.
        const auto byte = [](double v) { return static_cast<COLORREF>(static_cast<std::int32_t>(v)) & 0xFFu; };
        // The colour is taken before the step: base red 10 with step 2.5 from a zero accumulator
        // gives 10, 12, 15.
        line[i] = byte(r + ar) | (byte(g + ag) << 8) | (byte(b + ab) << 16);
        ar = ar + sr;
        ag = ag + sg;
        ab = ab + sb;
    }
    run.acc = ColorDelta{ar, ag, ab};
}

}  // namespace

void ColourRunsPortable(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                        std::size_t stride) {
    for (std::size_t r = 0; r < nruns; ++r) {
        ColourRun& run = runs[r];
        COLORREF* line = out + r * stride;
        // Both conditions are needed: one keeps the 32-bit casts defined, the other makes the
        // untested additions match AccumulateUpOf.
        if (kernels::RunFitsInt32(run, count) && kernels::GuardAlwaysPasses(run, count)) {
            FreeRun(run, count, line);
            continue;
        }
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
        // Levels without an x86 kernel leave the switch and get the portable one.
        case SimdLevel::Portable:
        case SimdLevel::Simd128: break;
    }
#elif defined(VEMORA_WASM_KERNELS)
    if (level == SimdLevel::Simd128) return ColourRunsSimd128;
#else
    (void)level;
#endif
    return ColourRunsPortable;
}

}  // namespace vemora
