// The multi-line skip must equal the single advances bit for bit, for every
// kind of step the effects produce: gradient and shade steps of every size,
// steps that tie when rounded, negative and infinite steps.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "accumulator_skip.h"
#include "vemora/effects/paint_effects.h"

using namespace vemora;

namespace {

// Compares two ways of advancing a colour accumulator: one step at a time through this object, and
// a whole run through the skip functions. The tests choose a base, step, count and direction, and
// the helper below runs both ways from the same start. The same object also derives the random
// test's steps, so those have the rounding real gradients and shades have.
const CPaintEffects fx;

// Compares representations, not values: 0.0 and -0.0 differ here, and a NaN equals an identical
// NaN, the reverse of == in both cases.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A count of zero runs no single step, so the skip must then leave the start untouched. The fatal
// assertion returns only from this helper, so a caller's loop goes on to its next case.
void ExpectSameAsSingleSteps(COLORREF base, ColorDelta step, std::uint64_t count, bool down,
                             ColorDelta start = {}) {
    ColorDelta single = start, skipped = start;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (down)
            fx.AccumulateDown(single, base, step);
        else
            fx.AccumulateUp(single, base, step);
    }
    if (down)
        SkipAccumulateDown(skipped, base, step, count);
    else
        SkipAccumulateUp(skipped, base, step, count);
    const bool same = SameBits(single.red, skipped.red) && SameBits(single.green, skipped.green) &&
                      SameBits(single.blue, skipped.blue);
    // Hexfloat prints the doubles exactly, so a difference in the last bit is visible.
    ASSERT_TRUE(same) << std::hexfloat << "base " << base << " step {" << step.red << ", "
                      << step.green << ", " << step.blue << "} count " << count << (down ? " down" : " up")
                      << "\n single {" << single.red << ", " << single.green << ", " << single.blue
                      << "}\n skipped {" << skipped.red << ", " << skipped.green << ", "
                      << skipped.blue << "}";
}

TEST(AccumulatorSkip, MatchesSingleStepsOnRandomGradientsAndShades) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 rng(20261215);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    const int stepRanges[][2] = {{1, 8}, {1, 300}, {300, 100000}, {100000, 2147483647},
                                 {-300, -1}};
    for (const auto& range : stepRanges) {
        std::uniform_int_distribution<int> steps(range[0], range[1]);
        for (int i = 0; i < 150; ++i) {
            const COLORREF from = colour(rng), to = colour(rng);
            const int n = steps(rng);
            // The range includes zero, the run that must change nothing.
            const std::uint64_t count = std::uniform_int_distribution<std::uint64_t>(0, 3000)(rng);
            ExpectSameAsSingleSteps(from, fx.GradientStep(from, to, n), count, false);
            ExpectSameAsSingleSteps(from, fx.ShadeStep(SHADE_TO_WHITE, from, n), count, false);
            ExpectSameAsSingleSteps(from, fx.ShadeStep(SHADE_TO_HALF, from, n), count, true);
            ExpectSameAsSingleSteps(from, fx.ShadeStep(SHADE_TO_WHITE, from, n), count, true);
        }
    }
}

TEST(AccumulatorSkip, MatchesSingleStepsOnLongRuns) {
    // Long enough that many binades are crossed and the guard stops mid-run.
    const struct {
        COLORREF base;
        ColorDelta step;
        std::uint64_t count;
        bool down;
    } cases[] = {
        {RGB(0, 0, 0), {255.0 / 16777259.0, 1.0 / 3.0, 0.1}, 3000000, false},
        {RGB(80, 80, 80), {175.0 / 3.0, 175.0 / 3.0, 175.0 / 3.0}, 10, false},
        {RGB(255, 100, 100), {-155.0 / 1000003.0, 0.0, 155.0 / 1000003.0}, 2500000, false},
        {RGB(200, 200, 200), {0.75, 1.5, 2.5}, 1000, false},  // increments that tie
        {RGB(10, 20, 30), {0x1p-20 * 3, 0x1p-30 * 5, 0x1p-12 * 7}, 2000000, false},
        {RGB(100, 100, 100), {100.0 / 6.0 * 0.5, 1e-7, 3e-3}, 1000000, true},
        {RGB(255, 255, 255), {-1e-3, -0.25, -7.0}, 1000000, true},
        // Binades whose ulp lies below the normal range.
        {RGB(1, 2, 3), {0x1.23456789abcdep-1000, 0x1.fedcba9876543p-1010, 0x1.5555555555555p-990}, 100000, false},
    };
    for (const auto& c : cases) ExpectSameAsSingleSteps(c.base, c.step, c.count, c.down);
}

TEST(AccumulatorSkip, NonFiniteAndZeroStepsAndStartingAccumulators) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (bool down : {false, true}) {
        // The NaN channel can pass only because the comparison is by bits.
        ExpectSameAsSingleSteps(RGB(255, 0, 7), {-inf, nan, inf}, 5, down);
        ExpectSameAsSingleSteps(RGB(1, 2, 3), {0.0, -0.0, 0.0}, 7, down);
        ExpectSameAsSingleSteps(RGB(9, 250, 3), {1.0, -1.0, 0.5}, 400, down, {-3.5, 2.25, 100.0});
        // Mixes extreme magnitudes: 1e-300 vanishes when added to 1e-9, while a thousand times
        // 1e300 is still finite.
        ExpectSameAsSingleSteps(RGB(9, 250, 3), {1e-9, 3.0, 1e300}, 1000, down, {1e-300, -1.0, 0.0});
    }
}

}  // namespace
