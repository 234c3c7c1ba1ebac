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

#include <bit>
#include <cstdint>
#include <type_traits>

#include "../double_bits.h"
#include "colour_runs_check.h"

namespace vemora {
namespace kernels {

struct Stretch {
    std::uint64_t z;      // the first line's channel value in units of 2^-56, plus half its grid
    std::uint64_t step;   // added line by line, modulo 2^64
    std::uint64_t lines;  // how many lines it covers, at least one
    double next;          // the accumulator of the line after them
};

constexpr std::int64_t kLowMantissa = std::int64_t{1} << 52, kHighMantissa = (std::int64_t{1} << 53) - 1;

// The exponent of the lowest set bit of a normal v.
[[maybe_unused]] static int LowestBitOf(double v) {
    const std::uint64_t bits = BitsOf(v);
    return UlpExponentOf(bits) + std::countr_zero(static_cast<std::uint64_t>(MantissaOf(bits)));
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
static_assert(kHighMantissa / kLongStretch == (std::int64_t{1} << 47) - 1);

// A channel's base and step, and what planning needs of the step again and
// again.
struct Channel {
    double c, s;
    bool moves;      // 0 < |s| < 64, so that an increment fits 64 bits at 2^-56 a unit
    int lowestBit;   // of s: a binade's grid 2^(lowestBit + 1) makes every step a tie
    bool fewBits;    // s is a multiple of 2^-56 with few enough bits for long exact stretches
    std::uint64_t fixedStep;  // s * 2^56 when it has few bits
};

[[maybe_unused]] static bool Moves(double s) { return (s > -64.0 && s < 64.0) && s != 0.0; }

// Whether a moving step s is a multiple of 2^-56 with few enough bits for
// long exact stretches: its odd multiple of its lowest bit has at most 47 of
// the mantissa's 53 bits, below kHighMantissa / kLongStretch.
[[maybe_unused]] static bool FewBits(double s) {
    return LowestBitOf(s) >= -56 && std::countr_zero(static_cast<std::uint64_t>(MantissaOf(BitsOf(s)))) >= 6;
}

[[maybe_unused]] static Channel ChannelOf(double c, double s) {
    Channel ch{c, s, Moves(s), 0, false, 0};
    if (ch.moves) {
        ch.lowestBit = LowestBitOf(s);
        ch.fewBits = FewBits(s);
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

// The binade of x = c + a in units of 2^-56, where t is x rounded: t's or,
// where t rounded up to a power of two, the one below.
[[maybe_unused, gnu::always_inline]] inline static std::uint64_t ValueBinade(std::uint64_t x, double t) {
    const std::uint64_t binade = std::uint64_t{1} << (UlpExponentOf(BitsOf(t)) + 52 + 56);
    return x < binade ? binade >> 1 : binade;
}

// The stretch from x = c + a in its binade and its increment dx, both in
// units of 2^-56, up to steps steps and most lines; inside says x is still
// in its binade after those steps, as it moves one way.
[[maybe_unused, gnu::always_inline]] inline static Stretch Within(std::uint64_t x, std::uint64_t binade,
                                                                 std::int64_t dx, std::uint64_t steps,
                                                                 bool inside, std::uint64_t most) {
    const std::uint64_t room = dx > 0 ? (binade << 1) - 1 - x : x - binade;
    const std::uint64_t within = inside ? steps : room / static_cast<std::uint64_t>(dx > 0 ? dx : -dx);
    return Stretch{x + (binade >> 53), static_cast<std::uint64_t>(dx), 1 + Least(Least(steps, within), most - 1), 0.0};
}

// The stretch of a channel starting at accumulator a, at most `most` lines
// long (most >= 1).
[[maybe_unused, gnu::always_inline]] inline static Stretch PlanStretch(const Channel& ch, double a, std::uint64_t most) {
    const double b = a + ch.s, t = ch.c + a;
    // The step no longer moves it (but for -0 + 0, which is +0).
    if (b == a) return Stretch{TopByteOf(t), 0, most, b};
    // x = c + a within [2^-3, 256) however t rounds.
    if (t >= 0.25 && t < 255.75 && ch.moves) {
        const auto c = static_cast<std::uint64_t>(ch.c) << 56;
        if (ch.fewBits) {
            if (const std::uint64_t steps = ExactSteps(ch, a)) {
                const std::uint64_t x = c + FixedOf(a), binade = ValueBinade(x, t);
                // Where x gets to, give or take far less than the margin:
                // the division only where it may leave its binade.
                const double low = static_cast<double>(binade) * 0x1p-56;
                const double last = t + static_cast<double>(Least(steps, most - 1)) * ch.s;
                const bool inside = last >= low + 0x1p-20 && last <= 2 * low - 0x1p-20;
                Stretch st = Within(x, binade, static_cast<std::int64_t>(ch.fixedStep), steps, inside, most);
                st.next = (a + static_cast<double>(st.lines - 1) * ch.s) + ch.s;
                return st;
            }
        }
        // In units of the binade's grid 2^e: a is its mantissa, under sign
        // and exponent bits that the stretch leaves as they are, and moves by
        // grow.
        std::int64_t grow;
        const std::uint64_t bits = BitsOf(a);
        if (const std::uint64_t steps = Least(BinadeSteps(ch, bits, BitsOf(b), grow), most - 1)) {
            const int shift = UlpExponentOf(bits) + 56;  // 0 to 11, as 2^-4 <= |a| < 256
            const bool negative = (bits >> 63) != 0;
            const auto fixed = [&](std::int64_t mantissa) {
                const std::uint64_t magnitude = static_cast<std::uint64_t>(mantissa) << shift;
                return negative ? c - magnitude : c + magnitude;
            };
            const std::int64_t m = MantissaOf(bits);
            const std::uint64_t x = fixed(m), last = fixed(m + static_cast<std::int64_t>(steps) * grow);
            // x moves by less than a's binade is wide, at most 128, so last,
            // modulo 2^64, lies in x's binade exactly when c + a does after
            // the steps.
            const std::uint64_t binade = ValueBinade(x, t);
            const std::int64_t dx = (negative ? -grow : grow) * (std::int64_t{1} << shift);
            Stretch st = Within(x, binade, dx, steps, last - binade < binade, most);
            const auto moved = static_cast<std::int64_t>(st.lines - 1) * grow;
            st.next = DoubleOf(bits + static_cast<std::uint64_t>(moved)) + ch.s;
            return st;
        }
    }
    return Stretch{TopByteOf(t), 0, 1, b};
}

// The stretches of a group's channels, channel k of run r being chain
// k * kRuns + r, planned ahead of the lines a batch at a time, the chains
// side by side so that their planning overlaps. In an unnamed namespace, as
// what follows, for each kernel's own copy.
namespace {
template <std::size_t kRuns>
struct GroupPlan {
    static constexpr std::size_t kChains = 3 * kRuns;
    static constexpr unsigned kBatch = 16;
    Channel ch[kChains];
    double acc[kChains];           // after the stretches planned so far
    std::uint64_t left[kChains];   // lines not planned yet
    unsigned at[kChains], planned[kChains];
    // The stretches field by field and chain beside chain: kept apart, the
    // fields of one are not merged into wide stores that the loads after
    // them cannot forward, and a batch of each field comes a vector at a
    // time.
    std::uint64_t z[kBatch][kChains], step[kBatch][kChains], lines[kBatch][kChains];

    // Run r's lines [0, counts[r]) from its accumulator as it is, its
    // channels as ChannelsOf gives them, in the chains' order.
    GroupPlan(const ColourRun* runs, const Channel* channels, const std::size_t* counts) {
        for (std::size_t r = 0; r < kRuns; ++r) {
            const double a[3] = {runs[r].acc.red, runs[r].acc.green, runs[r].acc.blue};
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t c = k * kRuns + r;
                ch[c] = channels[c];
                acc[c] = a[k];
                left[c] = counts[r];
                at[c] = planned[c] = 0;
            }
        }
    }
    // The first batch of chains [from, end).
    void PlanBatch(std::size_t from = 0, std::size_t end = kChains) {
        for (unsigned n = 0; n < kBatch; ++n)
            for (std::size_t c = from; c < end; ++c)
                if (left[c] != 0) Plan(c);
    }
    // Chain c's next stretch (its first line's value, step and lines) when
    // taken, of which there is one while lines of the chain are left, and
    // otherwise one planned before, not to be used.
    Stretch Next(std::size_t c, bool taken = true) {
        if (taken && at[c] == planned[c]) {
            at[c] = planned[c] = 0;
            while (planned[c] < kBatch && left[c] != 0) Plan(c);
        }
        const unsigned n = at[c] < planned[c] ? at[c] : planned[c] - 1;
        at[c] += taken ? 1 : 0;
        return Stretch{z[n][c], step[n][c], lines[n][c], 0.0};
    }

private:
    void Plan(std::size_t c) {
        const Stretch st = PlanStretch(ch[c], acc[c], left[c]);
        const unsigned n = planned[c]++;
        z[n][c] = st.z;
        step[n][c] = st.step;
        lines[n][c] = st.lines;
        left[c] -= st.lines;
        acc[c] = st.next;
    }
};

// Whether Lanes has StoreNarrow(line, lanes, step, n): lines [0, n) of the
// three channels at once in narrower lanes where no step has a bit in its
// low 32, moving the lanes on by n lines.
template <class Lanes, class = void>
struct Narrows : std::false_type {};
template <class Lanes>
struct Narrows<Lanes, std::void_t<decltype(&Lanes::StoreNarrow)>> : std::true_type {};

// A kernel's Lanes give the pixels of their lines channel by channel:
// Lanes::PartOf<k>(lanes) is channel k's bytes in place, of type
// Lanes::Parts, Join(a, b) puts two channels' parts together, None() is no
// channel's, and StoreParts(line, p) stores the pixels of all three
// channels' parts joined. Lines where some channels do not move (a gradient
// between colours that share a channel's value) then place those channels'
// bytes once.

// The parts of the channels of kMask (bit k for channel k) joined to v.
template <class Lanes, unsigned kMask, int kChannel = 0>
typename Lanes::Parts JoinParts(const Lanes lanes[3], typename Lanes::Parts v) {
    if constexpr (kChannel == 3) {
        return v;
    } else {
        if constexpr ((kMask >> kChannel & 1) != 0)
            v = Lanes::Join(v, Lanes::template PartOf<kChannel>(lanes[kChannel]));
        return JoinParts<Lanes, kMask, kChannel + 1>(lanes, v);
    }
}

// The three channels' pixels.
template <class Lanes>
typename Lanes::Parts PixelParts(const Lanes lanes[3]) {
    return JoinParts<Lanes, 7>(lanes, Lanes::None());
}

// Lines [0, n), n a multiple of Lanes::kLines, where the channels of kStill
// do not move: their bytes are placed once and only the other channels'
// lanes are moved on, by n lines.
template <class Lanes, unsigned kStill>
void StillLines(COLORREF* line, Lanes lanes[3], std::size_t n) {
    const typename Lanes::Parts placed = JoinParts<Lanes, kStill>(lanes, Lanes::None());
    for (std::size_t i = 0; i < n; i += Lanes::kLines) {
        Lanes::StoreParts(line + i, JoinParts<Lanes, 7u & ~kStill>(lanes, placed));
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            if ((kStill >> k & 1) == 0) lanes[k].Advance();
    }
}

// The same for a mask known only as the lines come, not 0.
template <class Lanes>
void StillLines(COLORREF* line, Lanes lanes[3], unsigned still, std::size_t n) {
    switch (still) {
        case 1: StillLines<Lanes, 1>(line, lanes, n); return;
        case 2: StillLines<Lanes, 2>(line, lanes, n); return;
        case 3: StillLines<Lanes, 3>(line, lanes, n); return;
        case 4: StillLines<Lanes, 4>(line, lanes, n); return;
        case 5: StillLines<Lanes, 5>(line, lanes, n); return;
        case 6: StillLines<Lanes, 6>(line, lanes, n); return;
        default: StillLines<Lanes, 7>(line, lanes, n); return;
    }
}

// Lines [0, count) of a run whose steps all go through, in fixed point, by a
// kernel's Lanes: Lanes(stretch) holds Lanes::kLines lines of a channel from
// the stretch's first on, Advance moves them on by that many and Skip(n) by
// fewer, and Take(other, yes) takes other's lines if yes; Lanes::Store puts
// the three channels' lines in place, and Lanes::StoreFirst only the first n
// of them. Where a channel's stretch ends, the lines before it are stored
// whole, those past it to be overwritten, and every channel goes on from
// there; which channels change is not tested by branches, as it follows no
// pattern a processor could learn.
template <class Lanes, class Plan>
void FixedPointLines(Plan& plan, std::size_t r, ColourRun& run, std::size_t count, COLORREF* line) {
    if (count == 0) return;
    constexpr std::size_t kLines = Lanes::kLines, kRuns = Plan::kChains / 3;
    const std::size_t chains[3] = {r, kRuns + r, 2 * kRuns + r};
    const Stretch first[3] = {plan.Next(chains[0]), plan.Next(chains[1]), plan.Next(chains[2])};
    Lanes lanes[3] = {Lanes(first[0]), Lanes(first[1]), Lanes(first[2])};
    std::uint64_t step[3] = {first[0].step, first[1].step, first[2].step};
    // A stretch covers no more lines than the run, so its count fits a size_t.
    std::size_t end[3] = {static_cast<std::size_t>(first[0].lines), static_cast<std::size_t>(first[1].lines),
                          static_cast<std::size_t>(first[2].lines)};  // of each channel's stretch
    // Channels whose first stretch takes them through every line without a
    // move (a gradient between colours that share the channel's value): bit
    // k for channel k.
    unsigned still = 0;
    for (unsigned k = 0; k < 3; ++k) still |= first[k].step == 0 && end[k] >= count ? 1u << k : 0u;
    for (std::size_t i = 0;;) {
        const std::size_t change = Least(Least(end[0], end[1]), end[2]);
        if constexpr (Narrows<Lanes>::value)
            if (((step[0] | step[1] | step[2]) & 0xFFFFFFFFu) == 0 && change - i >= 2 * kLines) {
                const std::size_t n = (change - i) / kLines * kLines;
                Lanes::StoreNarrow(line + i, lanes, step, n);
                i += n;
            }
        if (still != 0 && change - i >= 2 * kLines) {
            const std::size_t n = (change - i) / kLines * kLines;
            StillLines(line + i, lanes, still, n);
            i += n;
        }
        for (; i + kLines <= change; i += kLines) {
            Lanes::Store(line + i, lanes);
#pragma GCC unroll 3
            for (Lanes& l : lanes) l.Advance();
        }
        if (i + kLines <= count)
            Lanes::Store(line + i, lanes);
        else
            Lanes::StoreFirst(line + i, lanes, change - i);
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) lanes[k].Skip(change - i, step[k]);
        i = change;
        if (i == count) break;
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const bool ends = end[k] == i;
            const Stretch next = plan.Next(chains[k], ends);
            lanes[k].Take(Lanes(next), ends);
            step[k] = ends ? next.step : step[k];
            end[k] += ends ? static_cast<std::size_t>(next.lines) : 0;
        }
    }
    run.acc = ColorDelta{plan.acc[chains[0]], plan.acc[chains[1]], plan.acc[chains[2]]};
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
constexpr std::size_t kDoubleLines = 64;

// Where n <= 4 runs whose steps but the last all go through, out of count
// lines, are best taken on in fixed point: from the start where every
// channel starts on a long stretch (only exact steps and still channels
// can), after kDoubleLines lines in doubles otherwise, and not at all
// (count) where a stretch would start for fewer than linesPerStretch lines
// on average, as a stretch costs about as much to plan and start as that
// many lines save. Runs too short for a stretch of each channel are left to
// doubles before anything else is looked at. Channel k of run r is
// channels[k * n + r], which fill() works out when they are needed.
namespace {
template <class Fill>
std::size_t FixedPointStart(const ColourRun* runs, std::size_t n, std::size_t count, std::size_t linesPerStretch,
                            const Channel* channels, Fill fill) {
    std::size_t shortest = count, lines = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t needed = NeededLines(runs[r], count);
        shortest = needed < shortest ? needed : shortest;
        lines += needed - 1;
    }
    const std::size_t least = 3 * n * linesPerStretch;  // a stretch of each channel
    if (lines < least) return count;
    const auto accumulator = [&](std::size_t r, std::size_t k) {
        return k == 0 ? runs[r].acc.red : k == 1 ? runs[r].acc.green : runs[r].acc.blue;
    };
    // Whether the runs may start in fixed point, from their steps alone:
    // runs too short to pay for the lines in doubles first are then turned
    // away before their channels are worked out, which would cost short
    // runs (a small four-corner gradient's rows) more than their lines.
    bool exact = true;
    for (std::size_t r = 0; r < n; ++r) {
        const RunChannels run = ChannelsOf(runs[r]);
        for (std::size_t k = 0; k < 3; ++k)
            exact = exact && (run.a[k] + run.s[k] == run.a[k] || (Moves(run.s[k]) && FewBits(run.s[k])));
    }
    const std::size_t prefix = shortest - 1 < kDoubleLines ? shortest - 1 : kDoubleLines;
    if (!exact && lines < least + n * prefix) return count;
    fill();
    for (std::size_t r = 0; r < n && exact; ++r)
        for (std::size_t k = 0; k < 3; ++k) exact = exact && StartsLong(channels[k * n + r], accumulator(r, k));
    const std::size_t first = exact ? 0 : prefix;
    std::uint64_t stretches = 0;
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t k = 0; k < 3; ++k)
            stretches += StretchesOf(channels[k * n + r], accumulator(r, k), first, NeededLines(runs[r], count) - 1);
    return lines - n * first >= stretches * linesPerStretch ? first : count;
}
}  // namespace

// kRuns runs side by side whose steps but the last all go through, out of
// count lines: their first lines by free(lines), the rest of each in fixed
// point by Lanes where that pays, its stretches planned by plan(GroupPlan),
// and each run's last step under the guard; or, where fixed point does not
// pay, all but the last line by free and the last by guarded(line). Lines
// past the needed ones are left as they are.
namespace {
template <class Lanes, std::size_t kRuns, class Planner, class Free, class Guarded>
void FreeButTheLast(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride,
                    std::size_t linesPerStretch, Planner plan, Free free, Guarded guarded) {
    Channel channels[3 * kRuns]{};  // filled only where fixed point may pay; cleared so no build sees it unset
    const std::size_t first = FixedPointStart(runs, kRuns, count, linesPerStretch, channels, [&] {
        for (std::size_t r = 0; r < kRuns; ++r) {
            const RunChannels run = ChannelsOf(runs[r]);
            for (std::size_t k = 0; k < 3; ++k) channels[k * kRuns + r] = ChannelOf(run.c[k], run.s[k]);
        }
    });
    if (first == count) {
        free(count - 1);
        guarded(count - 1);
        return;
    }
    free(first);
    std::size_t lines[kRuns];
    for (std::size_t r = 0; r < kRuns; ++r) lines[r] = NeededLines(runs[r], count) - 1 - first;
    GroupPlan<kRuns> stretches(runs, channels, lines);
    plan(stretches);
    for (std::size_t r = 0; r < kRuns; ++r) {
        FixedPointLines<Lanes>(stretches, r, runs[r], lines[r], out + r * stride + first);
        GuardedLine(runs[r], out + r * stride + first + lines[r]);
    }
}

// A group of Kernel::kRuns runs whose values all truncate within 32 bits:
// in fixed point and doubles where every step but the last goes through,
// under the guard otherwise.
template <class Kernel, bool kMasked>
void Group(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride, bool freeButTheLast) {
    if (freeButTheLast)
        FreeButTheLast<typename Kernel::Lanes, Kernel::kRuns>(
            runs, count, out, stride, Kernel::kLinesPerStretch, Kernel::Plan,
            [&](std::size_t lines) { Kernel::template Doubles<false, kMasked>(runs, lines, out, stride); },
            [&](std::size_t line) { Kernel::template Doubles<true, kMasked>(runs, 1, out + line, stride); });
    else
        Kernel::template Doubles<true, kMasked>(runs, count, out, stride);
}

// A kernel's way through runs, Kernel::kRuns of them side by side: its
// Doubles<kGuarded, kMasked>(runs, count, out, stride) works out lines in
// doubles, under the guard or not, keeping the low eight bits of every
// channel or knowing each is a byte already; its Lanes do fixed point.
// Each group stops at the lines its runs need, so runs of like lengths side
// by side waste no lanes. Groups whose values may not truncate within 32
// bits, and the runs left over, go to the portable code.
template <class Kernel>
void SideBySide(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    std::size_t r = 0;
    for (; r + Kernel::kRuns <= nruns; r += Kernel::kRuns) {
        const std::size_t lines = GroupLines(runs + r, Kernel::kRuns, count);
        // A gradient's last step is the one that reaches its end colour, and
        // the one a guard may refuse: every step before it often goes free.
        bool fits = true, free = lines > 1, bytes = true;
        for (std::size_t k = r; k < r + Kernel::kRuns; ++k) {
            const RunKind kind = KindOf(runs[k], lines);
            fits = fits && kind.fits;
            free = free && kind.free;
            bytes = bytes && kind.bytes;
        }
        if (!fits)
            ColourRunsPortable(runs + r, Kernel::kRuns, lines, out + r * stride, stride);
        else if (bytes)
            Group<Kernel, false>(runs + r, lines, out + r * stride, stride, free);
        else
            Group<Kernel, true>(runs + r, lines, out + r * stride, stride, free);
    }
    if (r < nruns) ColourRunsPortable(runs + r, nruns - r, count, out + r * stride, stride);
}
}  // namespace

}  // namespace kernels
}  // namespace vemora
