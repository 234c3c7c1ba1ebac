// Colour runs in exact 64-bit fixed point, for the runs whose steps all go
// through the guard, and how the kernels choose between it and doubles.
// Shared by the kernels like colour_runs_check.h, with internal linkage for
// the same reason.
//
// A channel's line is trunc(fl(c + a)) and its next accumulator fl(a + s).
// Over a stretch of lines both are exact integer progressions in units of
// U = 2^-56:
//
// - The accumulator. Either a and s are multiples of a power of two q >= U
//   and every a + j s stays below 2^53 q, so every sum is exact and the
//   increment is s itself; or a stays strictly inside one binade, whose grid
//   u >= U rounds every a + s to a + D with the same D (the nearest multiple
//   of u to s; when s / u is a half-integer, ties to even keep D the same
//   once the mantissa is even, so an odd one starts no stretch). Strictly
//   inside: a sum rounding to the binade's lowest value could have been
//   rounded on the finer grid below it.
// - The channel. With x = c + a exactly and g the grid of x's binade,
//   trunc(fl(x)) = floor(x + g/2) for x > 0 and g <= 1/2: rounding to g
//   reaches an integer n exactly when x >= n - g/2, a tie going to n, an
//   even multiple of g. While x stays in one binade [2^k, 2^(k+1)) within
//   [2^-3, 256), Z = (x + g/2) / U is an integer progression below 2^64 and
//   the channel's low eight bits are Z's top byte.
//
// A stretch ends where either condition could fail; the next one starts
// from the accumulator worked out exactly, the step across the boundary
// taken in doubles. Anything else (small or huge values, NaN, infinities)
// is a stretch of one line worked out in doubles. Planning a stretch costs
// as much as tens of lines, so a run's first lines, where the accumulator's
// binades are a few lines long, stay in doubles, and runs whose stretches
// would be short are left to doubles altogether.
#pragma once

#include <cstdint>
#include <cstring>

#include "colour_runs_check.h"

namespace vemora {
namespace kernels {

struct Stretch {
    std::uint64_t z;      // the first line's channel value in units of 2^-56, plus half its grid
    std::uint64_t step;   // added line by line, modulo 2^64
    std::uint64_t lines;  // how many lines it covers, at least one
    double next;          // the accumulator of the line after them
};

constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
constexpr std::int64_t kLowMantissa = std::int64_t{1} << 52, kHighMantissa = (std::int64_t{1} << 53) - 1;

[[maybe_unused]] static std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

[[maybe_unused]] static double DoubleOf(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// 2^n for n in [-1022, 1023].
[[maybe_unused]] static double PowerOfTwo(int n) { return DoubleOf(static_cast<std::uint64_t>(n + 1023) << 52); }

// A normal v is its mantissa, in [2^52, 2^53), times 2^UlpExponentOf(v).
[[maybe_unused]] static int UlpExponentOf(std::uint64_t bits) { return static_cast<int>((bits >> 52) & 0x7FF) - 1075; }
[[maybe_unused]] static std::int64_t MantissaOf(std::uint64_t bits) {
    return static_cast<std::int64_t>((bits & kFraction) | (std::uint64_t{1} << 52));
}

// The exponent of the lowest set bit of a normal v.
[[maybe_unused]] static int LowestBitOf(double v) {
    const std::int64_t m = MantissaOf(BitsOf(v));
    return UlpExponentOf(BitsOf(v)) + UlpExponentOf(BitsOf(static_cast<double>(m & -m))) + 52;
}

// The low eight bits of trunc(v) in the top byte: 0 for NaN, infinities and
// values whose truncation does not fit 64 bits.
[[maybe_unused]] static std::uint64_t TopByteOf(double v) {
    if (!(v >= -0x1p63 && v < 0x1p63)) return 0;
    return (static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) & 0xFFu) << 56;
}

// v * 2^56 modulo 2^64 for a multiple v of 2^-56 below 256 in magnitude:
// exact, since its integer part and fraction are (Sterbenz) and each scales
// exactly.
[[maybe_unused]] static std::uint64_t FixedOf(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    const auto fraction = static_cast<std::int64_t>((v - static_cast<double>(whole)) * 0x1p56);
    return (static_cast<std::uint64_t>(whole) << 56) + static_cast<std::uint64_t>(fraction);
}

[[maybe_unused]] static std::uint64_t Least(std::uint64_t a, std::uint64_t b) { return a < b ? a : b; }

constexpr std::uint64_t kLongStretch = 64;

// A channel's base and step, and what planning needs of the step again and
// again.
struct Channel {
    double c, s;
    bool moves;      // 0 < |s| < 64, so that an increment fits 64 bits at 2^-56 a unit
    int lowestBit;   // of s: a binade's grid 2^(lowestBit + 1) makes every step a tie
    bool fewBits;    // s is a multiple of 2^-56 with few enough bits for long exact stretches
    std::uint64_t fixedStep;  // s * 2^56 when it has few bits
};

[[maybe_unused]] static Channel ChannelOf(double c, double s) {
    Channel ch{c, s, (s > -64.0 && s < 64.0) && s != 0.0, 0, false, 0};
    if (ch.moves) {
        ch.lowestBit = LowestBitOf(s);
        const double units = s * PowerOfTwo(-ch.lowestBit);  // odd
        ch.fewBits = ch.lowestBit >= -56 && units >= -static_cast<double>(kHighMantissa / kLongStretch) &&
                     units <= static_cast<double>(kHighMantissa / kLongStretch);
        ch.fixedStep = ch.fewBits ? FixedOf(s) : 0;
    }
    return ch;
}

// ExactSteps, BinadeSteps and Within are always inlined into PlanStretch:
// as calls they cost a wide frame a tenth of its colour-run time.

// Steps of a moving channel with few bits from accumulator a that are all
// exact: a and s multiples of 2^q >= 2^-56 and every a + j s below 2^53
// 2^q. j s is exact too, so the stretch's last accumulator is a + j s in
// doubles. 0 when none is proven.
[[maybe_unused, gnu::always_inline]] inline static std::uint64_t ExactSteps(const Channel& ch, double a) {
    int q = ch.lowestBit;
    if (a != 0.0 && LowestBitOf(a) < q) q = LowestBitOf(a);
    if (q < -56) return 0;
    const double scale = PowerOfTwo(-q), scaled = a * scale;
    if (!(scaled >= -static_cast<double>(kHighMantissa) && scaled <= static_cast<double>(kHighMantissa))) return 0;
    const auto whole = static_cast<std::int64_t>(scaled), units = static_cast<std::int64_t>(ch.s * scale);
    const std::int64_t room = kHighMantissa - (units < 0 ? -whole : whole);  // towards the step's side
    return static_cast<std::uint64_t>((room < kHighMantissa ? room : kHighMantissa) / (units < 0 ? -units : units));
}

// Steps of a moving channel from accumulator a (bits) to b = a + s (bits)
// that stay strictly inside a's binade of grid 2^e >= 2^-56: every sum then
// rounds on that grid to the same increment, grow units of it away from
// zero. A tie from an odd mantissa would change the increment after the
// first step. 0 when none is proven.
[[maybe_unused, gnu::always_inline]] inline static std::uint64_t BinadeSteps(const Channel& ch, std::uint64_t a,
                                                                            std::uint64_t b, std::int64_t& grow) {
    const int e = UlpExponentOf(a);
    const std::int64_t m = MantissaOf(a);
    grow = MantissaOf(b) - m;
    // Same sign and exponent, |a| >= 2^-4, a move (NaN's bits could stay as
    // they are), no odd tie.
    if ((a >> 52) != (b >> 52) || e < -56 || grow == 0 || (ch.lowestBit == e - 1 && (m & 1) != 0)) return 0;
    // Mantissas up to 2^53 - 1, or down to 2^52 + 1: a sum rounding to 2^52
    // could have been rounded on the finer grid below it.
    const std::int64_t room = grow > 0 ? kHighMantissa - m : m - kLowMantissa - 1;
    return static_cast<std::uint64_t>(room / (grow > 0 ? grow : -grow));
}

// The stretch from x = c + a and its increment dx, both in units of 2^-56,
// up to steps steps and most lines, where t is x rounded.
[[maybe_unused, gnu::always_inline]] inline static Stretch Within(std::uint64_t x, std::int64_t dx, double t,
                                                                 std::uint64_t steps, std::uint64_t most) {
    // x's binade is t's or, where t rounded up to a power of two, the one below.
    std::uint64_t binade = std::uint64_t{1} << (UlpExponentOf(BitsOf(t)) + 52 + 56);
    binade = x < binade ? binade >> 1 : binade;
    const std::uint64_t room = dx > 0 ? (binade << 1) - 1 - x : x - binade;
    const auto size = static_cast<std::uint64_t>(dx > 0 ? dx : -dx);
    // Most stretches end in the accumulator's binade, well before x leaves
    // its own: the division only where a bound with far more margin than
    // the products' roundings does not rule that out.
    const bool inside =
        static_cast<double>(steps) * static_cast<double>(size) <= static_cast<double>(room) * (1.0 - 0x1p-40);
    const std::uint64_t within = inside ? steps : room / size;
    return Stretch{x + (binade >> 53), static_cast<std::uint64_t>(dx), 1 + Least(Least(steps, within), most - 1), 0.0};
}

// The stretch of a channel starting at accumulator a, at most `most` lines
// long (most >= 1).
[[maybe_unused]] static Stretch PlanStretch(const Channel& ch, double a, std::uint64_t most) {
    const double b = a + ch.s, t = ch.c + a;
    // The step no longer moves it (but for -0 + 0, which is +0).
    if (b == a) return Stretch{TopByteOf(t), 0, most, b};
    // x = c + a within [2^-3, 256) however t rounds.
    if (t >= 0.25 && t < 255.75 && ch.moves) {
        const auto c = static_cast<std::uint64_t>(ch.c) << 56;
        if (ch.fewBits) {
            if (const std::uint64_t steps = ExactSteps(ch, a)) {
                Stretch st = Within(c + FixedOf(a), static_cast<std::int64_t>(ch.fixedStep), t, steps, most);
                st.next = (a + static_cast<double>(st.lines - 1) * ch.s) + ch.s;
                return st;
            }
        }
        // In units of the binade's grid 2^e: a is its mantissa, under sign
        // and exponent bits that the stretch leaves as they are, and moves by
        // grow.
        std::int64_t grow;
        const std::uint64_t bits = BitsOf(a);
        if (const std::uint64_t steps = BinadeSteps(ch, bits, BitsOf(b), grow)) {
            const int shift = UlpExponentOf(bits) + 56;  // 0 to 11, as 2^-4 <= |a| < 256
            const std::uint64_t magnitude = static_cast<std::uint64_t>(MantissaOf(bits)) << shift;
            const bool negative = (bits >> 63) != 0;
            const std::int64_t dx = (negative ? -grow : grow) * (std::int64_t{1} << shift);
            Stretch st = Within(c + (negative ? 0 - magnitude : magnitude), dx, t, steps, most);
            const auto moved = static_cast<std::int64_t>(st.lines - 1) * grow;
            st.next = DoubleOf(bits + static_cast<std::uint64_t>(moved)) + ch.s;
            return st;
        }
    }
    return Stretch{TopByteOf(t), 0, 1, b};
}

// A channel's stretches over the lines left, each planned while the one
// before it is worked out, so that planning overlaps those lines. In an
// unnamed namespace, as what follows, for each kernel's own copy.
namespace {
struct ChannelStretches {
    Channel ch;
    Stretch now, ahead;  // ahead starts where now ends, if that is before the last line
    std::uint64_t left;  // lines from the start of now on

    ChannelStretches(double base, double step, double acc, std::uint64_t count)
        : ch(ChannelOf(base, step)), now{0, 0, 0, acc}, ahead(now), left(count) {
        // From an empty stretch at the start: the first move plans the first
        // stretch, the second makes it the current one and plans the next.
        Next();
        Next();
    }
    // On to the next stretch, where the current one ends.
    void Next() {
        left -= now.lines;
        now = ahead;
        if (now.lines < left) ahead = PlanStretch(ch, now.next, left - now.lines);
    }
};

// Lines [0, count) of a run whose steps all go through, in fixed point, by a
// kernel's Lanes: Lanes::kLines lines of a channel at a time, from a
// stretch, with Advance (by those lines) and Skip (by fewer); Lanes::Store
// puts the three channels' lines in place, Lanes::StoreFirst only the
// first of them. A segment of lines runs up to the first end of a channel's
// stretch.
template <class Lanes>
void FixedPointLines(ColourRun& run, std::size_t count, COLORREF* line) {
    if (count == 0) return;
    const RunChannels channels = ChannelsOf(run);
    ChannelStretches ch[3] = {{channels.c[0], channels.s[0], channels.a[0], count},
                              {channels.c[1], channels.s[1], channels.a[1], count},
                              {channels.c[2], channels.s[2], channels.a[2], count}};
    Lanes lanes[3] = {Lanes(ch[0].now), Lanes(ch[1].now), Lanes(ch[2].now)};
    std::uint64_t left[3] = {ch[0].now.lines, ch[1].now.lines, ch[2].now.lines};  // in each stretch
    for (std::size_t i = 0;;) {
        const std::uint64_t n = Least(Least(left[0], left[1]), left[2]);
        COLORREF* at = line + i;
        for (COLORREF* const whole = at + n / Lanes::kLines * Lanes::kLines; at != whole; at += Lanes::kLines) {
            Lanes::Store(at, lanes);
#pragma GCC unroll 3
            for (Lanes& l : lanes) l.Advance();
        }
        if (const std::size_t rest = n % Lanes::kLines) {
            Lanes::StoreFirst(at, lanes, rest);
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) lanes[k].Skip(rest, ch[k].now.step);
        }
        i += n;
        if (i == count) break;
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            if ((left[k] -= n) == 0) {
                ch[k].Next();
                lanes[k] = Lanes(ch[k].now);
                left[k] = ch[k].now.lines;
            }
    }
    run.acc = ColorDelta{ch[0].now.next, ch[1].now.next, ch[2].now.next};
}
}  // namespace

// Whether a channel's first stretch, from its accumulator as it is, is
// likely long: its step does not move it, or enough exact or binade steps
// lie ahead.
[[maybe_unused]] static bool StartsLong(const Channel& ch, double a) {
    if (a + ch.s == a) return true;
    if (!ch.moves) return false;
    std::int64_t grow;
    return (ch.fewBits && ExactSteps(ch, a) >= kLongStretch) ||
           BinadeSteps(ch, BitsOf(a), BitsOf(a + ch.s), grow) >= kLongStretch;
}

[[maybe_unused]] static int BinadeOf(double v) { return UlpExponentOf(BitsOf(v < 0 ? -v : v)); }

// About how many stretches a channel takes from line first to line end: one
// for each binade its accumulator (unless exact) and its value pass
// through, and one more. Small values count as many binades, as their
// stretches are a line or two.
[[maybe_unused]] static std::uint64_t StretchesOf(const Channel& ch, double a, std::size_t first, std::size_t end) {
    if (a + ch.s == a) return 1;
    const double from = a + static_cast<double>(first) * ch.s, to = a + static_cast<double>(end) * ch.s;
    const int values = BinadeOf(ch.c + to) - BinadeOf(ch.c + from);
    const int accumulators = ch.fewBits ? 0 : BinadeOf(to) - BinadeOf(from);
    return 1 + static_cast<std::uint64_t>(values < 0 ? -values : values) +
           static_cast<std::uint64_t>(accumulators < 0 ? -accumulators : accumulators);
}

// Lines worked out in doubles before fixed point, where an accumulator's
// binades are too short for stretches to pay.
constexpr std::size_t kDoubleLines = 128;

// Where n <= 4 runs whose steps but the last all go through, out of count
// lines, are best taken on in fixed point: from the start where every
// channel starts on a long stretch (only exact steps and still channels
// can), after kDoubleLines lines in doubles otherwise, and not at all
// (count) where a stretch would start for fewer than linesPerStretch lines
// on average, as a stretch costs about as much to plan and start as that
// many lines save. Runs too short for a stretch of each channel are left to
// doubles before anything else is looked at.
[[maybe_unused]] static std::size_t FixedPointStart(const ColourRun* runs, std::size_t n, std::size_t count,
                                                    std::size_t linesPerStretch) {
    std::size_t shortest = count, lines = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t needed = NeededLines(runs[r], count);
        shortest = needed < shortest ? needed : shortest;
        lines += needed - 1;
    }
    const std::size_t least = 3 * n * linesPerStretch;  // a stretch of each channel
    if (lines < least) return count;
    Channel channels[4][3];
    double accumulators[4][3];
    bool exact = true;
    for (std::size_t r = 0; r < n; ++r) {
        const RunChannels run = ChannelsOf(runs[r]);
        for (int k = 0; k < 3; ++k) {
            channels[r][k] = ChannelOf(run.c[k], run.s[k]);
            accumulators[r][k] = run.a[k];
            exact = exact && (run.a[k] + run.s[k] == run.a[k] || channels[r][k].fewBits);
        }
    }
    const std::size_t prefix = shortest - 1 < kDoubleLines ? shortest - 1 : kDoubleLines;
    if (!exact && lines < least + n * prefix) return count;
    for (std::size_t r = 0; r < n && exact; ++r)
        for (int k = 0; k < 3; ++k) exact = exact && StartsLong(channels[r][k], accumulators[r][k]);
    const std::size_t first = exact ? 0 : prefix;
    std::uint64_t stretches = 0;
    for (std::size_t r = 0; r < n; ++r)
        for (int k = 0; k < 3; ++k)
            stretches += StretchesOf(channels[r][k], accumulators[r][k], first, NeededLines(runs[r], count) - 1);
    return lines - n * first >= stretches * linesPerStretch ? first : count;
}

// n runs side by side whose steps but the last all go through, out of count
// lines: their first lines by free(lines), the rest of each in fixed point
// by Lanes where that pays, and each run's last step under the guard; or,
// where fixed point does not pay, all but the last line by free and the
// last by guarded(line). Lines past the needed ones are left as they are.
namespace {
template <class Lanes, class Free, class Guarded>
void FreeButTheLast(ColourRun* runs, std::size_t n, std::size_t count, COLORREF* out, std::size_t stride,
                    std::size_t linesPerStretch, Free free, Guarded guarded) {
    const std::size_t first = FixedPointStart(runs, n, count, linesPerStretch);
    if (first == count) {
        free(count - 1);
        guarded(count - 1);
        return;
    }
    free(first);
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t lines = NeededLines(runs[r], count);
        FixedPointLines<Lanes>(runs[r], lines - 1 - first, out + r * stride + first);
        ColourRunsPortable(runs + r, 1, 1, out + r * stride + lines - 1, 0);
    }
}

// A group of Kernel::kRuns runs whose values all truncate within 32 bits:
// in fixed point and doubles where every step but the last goes through,
// under the guard otherwise.
template <class Kernel, bool kMasked>
void Group(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride, bool freeButTheLast) {
    if (freeButTheLast)
        FreeButTheLast<typename Kernel::Lanes>(
            runs, Kernel::kRuns, count, out, stride, Kernel::kLinesPerStretch,
            [&](std::size_t lines) { Kernel::template Doubles<false, kMasked>(runs, lines, out, stride); },
            [&](std::size_t line) { Kernel::template Doubles<true, kMasked>(runs, 1, out + line, stride); });
    else
        Kernel::template Doubles<true, kMasked>(runs, count, out, stride);
}

// A kernel's way through runs, Kernel::kRuns of them side by side: its
// Doubles<kGuarded, kMasked>(runs, count, out, stride) works out lines in
// doubles, under the guard or not, keeping the low eight bits of every
// channel or knowing each is a byte already; its Lanes do fixed point.
// Groups whose values may not truncate within 32 bits, and the runs left
// over, go to the portable code.
template <class Kernel>
void SideBySide(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    std::size_t r = 0;
    for (; r + Kernel::kRuns <= nruns; r += Kernel::kRuns) {
        // A gradient's last step is the one that reaches its end colour, and
        // the one a guard may refuse: every step before it often goes free.
        bool fits = true, free = count > 1, bytes = true;
        for (std::size_t k = r; k < r + Kernel::kRuns; ++k) {
            fits = fits && RunFitsInt32(runs[k], count);
            free = free && GoesFreeButTheLastStep(runs[k], count);
            bytes = bytes && StaysWithinBytes(runs[k], count);
        }
        if (!fits)
            ColourRunsPortable(runs + r, Kernel::kRuns, count, out + r * stride, stride);
        else if (bytes)
            Group<Kernel, false>(runs + r, count, out + r * stride, stride, free);
        else
            Group<Kernel, true>(runs + r, count, out + r * stride, stride, free);
    }
    if (r < nruns) ColourRunsPortable(runs + r, nruns - r, count, out + r * stride, stride);
}
}  // namespace

}  // namespace kernels
}  // namespace vemora
