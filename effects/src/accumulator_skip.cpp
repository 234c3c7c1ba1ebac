// A running sum a = a + s under a guard cannot be replaced by a product: every
// addition rounds. But inside one binade of a the rounded increment is a
// fixed number of ulps once two consecutive additions agree (with a tie the
// first addition lands on an even mantissa and every later one keeps it
// even), so a run of additions within a binade is a + k*d exactly. The guard
// is monotone along the run (once refused, refused for good), so a binary
// search finds where it stops. Everything else falls back to single steps.
#include "accumulator_skip.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "accumulator_guards.h"
#include "colour_channels.h"
#include "double_bits.h"

namespace vemora {

namespace {

// The sign and exponent field of a double: two normal numbers share a binade
// exactly when these agree. Read from the bits, not by ilogb: a skip asks
// this at every single step it takes.
std::uint64_t SignAndExponent(double a) { return BitsOf(a) >> 52; }

bool Normal(double a) {
    const std::uint64_t field = SignAndExponent(a) & 0x7FF;
    return field != 0 && field != 0x7FF;
}

bool SameBinade(double a, double b) { return Normal(a) && Normal(b) && SignAndExponent(a) == SignAndExponent(b); }

// Takes as many additions of d as stay inside a's binade, the guard allows
// and count permits; d moves a away from zero.
template <class Takes>
double JumpWithinBinade(double a, double d, std::uint64_t& count, Takes takes) {
    const std::uint64_t bits = BitsOf(a);
    const std::int64_t mantissa = MantissaOf(bits);  // in [2^52, 2^53)
    // d is a whole number of a's ulps 2^e: times 2^-e that number exactly,
    // and cheaper than a division. Divided where 2^-e is no double (the ulp
    // below the normal range).
    const int e = UlpExponentOf(bits);
    const auto increment = static_cast<std::int64_t>(e >= -1023 ? std::fabs(d) * PowerOfTwo(-e)
                                                                : std::fabs(d) / std::ldexp(1.0, e));
    const std::int64_t room = ((std::int64_t{1} << 53) - 1 - mantissa) / increment;
    const std::uint64_t limit = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(room));
    std::uint64_t lo = 0, hi = limit;  // first k in [0, limit) whose step is refused
    // The guard mostly lets the whole binade through: one look at its last
    // step then spares the search, the guard being monotone along the run.
    if (limit > 0 && takes(a + static_cast<double>(limit - 1) * d)) lo = hi;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (takes(a + static_cast<double>(mid) * d))
            lo = mid + 1;
        else
            hi = mid;
    }
    count -= lo;
    return a + static_cast<double>(lo) * d;
}

template <class Takes>
double SkipChannel(double a, double s, std::uint64_t count, Takes takes) {
    bool primed = false;  // the last single step stayed within a's binade
    double lastIncrement = 0.0;
    while (count > 0) {
        if (!takes(a)) return a;  // refused now, refused for good
        const double next = a + s;
        if (next == a) return a;  // the step no longer moves it
        --count;
        const bool within = SameBinade(a, next);
        const double increment = next - a;  // exact within a binade
        const bool settled = within && primed && increment == lastIncrement &&
                             std::signbit(increment) == std::signbit(a);
        primed = within;
        lastIncrement = increment;
        a = next;
        if (settled && count > 0) {
            a = JumpWithinBinade(a, increment, count, takes);
            primed = false;
        }
    }
    return a;
}

}  // namespace

void SkipAccumulateUp(ColorDelta& acc, COLORREF base, ColorDelta step, std::uint64_t count) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    acc.red = SkipChannel(acc.red, step.red, count,
                          [&](double a) { return UpGuardAccumulatorFirst(r, a, step.red); });
    acc.green = SkipChannel(acc.green, step.green, count,
                            [&](double a) { return UpGuardStepFirst(g, a, step.green); });
    acc.blue = SkipChannel(acc.blue, step.blue, count,
                           [&](double a) { return UpGuardAccumulatorFirst(b, a, step.blue); });
}

void SkipAccumulateDown(ColorDelta& acc, COLORREF base, ColorDelta step, std::uint64_t count) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    acc.red = SkipChannel(acc.red, step.red, count, [&](double a) { return DownGuard(r, a, step.red); });
    acc.green = SkipChannel(acc.green, step.green, count,
                            [&](double a) { return DownGuard(g, a, step.green); });
    acc.blue = SkipChannel(acc.blue, step.blue, count,
                           [&](double a) { return DownGuard(b, a, step.blue); });
}

}  // namespace vemora
