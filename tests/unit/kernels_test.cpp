// Every instruction-set level this processor has against the portable code,
// bit for bit, on awkward inputs: the colour runs (steps that are tiny, huge,
// infinite or NaN, accumulators far from zero, runs of every length around
// the lane widths), desaturation's table for extreme percentages, and the
// raster's row loops (lengths around the vector widths, colours with bits 24
// to 31 set, tables described by distance from grey), streaming stores
// among them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "colour_channels.h"
#include "colour_runs.h"
#include "desaturate_table.h"
#include "pixel_kernels.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/simd.h"

using namespace vemora;

namespace {

std::vector<SimdLevel> LevelsHere() {
    std::vector<SimdLevel> levels;
    for (SimdLevel l : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512})
        if (l <= BestSimdLevel()) levels.push_back(l);
    return levels;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
    for (double* acc : {&run.acc.red, &run.acc.green, &run.acc.blue})
        *acc = rng() % 3 == 0 ? Awkward(rng) : 0.0;
    return run;
}

// The runs one line at a time, through the effects' own public routines.
void ReferenceRuns(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    const CPaintEffects fx;
    for (std::size_t r = 0; r < nruns; ++r)
        for (std::size_t i = 0; i < count; ++i) {
            out[r * stride + i] = fx.OffsetColor(OFFSET_ADD, runs[r].base, runs[r].acc);
            fx.AccumulateUp(runs[r].acc, runs[r].base, runs[r].step);
        }
}

TEST(Kernels, ColourRunsMatchOneLineAtATimeAtEveryLevel) {
    std::mt19937 rng(2026);
    std::vector<SimdLevel> levels = LevelsHere();
    levels.insert(levels.begin(), SimdLevel::Portable);
    for (const SimdLevel level : levels) {
        SCOPED_TRACE(SimdLevelName(level));
        const ColourRunsKernel kernel = ColourRunsFor(level);
        for (int trial = 0; trial < 400; ++trial) {
            const std::size_t runs = 1 + rng() % 19, count = trial % 50 == 0 ? 1000 : rng() % 40;
            std::vector<ColourRun> mine(runs), theirs;
            for (ColourRun& run : mine) run = RandomRun(rng);
            // Now and then every run moves the same way, as a gradient's rows do.
            if (trial % 3 == 0)
                for (ColourRun& run : mine) run.step = mine[0].step;
            theirs = mine;
            std::vector<COLORREF> a(runs * count + 1, 0xDEADBEEF), b(runs * count + 1, 0xDEADBEEF);
            kernel(mine.data(), runs, count, a.data(), count);
            ReferenceRuns(theirs.data(), runs, count, b.data(), count);
            ASSERT_EQ(a, b) << "trial " << trial;
            for (std::size_t r = 0; r < runs; ++r) {
                ASSERT_TRUE(SameBits(mine[r].acc.red, theirs[r].acc.red) &&
                            SameBits(mine[r].acc.green, theirs[r].acc.green) &&
                            SameBits(mine[r].acc.blue, theirs[r].acc.blue))
                    << "trial " << trial << ", run " << r;
            }
        }
    }
}

TEST(Kernels, DesaturateTableMatchesOneValueAtATimeAtEveryLevel) {
    const int percents[] = {0, 1, 7, 33, 50, 99, 100, 101, 150, -1, -50, 799999999, 800000001,
                            INT_MAX, INT_MIN, 123456789};
    std::vector<std::uint8_t> expected(65536), actual(65536);
    std::vector<SimdLevel> levels = LevelsHere();
    levels.insert(levels.begin(), SimdLevel::Portable);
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
                const int k = c - grey + 255;
                ASSERT_EQ(byGrey[grey * 256 + c],
                          static_cast<std::uint8_t>(grey + shift[k] + (c > shift[511 + k] ? 1 : 0)))
                    << percent << ": grey " << grey << ", c " << c;
            }
    }
    EXPECT_GT(described, 90);
}

}  // namespace
