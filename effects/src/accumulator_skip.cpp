// A running sum a = a + s under a guard cannot be replaced by a product: every
// addition rounds. But inside one binade of a, whose grid is u, a + s rounds
// to a + D with D the multiple of u nearest to s, ties to even: exactly the
// same D at every step, once a's mantissa is even where s / u is a
// half-integer (a tie lands on an even mantissa and every later one keeps
// it even). So a run of additions within a binade is a + k*D exactly. The
// guard is monotone along the run (once refused, refused for good), so a
// binary search finds where it stops. Everything else goes by single steps.
#include "accumulator_skip.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "accumulator_guards.h"
#include "colour_channels.h"
#include "double_bits.h"

namespace vemora {

namespace {

// Whether a is a normal number: only their binades have a grid of their own.
bool Normal(double a) {
    const std::uint64_t field = (BitsOf(a) >> 52) & 0x7FF;
    return field != 0 && field != 0x7FF;
}

// The increment of every step from a (normal, moved away from zero by s)
// while a stays in its binade, in units of a's grid; 0 where there is none
// to jump by: the step no longer moves a, leaves its binade at once, or
// ties from an odd mantissa and so moves once by another amount first.
inline std::int64_t StepsIncrement(std::uint64_t bits, double s) {
    const int e = UlpExponentOf(bits);
    // s in units of the grid: exact, as a power of two scales it. Divided
    // where 2^-e is no double (the grid below the normal range).
    const double units = e >= -1023 ? std::fabs(s) * PowerOfTwo(-e) : std::fabs(s) / std::ldexp(1.0, e);
    if (!(units < 0x1p53)) return 0;
    // Rounded to the nearest whole, ties to even, as the sum rounds; the
    // fraction is exact below 2^53.
    const auto whole = static_cast<std::int64_t>(units);
    const double fraction = units - static_cast<double>(whole);
    // Which way it rounds is as good as random from binade to binade: a
    // comparison's value, not a branch on it (a frame strip skipped to a
    // band's first row, 0.46 -> 0.32 us).
    if (fraction != 0.5) return whole + static_cast<std::int64_t>(fraction > 0.5);
    return (MantissaOf(bits) & 1) != 0 ? 0 : whole + (whole & 1);
}

// Takes as many additions of increment units of a's grid as stay inside
// a's binade, the guard allows and count permits.
template <class Takes>
double JumpWithinBinade(double a, std::int64_t increment, std::uint64_t& count, Takes takes) {
    const std::uint64_t bits = BitsOf(a);
    const std::int64_t room = ((std::int64_t{1} << 53) - 1 - MantissaOf(bits)) / increment;
    const std::uint64_t limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(room));
    // a + k*D, exact inside the binade: the mantissa grows by k*increment
    // under the same sign and exponent bits.
    const auto after = [&](std::uint64_t k) {
        return DoubleOf(bits + k * static_cast<std::uint64_t>(increment));
    };
    std::uint64_t lo = 0, hi = limit;  // first k in [0, limit) whose step is refused
    // The guard mostly lets the whole binade through: one look at its last
    // step then spares the search, the guard being monotone along the run.
    if (limit > 0 && takes(after(limit - 1))) lo = hi;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (takes(after(mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    count -= lo;
    return after(lo);
}

// One channel's skip, a step and a jump at a time: the three channels' skips
// go in turns, so that the processor overlaps their long chains of
// dependent operations.
template <class Takes>
struct ChannelSkip {
    double a, s;
    std::uint64_t count;
    Takes takes;
    bool done = false;

    // One single step; false when there was none to take.
    bool Step() {
        if (count == 0 || !takes(a)) {  // refused now, refused for good
            done = true;
            return false;
        }
        const double next = a + s;
        if (next == a) {  // the step no longer moves it
            done = true;
            return false;
        }
        --count;
        a = next;
        return true;
    }

    // One single step, then the jump within the binade it lands in.
    void Advance() {
        if (!Step() || count == 0 || !Normal(a) || std::signbit(a) != std::signbit(s)) return;
        if (const std::int64_t increment = StepsIncrement(BitsOf(a), s))
            a = JumpWithinBinade(a, increment, count, takes);
    }
};

template <class Red, class Green, class Blue>
void SkipChannels(ColorDelta& acc, ColorDelta step, std::uint64_t count, Red red, Green green, Blue blue) {
    if (count == 0) return;  // most strips start where they are seen
    ChannelSkip<Red> r{acc.red, step.red, count, red};
    ChannelSkip<Green> g{acc.green, step.green, count, green};
    ChannelSkip<Blue> b{acc.blue, step.blue, count, blue};
    // From zero, the first binades hold one step, then two, four...: single
    // steps cross them for less than a jump into each costs (a frame strip
    // skipped to a band's first row, 0.59 -> 0.47 us).
    constexpr int kSingles = 16;
    for (int i = 0; i < kSingles && !(r.done && g.done && b.done); ++i) {
        if (!r.done) r.Step();
        if (!g.done) g.Step();
        if (!b.done) b.Step();
    }
    while (!(r.done && g.done && b.done)) {
        if (!r.done) r.Advance();
        if (!g.done) g.Advance();
        if (!b.done) b.Advance();
    }
    acc = ColorDelta{r.a, g.a, b.a};
}

}  // namespace

void SkipAccumulateUp(ColorDelta& acc, COLORREF base, ColorDelta step, std::uint64_t count) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    SkipChannels(
        acc, step, count, [r, s = step.red](double a) { return UpGuardAccumulatorFirst(r, a, s); },
        [g, s = step.green](double a) { return UpGuardStepFirst(g, a, s); },
        [b, s = step.blue](double a) { return UpGuardAccumulatorFirst(b, a, s); });
}

void SkipAccumulateDown(ColorDelta& acc, COLORREF base, ColorDelta step, std::uint64_t count) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    SkipChannels(
        acc, step, count, [r, s = step.red](double a) { return DownGuard(r, a, s); },
        [g, s = step.green](double a) { return DownGuard(g, a, s); },
        [b, s = step.blue](double a) { return DownGuard(b, a, s); });
}

}  // namespace vemora
