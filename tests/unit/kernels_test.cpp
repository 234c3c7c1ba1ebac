// Every instruction-set level this processor has against the portable code,
// bit for bit, on awkward inputs: the colour runs (steps that are tiny, huge,
// infinite or NaN, accumulators far from zero, runs of every length around
// the lane widths, long gradients through many binades in fixed point,
// batches of strips as frames and four-corner gradients make them),
// desaturation's table for extreme percentages, and the raster's row loops
// (lengths around the vector widths, colours with bits 24 to 31 set, tables
// described by distance from grey, streaming stores).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "accumulator_skip.h"
#include "colour_runs.h"
#include "desaturate_table.h"
#include "kernels/colour_runs_fixed.h"
#include "levels_here.h"
#include "pixel_kernels.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/simd.h"

using namespace vemora;

namespace {

// Compares representations, not values: two NaNs with the same bits match, which == would deny,
// and 0.0 and -0.0 differ, which == would hide.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Half of the ten cases fall to the default, a fraction between -1000 and 1000 whose smallest
// non-zero size is 1/300; the others give the infinite, NaN and huge values and whole fractions of
// 255.
double Awkward(std::mt19937& rng) {
    const double inf = std::numeric_limits<double>::infinity();
    switch (rng() % 10) {
        case 0: return inf;
        case 1: return -inf;
        case 2: return std::numeric_limits<double>::quiet_NaN();
        case 3: return std::ldexp(static_cast<double>(rng()), 20);  // far beyond 32 bits
        case 4: return 255.0 / static_cast<double>(1 + rng() % 7);
        default: return (static_cast<double>(rng() % 2001) - 1000.0) / static_cast<double>(1 + rng() % 300);
    }
}

ColourRun RandomRun(std::mt19937& rng) {
    ColourRun run{static_cast<COLORREF>(rng() & 0xFFFFFFu), {}, {}};
    for (double* step : {&run.step.red, &run.step.green, &run.step.blue}) *step = Awkward(rng);
    // Each channel draws for itself, so one run can mix a zero accumulator with an infinite or NaN
    // one. About two in three start at zero.
    for (double* acc : {&run.acc.red, &run.acc.green, &run.acc.blue})
        *acc = rng() % 3 == 0 ? Awkward(rng) : 0.0;
    return run;
}

// The runs one line at a time, through the effects' own public routines.
void ReferenceRuns(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    const CPaintEffects fx;
    for (std::size_t r = 0; r < nruns; ++r)
        for (std::size_t i = 0; i < count; ++i) {
            // The colour is written before the accumulator moves, so entry i has had i advances
            // and entry 0 shows the accumulator as passed in. After the loop the accumulator has
            // moved count times, one advance past the last colour written.
            out[r * stride + i] = fx.OffsetColor(OFFSET_ADD, runs[r].base, runs[r].acc);
            fx.AccumulateUp(runs[r].acc, runs[r].base, runs[r].step);
        }
}

// Whether the kernel works out count lines of the runs as one line at a time
// does: every line a run needs, and the accumulator of each run that needs
// all of them. Lines past a run's needed ones are only room to work in, and
// its accumulator is then left as it may be.
::testing::AssertionResult SameAsOneLineAtATime(ColourRunsKernel kernel, std::vector<ColourRun> mine,
                                                std::size_t count) {
    const std::size_t runs = mine.size();
    std::vector<ColourRun> theirs = mine;
    std::vector<COLORREF> a(runs * count, 0xDEADBEEF), b(runs * count, 0xDEADBEEF);
    kernel(mine.data(), runs, count, a.data(), count);
    ReferenceRuns(theirs.data(), runs, count, b.data(), count);
    for (std::size_t r = 0; r < runs; ++r) {
        const bool all = mine[r].needed == 0 || mine[r].needed >= count;
        const std::size_t lines = all ? count : mine[r].needed;
        for (std::size_t i = 0; i < lines; ++i)
            if (a[r * count + i] != b[r * count + i])
                return ::testing::AssertionFailure() << "run " << r << ", line " << i << ": " << a[r * count + i]
                                                     << " for " << b[r * count + i];
        if (all && !(SameBits(mine[r].acc.red, theirs[r].acc.red) && SameBits(mine[r].acc.green, theirs[r].acc.green) &&
                     SameBits(mine[r].acc.blue, theirs[r].acc.blue)))
            return ::testing::AssertionFailure() << "run " << r << "'s accumulator";
    }
    return ::testing::AssertionSuccess();
}

TEST(Kernels, ColourRunsMatchOneLineAtATimeAtEveryLevel) {
    std::mt19937 rng(2026);
    std::vector<SimdLevel> levels = LevelsHere();
    // The reference here is the public one-line routines, so the portable kernel is itself under
    // test.
    levels.insert(levels.begin(), SimdLevel::Portable);
    for (const SimdLevel level : levels) {
        SCOPED_TRACE(SimdLevelName(level));
        const ColourRunsKernel kernel = ColourRunsFor(level);
        for (int trial = 0; trial < 400; ++trial) {
            // A count of 0 is possible and must write nothing; every fiftieth trial runs 1000
            // colours so that long accumulations are compared too.
            const std::size_t runs = 1 + rng() % 19, count = trial % 50 == 0 ? 1000 : rng() % 40;
            std::vector<ColourRun> mine(runs), theirs;
            for (ColourRun& run : mine) run = RandomRun(rng);
            // Now and then every run moves the same way, as a gradient's rows do.
            if (trial % 3 == 0)
                for (ColourRun& run : mine) run.step = mine[0].step;
            // Copied after the steps are final and before the kernel runs, since both sides
            // advance the accumulators in place.
            theirs = mine;
            // The extra entry keeps its fill value unless a kernel writes past the end, and it
            // keeps the vectors non-empty when count is 0.
            std::vector<COLORREF> a(runs * count + 1, 0xDEADBEEF), b(runs * count + 1, 0xDEADBEEF);
            kernel(mine.data(), runs, count, a.data(), count);
            ReferenceRuns(theirs.data(), runs, count, b.data(), count);
            ASSERT_EQ(a, b) << "trial " << trial;
            for (std::size_t r = 0; r < runs; ++r) {
                // Equal colours don't prove equal accumulators, because a channel has only 256
                // values; the state left behind has to match as well.
                ASSERT_TRUE(SameBits(mine[r].acc.red, theirs[r].acc.red) &&
                            SameBits(mine[r].acc.green, theirs[r].acc.green) &&
                            SameBits(mine[r].acc.blue, theirs[r].acc.blue))
                    << "trial " << trial << ", run " << r;
            }
        }
    }
}

// A step rounded to an odd multiple of 2^lowest: in the binade whose grid is
// twice that, every addition is a tie.
double TieStep(double near, int lowest) {
    const double units = std::nearbyint(std::ldexp(near, -lowest));
    return std::ldexp(std::fmod(units, 2.0) == 0.0 ? units + 1.0 : units, lowest);
}

// The fixed-point stretches of single channels, line by line, against the
// double arithmetic of steps that all go through: the channel byte of every
// line and the accumulator after every stretch. Channels whose sums cross
// powers of two, accumulators that cross many binades, shrink, change sign,
// start at or next to powers of two, ties to even, steps that stop moving
// the accumulator, and values the planner must leave to doubles.
TEST(Kernels, FixedPointStretchesFollowTheDoubleArithmetic) {
    struct Channel {
        const char* what;
        double c, s, a;
        std::size_t lines;
    };
    std::vector<Channel> channels = {
        {"rise from 0 through every binade", 0, 255.0 / 4093, 0.0, 4093},
        {"fall to 0 through every binade", 255, -255.0 / 3001, 0.0, 3001},
        {"exact steps", 100, 155.0 / 2048, 0.0, 2048},
        {"exact steps down", 100, -100.0 / 4096, 0.0, 4096},
        {"sums crossing 1, 2, 4 ... 128", 1, 1.0 / 7, 0.0, 1700},
        {"sum crossing 256", 250, 0.01, 5.0, 1000},
        {"ties in [64, 128), even start", 10, TieStep(0.01, -47), 60.0, 3000},
        {"ties in [64, 128), odd start", 10, TieStep(0.01, -47), 64.0 + 0x1p-46, 3000},
        {"ties in [32, 64)", 3, 5 * 0x1p-48, 40.0, 3000},
        {"ties from the first binade", 7, TieStep(0.05, -57), 0.0, 2000},
        {"negative accumulator shrinking through 0", 200, 0.05, -100.0, 3000},
        {"positive accumulator shrinking through 0", 50, -0.05, 100.0, 3000},
        {"negative accumulator growing", 255, -0.06, -3.0, 3000},
        {"shrinking onto a power of two", 100, -2.4 * 0x1p-52, 1.0 + 10 * 0x1p-52, 20},
        {"exact steps through 0, long", 100, 0x1p-7 + 0x1p-53, -(1.0 - 0x1p-53), 300},
        {"near 255 - c", 200, 1e-3, 54.5, 400},
        {"zero step from -0", 7, 0.0, -0.0, 100},
        {"zero step", 7, 0.0, 5.5, 100},
        {"step too small to move", 7, 1e-300, 3.0, 100},
        {"step that stops moving", 7, 0x1p-60, 0x1p-9, 500},
        {"huge step", 5, 1e20, 0.0, 50},
        {"huge accumulator", 5, 0.5, 1e18, 50},
        {"NaN step", 5, std::numeric_limits<double>::quiet_NaN(), 0.0, 10},
        {"infinite accumulator", 5, 1.0, std::numeric_limits<double>::infinity(), 10},
    };
    for (int k = 1; k <= 7; k += 3)
        for (const double side : {-1.0, 1.0})
            for (const double a : {std::ldexp(1.0, k) - std::ldexp(1.0, k - 52), std::ldexp(1.0, k),
                                   std::ldexp(1.0, k) + std::ldexp(1.0, k - 52)}) {
                channels.push_back({"next to a power of two", 128, 0.003, side * a, 2000});
                channels.push_back({"next to a power of two, down", 128, -0.003, side * a, 2000});
            }
    std::mt19937 rng(31);
    for (int i = 0; i < 300; ++i) {
        // Gradients as the painters make them, some passed over in part.
        const int from = static_cast<int>(rng() % 256), to = static_cast<int>(rng() % 256);
        const int length = 2 + static_cast<int>(rng() % 5000);
        const double s = static_cast<double>(to - from) / length;
        double a = 0.0;
        for (std::uint32_t hidden = rng() % 3 == 0 ? rng() % static_cast<std::uint32_t>(length) : 0; hidden > 0; --hidden)
            a = a + s;
        channels.push_back({"gradient", static_cast<double>(from), s, a, static_cast<std::size_t>(length)});
    }
    for (const Channel& ch : channels) {
        SCOPED_TRACE(ch.what);
        const kernels::Channel channel = kernels::ChannelOf(ch.c, ch.s);
        double a = ch.a;
        for (std::size_t line = 0; line < ch.lines;) {
            const kernels::Stretch st = kernels::PlanStretch(channel, a, ch.lines - line);
            ASSERT_TRUE(st.lines >= 1 && st.lines <= ch.lines - line) << "line " << line;
            for (std::uint64_t j = 0; j < st.lines; ++j, ++line) {
                ASSERT_EQ((st.z + j * st.step) >> 56, ChannelByte(ch.c + a)) << "line " << line;
                a = a + ch.s;
            }
            ASSERT_TRUE(SameBits(st.next, a)) << "after line " << line;
        }
    }
}

// Long runs, side by side in every lane arrangement, against one line at a
// time: gradients through many binades up and down, ties, accumulators
// passed over to the middle of a run or next to powers of two and to 255,
// zero steps, steps the guard refuses at the last line or a few before it,
// and the awkward runs of the test above mixed in, so that one group of
// lanes holds runs of every kind. Lines past a run's needed ones are only
// room to work in, and its accumulator is then left as it may be.
TEST(Kernels, LongColourRunsMatchOneLineAtATimeAtEveryLevel) {
    const CPaintEffects fx;
    const auto gradient = [&](COLORREF from, COLORREF to, int length, std::uint64_t hidden = 0) {
        ColourRun run{from, fx.GradientStep(from, to, length), {}};
        SkipAccumulateUp(run.acc, run.base, run.step, hidden);
        return run;
    };
    const double tie = TieStep(0.01, -47);
    std::vector<ColourRun> kinds = {
        gradient(RGB(0, 0, 0), RGB(255, 254, 253), 4093),
        gradient(RGB(255, 250, 200), RGB(0, 3, 1), 3001),
        gradient(RGB(255, 100, 100), RGB(100, 100, 255), 2048),
        gradient(RGB(3, 1, 128), RGB(250, 255, 0), 4099),
        gradient(RGB(0, 0, 0), RGB(255, 255, 255), 765),  // a third a line: sums land next to integers
        gradient(RGB(10, 20, 30), RGB(255, 255, 255), 2500),
        gradient(RGB(10, 20, 30), RGB(255, 255, 255), 2500, 1700),
        gradient(RGB(40, 200, 7), RGB(201, 13, 255), 3333, 12345 % 3333),
        // Steep: red and green start stretches a few lines below 128, as
        // their accumulators pass 32 and 64.
        gradient(RGB(95, 63, 31), RGB(255, 255, 255), 600),
        ColourRun{RGB(10, 10, 3), {tie, tie, 5 * 0x1p-48}, {60.0, 64.0 + 0x1p-46, 40.0}},
        ColourRun{RGB(128, 128, 128), {0.003, -0.003, 0.003}, {8.0 - 0x1p-49, -16.0, 64.0 + 0x1p-46}},
        ColourRun{RGB(200, 100, 50), {1e-3, 0.0, -0.0}, {54.0, -0.0, 7.5}},
        ColourRun{RGB(200, 50, 5), {0.05, -0.05, 0.1}, {-100.0, 100.0, 0x1p-7}},
    };
    std::mt19937 rng(77);
    std::vector<ColourRun> awkward(6);
    for (ColourRun& run : awkward) run = RandomRun(rng);
    const std::size_t counts[] = {2, 7, 129, 1000, 2048, 2049, 3001, 4100};
    const std::size_t widths[] = {1, 3, 4, 5, 8, 13, 16};
    std::vector<SimdLevel> levels = LevelsHere();
    levels.insert(levels.begin(), SimdLevel::Portable);
    for (const SimdLevel level : levels) {
        SCOPED_TRACE(SimdLevelName(level));
        const ColourRunsKernel kernel = ColourRunsFor(level);
        std::size_t next = 0;
        for (const bool mixed : {false, true})
            for (const std::size_t count : counts)
                for (const std::size_t runs : widths) {
                    std::vector<ColourRun> mine(runs);
                    for (std::size_t r = 0; r < runs; ++r) {
                        ColourRun& run = mine[r];
                        run = mixed && r % 3 == 1 ? awkward[next % awkward.size()] : kinds[next % kinds.size()];
                        ++next;
                        // Some runs need fewer lines, some all; some stop
                        // right at the guard: their last step (or one a few
                        // lines earlier) reaches past 255.
                        const std::uint32_t pick = rng() % 8;
                        if (pick == 0) run.needed = 1 + rng() % count;
                        if (pick == 1) run.needed = count;
                        if (pick == 2 || pick == 3) {
                            const std::size_t length = count - (pick == 2 ? 1 : 5 < count ? 5 : 1);
                            run = gradient(RGB(rng() % 256, 255, rng() % 256), RGB(255, rng() % 256, 255),
                                           static_cast<int>(length == 0 ? 1 : length));
                        }
                    }
                    ASSERT_TRUE(SameAsOneLineAtATime(kernel, mine, count))
                        << count << " lines of " << runs << " runs";
                }
    }
}

// Batches of runs as a frame's strips and a four-corner gradient's rows
// come, against one line at a time at every level: each batch as long as
// its longest run and each run needing its own length, from 2 to 2100
// lines, side by side in groups and left over. Runs from zero accumulators,
// whose accumulators pass a binade every few lines at first; channels at 0
// and 255 moving either way or still; values below zero, kept modulo 256;
// steps every addition of which is a tie, with too many bits to be exact;
// steps with no bit below 2^-24, which go in narrower lanes, and ones with
// a bit just below it, which may not; and rows passed over in part.
TEST(Kernels, BatchesOfStripsMatchOneLineAtATimeAtEveryLevel) {
    const CPaintEffects fx;
    std::mt19937 rng(4099);
    const auto colour = [&] { return RGB(rng() % 256, rng() % 256, rng() % 256); };
    const auto extreme = [&] { return RGB(rng() % 2 * 255, rng() % 2 * 255, rng() % 2 * 255); };
    const auto strip = [&](COLORREF from, COLORREF to, int length) {
        return ColourRun{from, fx.GradientStep(from, to, length), {}};
    };
    // Steps every addition of which is a tie in the binade of grid
    // 2^(lowest + 1) (2^lowest for blue), from accumulators in it.
    const auto ties = [&](COLORREF base, int lowest) {
        const double red = 0.25 + std::ldexp(rng() % 1000, lowest + 1), blue = 0.125 + std::ldexp(rng() % 3, lowest);
        return ColourRun{base, {TieStep(0.011, lowest), TieStep(-0.013, lowest), TieStep(0.003, lowest - 1)},
                         {red, 0.3, blue}};
    };
    struct Family {
        const char* what;
        int shortest;  // of the runs' lengths, up to 2100
        std::function<ColourRun(int length)> run;
    };
    const Family families[] = {
        {"strips", 2, [&](int length) { return strip(colour(), colour(), length); }},
        {"channels at 0 and 255", 2,
         [&](int length) { return strip(extreme(), rng() % 2 ? extreme() : colour(), length); }},
        {"below zero", 2, [&](int) { return ColourRun{RGB(0, 2, 1), {-0.3, -0.07, -1.1 / (1 + rng() % 9)}, {}}; }},
        {"ties", 2, [&](int) { return ties(colour(), -55); }},
        // Into the binade of ties after the first lines, some from an odd
        // mantissa.
        {"ties through zero", 1500,
         [&](int) {
             const double a = -0.2 - std::ldexp(rng() % 1000, -50), s = 0.004 + 0.0015 * (rng() % 1000) / 1000;
             return ColourRun{colour(), {TieStep(s, -55), TieStep(-s, -55), TieStep(0.0043, -55)},
                              {a, -a, a}};
         }},
        {"narrow steps", 2,
         [&](int) {
             const double k[3] = {static_cast<double>(rng() % 255), -static_cast<double>(rng() % 255), 3.0};
             return ColourRun{RGB(0, 255, 100), {k[0] / 2048, k[1] * 0x1p-20, k[2] / 4096}, {}};
         }},
        // Red lands on an integer some lines on, where the carries out of
        // the low halves of its lanes have added up to a step of its top
        // byte.
        {"a bit below 2^-24", 1200,
         [&](int length) {
             const int at = 100 + static_cast<int>(rng() % static_cast<std::uint32_t>(length - 200));
             return ColourRun{RGB(100, 255, 100), {3 * 0x1p-25, -0x1p-7, 0.0},
                              {1.0 - 3 * at * 0x1p-25, 0.0, 0.0}};
         }},
        {"rows passed over", 2,
         [&](int length) {
             ColourRun run = strip(colour(), colour(), 2048);
             const auto hidden = rng() % static_cast<std::uint32_t>(2049 - std::min(length, 2048));
             SkipAccumulateUp(run.acc, run.base, run.step, hidden);
             return run;
         }},
    };
    std::vector<SimdLevel> levels = LevelsHere();
    levels.insert(levels.begin(), SimdLevel::Portable);
    for (const Family& family : families)
        for (const std::size_t batch : {32, 30, 5, 1})
            for (const bool alike : {true, false}) {
                // A frame's batch holds rings of nearly one length; others
                // mix lengths.
                const auto within = [&](int from) {
                    return from + static_cast<int>(rng() % static_cast<std::uint32_t>(2101 - from));
                };
                const int longest = within(family.shortest);
                std::vector<ColourRun> runs(batch);
                std::size_t count = 0;
                for (ColourRun& run : runs) {
                    const int near = std::max(family.shortest, longest - static_cast<int>(rng() % 33));
                    const int length = alike ? near : within(family.shortest);
                    run = family.run(length);
                    run.needed = static_cast<std::size_t>(length);
                    count = std::max(count, run.needed);
                }
                for (const SimdLevel level : levels)
                    ASSERT_TRUE(SameAsOneLineAtATime(ColourRunsFor(level), runs, count))
                        << family.what << ", " << batch << " runs of up to " << count << " lines at "
                        << SimdLevelName(level);
            }
}

TEST(Kernels, DesaturateTableMatchesOneValueAtATimeAtEveryLevel) {
    const int percents[] = {0, 1, 7, 33, 50, 99, 100, 101, 150, -1, -50, 799999999, 800000001,
                            INT_MAX, INT_MIN, 123456789};
    // The table holds one row of 256 entries per grey: the result for channel value c is at grey *
    // 256 + c.
    std::vector<std::uint8_t> expected(65536), actual(65536);
    std::vector<SimdLevel> levels = LevelsHere();
    levels.insert(levels.begin(), SimdLevel::Portable);
    // For example, percent 50 with grey 200 and c 100 gives 100 * 0.01 * 50 + 100 = 150. At
    // INT_MAX the product reaches about 5.5e9, beyond a 32-bit integer, before it is brought down
    // to a byte.
    for (const int percent : percents) {
        // One value at a time, as the filter's arithmetic defines it.
        for (int grey = 0; grey < 256; ++grey)
            for (int c = 0; c < 256; ++c)
                expected[grey * 256 + c] = static_cast<std::uint8_t>(
                    ChannelByte((static_cast<double>(grey - c) * 0.01) * static_cast<double>(percent) + c));
        for (const SimdLevel level : levels) {
            DesaturateTableFor(level)(percent, actual.data());
            ASSERT_EQ(actual, expected) << SimdLevelName(level) << ", percent " << percent;
        }
    }
}

TEST(Kernels, RowLoopsMatchThePortableCodeAtEveryLevel) {
    std::mt19937 rng(17);
    std::vector<std::uint8_t> byGrey(65536), shift(1022), red(256), green(256), blue(256);
    for (const SimdLevel level : LevelsHere()) {
        SCOPED_TRACE(SimdLevelName(level));
        const PixelKernels& k = PixelKernelsFor(level);
        for (int trial = 0; trial < 300; ++trial) {
            const std::size_t n = trial % 30 == 0 ? 2000 + rng() % 100 : rng() % 70;
            // Rows start anywhere within a cache line: the wide levels
            // store up to a line's start before their full-width stores.
            const std::size_t start = 1 + trial % 17;
            std::vector<COLORREF> source(n), a(n + 18, 0xABCDEF), b(n + 18, 0xABCDEF);
            for (COLORREF& c : source) c = static_cast<COLORREF>(rng());
            const COLORREF colour = rng() & 0xFFFFFFu;
            k.fill(a.data() + start, n, colour);
            FillPortable(b.data() + start, n, colour);
            ASSERT_EQ(a, b) << "fill of " << n << " from " << start;
            k.copy(a.data() + start, source.data(), n);
            CopyPortable(b.data() + start, source.data(), n);
            ASSERT_EQ(a, b) << "copy of " << n << " from " << start;
            k.fillStreaming(a.data() + start, n, colour ^ 0x123456u);
            FillPortable(b.data() + start, n, colour ^ 0x123456u);
            k.copyStreaming(a.data() + start + n / 2, source.data(), n - n / 2);
            CopyPortable(b.data() + start + n / 2, source.data(), n - n / 2);
            k.finishStreaming();
            ASSERT_EQ(a, b) << "streaming fill and copy of " << n << " from " << start;

            for (auto* table : {&red, &green, &blue})
                for (auto& entry : *table) entry = static_cast<std::uint8_t>(rng());
            const std::uint8_t* g = trial % 2 == 0 ? red.data() : green.data();
            std::vector<COLORREF> clean(n);
            for (std::size_t i = 0; i < n; ++i) clean[i] = source[i] & 0xFFFFFFu;
            std::vector<COLORREF> x = clean, y = clean;
            k.recolour(x.data(), n, red.data(), g, blue.data());
            RecolourPortable(y.data(), n, red.data(), g, blue.data());
            ASSERT_EQ(x, y) << "recolour of " << n;

            // Desaturation's own tables, described by distance where they can be.
            const int percent = static_cast<int>(rng() % 130) - 10;
            DesaturateTablePortable(percent, byGrey.data());
            const bool described = DescribeByDistance(byGrey.data(), shift.data());
            const std::uint8_t* const ways[] = {nullptr, described ? shift.data() : nullptr};
            for (const std::uint8_t* byDistance : ways) {
                x = clean, y = clean;
                k.recolourByGrey(x.data(), n, byGrey.data(), byDistance);
                RecolourByGreyPortable(y.data(), n, byGrey.data(), nullptr);
                ASSERT_EQ(x, y) << "desaturation by " << percent << " of " << n
                                << (byDistance != nullptr ? ", by distance" : "");
            }
        }
    }
}

// Many rows at once: the wide levels write rows a cache line of each in
// turn when their starts share a place in their lines, so strides of whole
// lines and others, every start within a line, row counts around the number
// taken together, rows too short for a line between head and tail, and
// copies of one source or of sources further along or back row by row.
TEST(Kernels, RowsSideBySideMatchThePortableCodeAtEveryLevel) {
    std::mt19937 rng(23);
    for (const SimdLevel level : LevelsHere()) {
        SCOPED_TRACE(SimdLevelName(level));
        const PixelKernels& k = PixelKernelsFor(level);
        for (int trial = 0; trial < 400; ++trial) {
            const std::size_t n = trial % 5 == 0 ? rng() % 40 : rng() % 300;
            const std::size_t rows = trial % 7 == 0 ? rng() % 3 : rng() % 15;
            // Whole lines apart mostly, so that the rows go side by side.
            const std::size_t stride = trial % 4 == 0 ? n + rng() % 20 : (n / 16 + 1 + rng() % 2) * 16;
            const std::size_t size = rows * stride + 64;
            std::vector<COLORREF> a(size, 0xABCDEF), b(size, 0xABCDEF), colours(std::max<std::size_t>(rows, 1));
            for (COLORREF& c : colours) c = static_cast<COLORREF>(rng());  // bits 24 to 31 set too
            // Row k copies from middle + k * srcStep.
            const std::ptrdiff_t steps[] = {0, 1, -1, 3, -3};
            const std::ptrdiff_t srcStep = steps[rng() % 5];
            std::vector<COLORREF> source(n + 6 * rows + 1);
            for (COLORREF& c : source) c = static_cast<COLORREF>(rng());
            const COLORREF* middle = source.data() + 3 * rows;
            // A start anywhere within a cache line of the kernel's memory;
            // the portable code's writes do not depend on where it is.
            const std::size_t line = (reinterpret_cast<std::uintptr_t>(a.data()) / sizeof(COLORREF)) % 16;
            const std::size_t start = (16 - line) % 16 + rng() % 16;
            const auto s = static_cast<std::ptrdiff_t>(stride);
            const std::size_t step = trial % 2;
            k.fillRows(a.data() + start, s, rows, n, colours.data(), step);
            FillRowsPortable(b.data() + start, s, rows, n, colours.data(), step);
            ASSERT_EQ(a, b) << "fill of " << rows << " rows of " << n << ", stride " << stride << ", from " << start;
            k.copyRows(a.data() + start, s, rows, middle, srcStep, n);
            CopyRowsPortable(b.data() + start, s, rows, middle, srcStep, n);
            ASSERT_EQ(a, b) << "copy of " << rows << " rows of " << n << ", stride " << stride << ", from " << start
                            << ", source step " << srcStep;
        }
    }
}

TEST(Kernels, ColumnsToRowsMatchesThePortableCodeAtEveryLevel) {
    std::mt19937 rng(5);
    std::vector<COLORREF> source(16 * 40);
    for (COLORREF& c : source) c = static_cast<COLORREF>(rng());
    const COLORREF* columns[16];
    for (int i = 0; i < 16; ++i) columns[i] = source.data() + i * 40 + (i % 3);  // unaligned, apart
    std::vector<COLORREF> expected(20 * 24, 7), expected8(20 * 24, 7), actual;
    ColumnsToRowsPortable(columns, expected.data() + 3, 24);
    ColumnsToRows8Portable(columns, expected8.data() + 3, 24);
    for (const SimdLevel level : LevelsHere()) {
        actual.assign(20 * 24, 7);
        PixelKernelsFor(level).columnsToRows(columns, actual.data() + 3, 24);
        EXPECT_EQ(actual, expected) << SimdLevelName(level);
        actual.assign(20 * 24, 7);
        PixelKernelsFor(level).columnsToRows8(columns, actual.data() + 3, 24);
        EXPECT_EQ(actual, expected8) << SimdLevelName(level) << ", eight";
    }
}

// Percentages whose tables fit the description by distance are the common
// ones; those that do not are left to the table itself.
TEST(Kernels, DescriptionByDistanceHoldsExactlyWhenClaimed) {
    std::vector<std::uint8_t> byGrey(65536), shift(1022);
    int described = 0;
    for (int percent = -20; percent <= 120; ++percent) {
        DesaturateTablePortable(percent, byGrey.data());
        if (!DescribeByDistance(byGrey.data(), shift.data())) continue;
        ++described;
        for (int grey = 0; grey < 256; ++grey)
            for (int c = 0; c < 256; ++c) {
                // Moves the distance into 0 to 510: grey 100 and c 98 give k = 253.
                const int k = c - grey + 255;
                // The first half of shift is added to grey, and one more when c lies above the
                // threshold in the second half. The sum wraps to a byte, which is how a negative
                // shift works: at percent 50, grey 100 and c 98 need 99, so the additions must
                // come to 255, as 355 wraps to 99.
                ASSERT_EQ(byGrey[grey * 256 + c],
                          static_cast<std::uint8_t>(grey + shift[k] + (c > shift[511 + k] ? 1 : 0)))
                    << percent << ": grey " << grey << ", c " << c;
            }
    }
    // Percentages without a description are skipped above, so this keeps the test from passing
    // with little or nothing compared: more than 90 of the 141 must be described.
    EXPECT_GT(described, 90);
}

}  // namespace
