// Colour arithmetic: exact channel values depend on the order of every
// floating-point operation, so most expectations here are values that a
// different order, a multiplication in place of a running sum, or a missing
// guard would get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"
#include "colour_channels.h"
#include "vemora/effects/paint_effects.h"

using namespace vemora;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

const CPaintEffects fx;

struct PercentCase {
    const char* name;
    COLORREF colour;
    int percent;
    COLORREF lightened;
    COLORREF darkened;
};

TEST(ColourArithmetic, LightenAndDarkenFollowTheirOrderOfOperations) {
    const PercentCase cases[] = {
        // 177.5 truncates; 255 - (40 * 255) * 0.01 = 153.
        {"showcase colour", 0x6464FF, 50, RGB(255, 177, 177), RGB(127, 50, 50)},
        {"darken by 40", 0x6464FF, 40, RGB(255, 162, 162), RGB(153, 60, 60)},
        {"full strength", RGB(12, 200, 99), 100, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"zero clears the top byte", 0xFF000000u, 0, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"wraps past 255", RGB(0, 0, 0), 200, RGB(254, 254, 254), RGB(0, 0, 0)},
        {"wraps below 0", RGB(255, 255, 255), 150, RGB(255, 255, 255), RGB(129, 129, 129)},
        // Channels where another order of the same operations truncates
        // differently: multiplying by 0.01 before the percent gives 254 for
        // the lightened channels and 2 for the darkened red here, and
        // p * (c * 0.01) gives 6 for the darkened red of the next case.
        {"lighten order", RGB(23, 48, 50), 100, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"darken order", RGB(10, 20, 14), 70, RGB(181, 184, 182), RGB(3, 6, 4)},
        {"darken order, halved", RGB(14, 10, 20), 50, RGB(134, 132, 137), RGB(7, 5, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rgb{fx.Lighten(c.colour, c.percent)}, Rgb{c.lightened});
        EXPECT_EQ(Rgb{fx.Darken(c.colour, c.percent)}, Rgb{c.darkened});
    }
}

TEST(ColourArithmetic, ChannelConversionTruncatesAndWraps) {
    const struct {
        double value;
        std::uint32_t byte;
    } cases[] = {
        {255.9, 255},  {256.0, 0},     {300.0, 44},           {-0.5, 0},
        {-1.0, 255},   {-127.5, 129},  {kInf, 0},              {-kInf, 0},
        {std::nan(""), 0}, {0x1p63, 0}, {-0x1p64, 0},          {-0x1p63, 0},
        {0x1p52 + 7.0, 7},   {-0x1p52 - 1.0, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelByte(c.value), c.byte) << c.value;
}

TEST(ColourArithmetic, OffsetColorAddsOrSubtractsAndWraps) {
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_ADD, RGB(255, 0, 0), {1.0, 0.0, 0.0})}, Rgb{RGB(0, 0, 0)});
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_SUBTRACT, RGB(0, 0, 0), {0.5, 1.0, 0.0})},
              Rgb{RGB(0, 255, 0)});
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_ADD, 0xAB000000u | RGB(120, 86, 52), {})},
              Rgb{RGB(120, 86, 52)});
    // Any non-zero mode subtracts.
    EXPECT_EQ(Rgb{fx.OffsetColor(7, RGB(10, 10, 10), {1.0, 2.0, 3.0})}, Rgb{RGB(9, 8, 7)});
}

TEST(ColourArithmetic, StepsDivideInTheirOwnOrder) {
    const ColorDelta white = fx.ShadeStep(SHADE_TO_WHITE, 0x6464FF, 20);
    EXPECT_EQ(white.red, 0.0);
    EXPECT_EQ(white.green, 7.75);
    EXPECT_EQ(white.blue, 7.75);
    const ColorDelta half = fx.ShadeStep(SHADE_TO_HALF, 0x6464FF, 20);
    EXPECT_EQ(half.red, 6.375);
    EXPECT_EQ(half.green, 2.5);
    EXPECT_EQ(half.blue, 2.5);
    // Any non-zero kind shades towards half; halving comes after the division.
    const ColorDelta other = fx.ShadeStep(-3, RGB(100, 0, 0), 6);
    EXPECT_EQ(other.red, (100 / 6.0) * 0.5);

    const ColorDelta g = fx.GradientStep(0x6464FF, 0xFF6464, 200);
    EXPECT_EQ(g.red, -155 / 200.0);
    EXPECT_EQ(g.green, 0.0);
    EXPECT_EQ(g.blue, 155 / 200.0);
    // Bits 24 to 31 take no part.
    const ColorDelta masked = fx.GradientStep(0xFF000000u, 0x7F0000FFu, 1);
    EXPECT_EQ(masked.red, 255.0);
    EXPECT_EQ(masked.blue, 0.0);
}

TEST(ColourArithmetic, AccumulateUpStopsAtTheTopOnly) {
    ColorDelta acc{4.0, 0.0, 0.0};
    fx.AccumulateUp(acc, RGB(250, 0, 0), {1.0, 0.0, 0.0});
    EXPECT_EQ(acc.red, 5.0);  // guard 255.0 passes: inclusive
    fx.AccumulateUp(acc, RGB(250, 0, 0), {1.0, 0.0, 0.0});
    EXPECT_EQ(acc.red, 5.0);  // guard 256.0 fails

    ColorDelta falling{};
    for (int i = 0; i < 5; ++i) fx.AccumulateUp(falling, RGB(2, 0, 0), {-1.0, 0.0, 0.0});
    EXPECT_EQ(falling.red, -5.0);  // a falling channel is never held at 0
}

TEST(ColourArithmetic, AccumulateDownStopsAtZero) {
    ColorDelta acc{4.0, 0.0, 0.0};
    fx.AccumulateDown(acc, RGB(5, 0, 0), {1.0, 0.0, 0.0});
    EXPECT_EQ(acc.red, 5.0);  // guard 0.0 passes
    fx.AccumulateDown(acc, RGB(5, 0, 0), {1.0, 0.0, 0.0});
    EXPECT_EQ(acc.red, 5.0);  // guard -1.0 fails
}

TEST(ColourArithmetic, AccumulatorIsARunningSumNotAProduct) {
    const ColorDelta step = fx.GradientStep(RGB(0, 0, 0), RGB(255, 0, 0), 21);
    ColorDelta acc{};
    for (int i = 0; i < 7; ++i) fx.AccumulateUp(acc, RGB(0, 0, 0), step);
    EXPECT_EQ(acc.red, 84.99999999999999);
    EXPECT_NE(acc.red, 7 * step.red);
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_ADD, RGB(0, 0, 0), acc)}, Rgb{RGB(84, 0, 0)});
}

TEST(ColourArithmetic, GreenGuardAddsTheStepFirst) {
    const ColorDelta step = fx.GradientStep(RGB(80, 80, 80), RGB(255, 255, 255), 3);
    ASSERT_EQ(step.red, 58.333333333333336);
    ColorDelta acc{};
    fx.AccumulateUp(acc, RGB(80, 80, 80), step);
    fx.AccumulateUp(acc, RGB(80, 80, 80), step);
    EXPECT_EQ(acc.red, 116.66666666666667);
    fx.AccumulateUp(acc, RGB(80, 80, 80), step);
    EXPECT_EQ(acc.red, 116.66666666666667);   // (80 + a) + s rounds above 255
    EXPECT_EQ(acc.green, 175.0);              // (80 + s) + a rounds to 255
    EXPECT_EQ(acc.blue, 116.66666666666667);
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_ADD, RGB(80, 80, 80), acc)}, Rgb{RGB(196, 255, 196)});
}

TEST(ColourArithmetic, ZeroStepCountFlowsThroughAsIeeeValues) {
    const ColorDelta g = fx.GradientStep(RGB(255, 0, 0), RGB(0, 0, 0), 0);
    EXPECT_EQ(g.red, -kInf);
    EXPECT_TRUE(std::isnan(g.green));
    EXPECT_TRUE(std::isnan(g.blue));
    ColorDelta acc{};
    fx.AccumulateUp(acc, RGB(255, 0, 0), g);
    EXPECT_EQ(acc.red, -kInf);  // a negative infinity passes the guard
    EXPECT_EQ(acc.green, 0.0);  // NaN fails it
    EXPECT_EQ(acc.blue, 0.0);
    EXPECT_EQ(Rgb{fx.OffsetColor(OFFSET_ADD, RGB(255, 0, 0), acc)}, Rgb{RGB(0, 0, 0)});

    const ColorDelta s = fx.ShadeStep(SHADE_TO_WHITE, RGB(0, 255, 0), 0);
    EXPECT_EQ(s.red, kInf);
    EXPECT_TRUE(std::isnan(s.green));
    EXPECT_EQ(s.blue, kInf);
    ColorDelta down{};
    fx.AccumulateDown(down, RGB(0, 255, 0), s);
    EXPECT_EQ(down.red, 0.0);
    EXPECT_EQ(down.green, 0.0);
    EXPECT_EQ(down.blue, 0.0);

    ColorDelta up{};
    fx.AccumulateUp(up, RGB(0, 0, 0), s);  // positive infinity fails the guard
    EXPECT_EQ(up.red, 0.0);
}

}  // namespace
