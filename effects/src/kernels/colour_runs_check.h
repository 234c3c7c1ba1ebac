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

[[maybe_unused]] static bool Finite(double v) { return v - v == 0.0; }

// Whether every value c + a that count steps of s from a can reach is finite
// and truncates within 32 bits, so a 32-bit conversion gives its low eight
// bits. Accumulators only ever move by their step, one way.
[[maybe_unused]] static bool ChannelFitsInt32(double a, double s, double count) {
    const double limit = 1073741824.0;  // 2^30, well inside 32 bits
    return Finite(a) && Finite(s) && (a < 0 ? -a : a) + count * (s < 0 ? -s : s) + 256.0 < limit;
}

// Whether the guard of channel k (green adds the step first) lets every one
// of count steps through. A step that does not rise
// keeps every guard sum where the first one is or lower, so the first
// decides; a rising step is let through as long as even a generous bound on
// where the accumulator can get to keeps the guard sums a millionth below
// 255, far more than any rounding of these sums can cross.
[[maybe_unused]] static bool ChannelGuardPasses(int k, double c, double a, double s, std::size_t count) {
    if (!Finite(a) || !Finite(s)) return false;
    if (s <= 0.0) return (k == 1 ? (c + s) + a : (c + a) + s) <= 255.0;
    // The guard of step j tests the accumulator after j steps; the last of
    // count steps tests it after count - 1.
    const double taken = count == 0 ? 0.0 : static_cast<double>(count - 1);
    const double reach = ((a < 0 ? -a : a) + taken * s) * (1.0 + 0x1p-30);
    return c + reach + s <= 255.0 - 0x1p-20 && count <= (std::size_t{1} << 20);
}

// Whether every value c + a over steps steps of s truncates to 0..255, so its
// low eight bits need no mask. An accumulator moves one way and the guard
// only ever holds it back, so the values lie between the first line's and
// the last one's as free steps would take it, give or take far more than
// those steps' roundings add up to.
[[maybe_unused]] static bool ChannelStaysWithinByte(double c, double a, double s, double steps) {
    if (!Finite(a) || !Finite(s)) return false;
    const double last = a + steps * s;
    const double slack = ((a < 0 ? -a : a) + steps * (s < 0 ? -s : s)) * 0x1p-30 + 0x1p-30;
    const double low = c + (last < a ? last : a) - slack;
    const double high = c + (last < a ? a : last) + slack;
    return low > -1.0 && high < 256.0;
}

// The lines of the run that matter out of count.
[[maybe_unused]] static std::size_t NeededLines(const ColourRun& run, std::size_t count) {
    return run.needed != 0 && run.needed < count ? run.needed : count;
}

// The lines a group of n runs needs out of count: as many as its longest
// run does. The lines past them are room no run of the group reads.
[[maybe_unused]] static std::size_t GroupLines(const ColourRun* runs, std::size_t n, std::size_t count) {
    std::size_t lines = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t needed = NeededLines(runs[r], count);
        lines = needed > lines ? needed : lines;
    }
    return lines;
}

// Whether every channel value c + acc that count lines of the run can reach
// is finite and truncates within 32 bits.
[[maybe_unused]] static bool RunFitsInt32(const ColourRun& run, std::size_t count) {
    const RunChannels ch = ChannelsOf(run);
    for (int k = 0; k < 3; ++k)
        if (!ChannelFitsInt32(ch.a[k], ch.s[k], static_cast<double>(count))) return false;
    return true;
}

// Whether the guard of AccumulateUp lets every one of count steps of the run
// through, so a kernel may take them without testing.
[[maybe_unused]] static bool GuardAlwaysPasses(const ColourRun& run, std::size_t count) {
    const RunChannels ch = ChannelsOf(run);
    for (int k = 0; k < 3; ++k)
        if (!ChannelGuardPasses(k, ch.c[k], ch.a[k], ch.s[k], count)) return false;
    return true;
}

// Whether every line of the run that matters, out of count, can be worked
// out without testing the guard but for the last step: the steps before the
// last needed line all go through.
[[maybe_unused]] static bool GoesFreeButTheLastStep(const ColourRun& run, std::size_t count) {
    const std::size_t lines = NeededLines(run, count);
    return lines > 1 && GuardAlwaysPasses(run, lines - 1);
}

// What a kernel working lines side by side needs to know of a run over
// count lines, in one look at its channels: whether its values truncate
// within 32 bits (RunFitsInt32), whether every step but the last goes
// through (GoesFreeButTheLastStep), and whether every needed line's channel
// values are bytes already.
struct RunKind {
    bool fits, free, bytes;
};

[[maybe_unused]] static RunKind KindOf(const ColourRun& run, std::size_t count) {
    const std::size_t lines = NeededLines(run, count);
    const RunChannels ch = ChannelsOf(run);
    RunKind kind{true, lines > 1, lines <= (std::size_t{1} << 20)};
    const double steps = lines == 0 ? 0.0 : static_cast<double>(lines - 1);
    for (int k = 0; k < 3; ++k) {
        kind.fits = kind.fits && ChannelFitsInt32(ch.a[k], ch.s[k], static_cast<double>(count));
        kind.free = kind.free && ChannelGuardPasses(k, ch.c[k], ch.a[k], ch.s[k], lines - 1);
        kind.bytes = kind.bytes && ChannelStaysWithinByte(ch.c[k], ch.a[k], ch.s[k], steps);
    }
    return kind;
}

[[maybe_unused]] static double RedOfRun(const ColourRun& run) { return static_cast<double>(run.base & 0xFFu); }
[[maybe_unused]] static double GreenOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 8) & 0xFFu); }
[[maybe_unused]] static double BlueOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 16) & 0xFFu); }

}  // namespace kernels
}  // namespace vemora
