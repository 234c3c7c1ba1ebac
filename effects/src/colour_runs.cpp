#include "colour_runs.h"

#include <cstdint>

#include "colour_steps.h"
#include "kernels/colour_runs_check.h"
#include "kernels/colour_runs_fixed.h"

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

// A channel in fixed point, a line at a time.
struct OneLine {
    static constexpr std::size_t kLines = 1;
    std::uint64_t z, step;

    explicit OneLine(const kernels::Stretch& stretch) : z(stretch.z), step(stretch.step) {}
    void Advance() { z += step; }
    void Skip(std::uint64_t lines, std::uint64_t by) { z += lines * by; }
    void Take(const OneLine& other, bool yes) {
        z = yes ? other.z : z;
        step = yes ? other.step : step;
    }
    // Channel k's byte of the line, in place.
    using Parts = std::uint64_t;
    template <int k>
    static std::uint64_t PartOf(const OneLine& l) {
        return (l.z >> (56 - 8 * k)) & (std::uint64_t{0xFF} << (8 * k));
    }
    static std::uint64_t Join(std::uint64_t a, std::uint64_t b) { return a | b; }
    static std::uint64_t None() { return 0; }
    static void StoreParts(COLORREF* line, std::uint64_t pixel) { *line = static_cast<COLORREF>(pixel); }
    static void Store(COLORREF* line, const OneLine lanes[3]) { StoreParts(line, kernels::PixelParts(lanes)); }
    static void StoreFirst(COLORREF* line, const OneLine lanes[3], std::size_t lines) {
        if (lines != 0) Store(line, lanes);
    }
};

// A stretch costs about as much to plan and start as fixed point saves on
// this many lines.
constexpr std::size_t kLinesPerStretch = 40;

}  // namespace

void ColourRunsPortable(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                        std::size_t stride) {
    for (std::size_t r = 0; r < nruns; ++r) {
        ColourRun& run = runs[r];
        COLORREF* line = out + r * stride;
        const std::size_t lines = kernels::NeededLines(run, count);  // the rest is room nobody reads
        if (kernels::RunFitsInt32(run, lines) && kernels::GoesFreeButTheLastStep(run, lines)) {
            kernels::FreeButTheLast<OneLine, 1>(
                &run, lines, line, 0, kLinesPerStretch, [](kernels::GroupPlan<1>& plan) { plan.PlanBatch(); },
                [&](std::size_t n) { FreeRun(run, n, line); },
                [&](std::size_t at) { GuardedLine(run, line + at); });
            continue;
        }
        for (std::size_t i = 0; i < lines; ++i) GuardedLine(run, line + i);
    }
}

void GuardedLine(ColourRun& run, COLORREF* line) {
    *line = OffsetColourOf(OFFSET_ADD, run.base, run.acc);
    AccumulateUpOf(run.acc, run.base, run.step);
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
