// Shared by the colour-run kernels, each compiled for its own instruction
// set. Everything here has internal linkage, so no function compiled for a
// wider instruction set can stand in for another file's copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../colour_runs.h"

namespace vemora {
namespace kernels {

// A run's base channels, steps and accumulators: red, green and blue.
struct RunChannels {
    double c[3], s[3], a[3];
};

[[maybe_unused]] static RunChannels ChannelsOf(const ColourRun& run) {
    return RunChannels{{static_cast<double>(run.base & 0xFFu), static_cast<double>((run.base >> 8) & 0xFFu),
                        static_cast<double>((run.base >> 16) & 0xFFu)},
                       {run.step.red, run.step.green, run.step.blue},
                       {run.acc.red, run.acc.green, run.acc.blue}};
}

// Whether every channel value c + acc that count lines of the run can reach
// is finite and truncates within 32 bits, so a 32-bit conversion gives its
// low eight bits. Accumulators only ever move by their step, one way.
[[maybe_unused]] static bool RunFitsInt32(const ColourRun& run, std::size_t count) {
    const double limit = 1073741824.0;  // 2^30, well inside 32 bits
    const double steps = static_cast<double>(count);
    const RunChannels channels = ChannelsOf(run);
    const double *const a = channels.a, *const s = channels.s;
    for (int c = 0; c < 3; ++c) {
        if (!(a[c] - a[c] == 0.0) || !(s[c] - s[c] == 0.0)) return false;  // infinite or NaN
        const double reach = (a[c] < 0 ? -a[c] : a[c]) + steps * (s[c] < 0 ? -s[c] : s[c]) + 256.0;
        if (!(reach < limit)) return false;
    }
    return true;
}

// Whether the guard of AccumulateUp lets every one of count steps of the run
// through, so a kernel may take them without testing. A step that does not
// rise keeps every guard sum where the first one is or lower, so the first
// decides; a rising step is let through as long as even a generous bound on
// where the accumulator can get to keeps the guard sums a millionth below
// 255, far more than any rounding of these sums can cross.
[[maybe_unused]] static bool GuardAlwaysPasses(const ColourRun& run, std::size_t count) {
    const RunChannels channels = ChannelsOf(run);
    const double *const c = channels.c, *const a = channels.a, *const s = channels.s;
    for (int k = 0; k < 3; ++k) {
        if (!(a[k] - a[k] == 0.0) || !(s[k] - s[k] == 0.0)) return false;  // infinite or NaN
        if (s[k] <= 0.0) {
            // The first guard sum, in the channel's own order (green adds the step first).
            const double first = k == 1 ? (c[k] + s[k]) + a[k] : (c[k] + a[k]) + s[k];
            if (!(first <= 255.0)) return false;
            continue;
        }
        // The guard of step j tests the accumulator after j steps; the last
        // of count steps tests it after count - 1.
        const double taken = count == 0 ? 0.0 : static_cast<double>(count - 1);
        const double reach = ((a[k] < 0 ? -a[k] : a[k]) + taken * s[k]) * (1.0 + 0x1p-30);
        if (!(c[k] + reach + s[k] <= 255.0 - 0x1p-20) || count > (std::size_t{1} << 20)) return false;
    }
    return true;
}

// The lines of the run that matter out of count.
[[maybe_unused]] static std::size_t NeededLines(const ColourRun& run, std::size_t count) {
    return run.needed != 0 && run.needed < count ? run.needed : count;
}

// Whether every line of the run that matters, out of count, can be worked
// out without testing the guard but for the last step: the steps before the
// last needed line all go through.
[[maybe_unused]] static bool GoesFreeButTheLastStep(const ColourRun& run, std::size_t count) {
    const std::size_t lines = NeededLines(run, count);
    return lines > 1 && GuardAlwaysPasses(run, lines - 1);
}

// Whether every channel value c + acc of the run's lines that matter, out of
// count, truncates to 0..255, so its low eight bits need no mask. An
// accumulator moves one way and the guard only ever holds it back, so the
// values lie between the first line's and the last one's as free steps
// would take it, give or take far more than those steps' roundings add up
// to.
[[maybe_unused]] static bool StaysWithinBytes(const ColourRun& run, std::size_t count) {
    const std::size_t lines = NeededLines(run, count);
    if (lines > (std::size_t{1} << 20)) return false;
    const double steps = lines == 0 ? 0.0 : static_cast<double>(lines - 1);
    const RunChannels channels = ChannelsOf(run);
    const double *const c = channels.c, *const a = channels.a, *const s = channels.s;
    for (int k = 0; k < 3; ++k) {
        if (!(a[k] - a[k] == 0.0) || !(s[k] - s[k] == 0.0)) return false;  // infinite or NaN
        const double last = a[k] + steps * s[k];
        const double slack = ((a[k] < 0 ? -a[k] : a[k]) + steps * (s[k] < 0 ? -s[k] : s[k])) * 0x1p-30 + 0x1p-30;
        const double low = c[k] + (last < a[k] ? last : a[k]) - slack;
        const double high = c[k] + (last < a[k] ? a[k] : last) + slack;
        if (!(low > -1.0 && high < 256.0)) return false;
    }
    return true;
}

[[maybe_unused]] static double RedOfRun(const ColourRun& run) { return static_cast<double>(run.base & 0xFFu); }
[[maybe_unused]] static double GreenOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 8) & 0xFFu); }
[[maybe_unused]] static double BlueOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 16) & 0xFFu); }

}  // namespace kernels
}  // namespace vemora
