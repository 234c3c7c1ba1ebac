// Dialog units to pixels, and the main dialog's size.
#include <gtest/gtest.h>

#include <climits>

#include "dialog_metrics.h"
#include "resources.h"
#include "vemora/framework/dialog_units.h"

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow) {
    struct Case {
        int number, numerator, denominator, result;
    };
    const Case cases[] = {
        {475, 7, 4, 831},            // 831.25
        {330, 13, 8, 536},           // 536.25
        {5, 1, 2, 3},                // 2.5 rounds up
        {-5, 1, 2, -3},              // and away from zero below it
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {7, 3, 4, 5},                // 5.25
        {8, 96, 72, 11},             // 8 points at 96 dots per inch
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
        {INT_MAX, 2, 1, -1},         // the result does not fit
        {1, 1, 0, -1},               // no denominator
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(DialogUnits, QuarterAndEighthOfTheBaseUnits) {
    EXPECT_EQ(DialogUnitsToPixels({475, 330}, {7, 13}), (SIZE{831, 536}));
    EXPECT_EQ(DialogUnitsToPixels({4, 8}, {6, 15}), (SIZE{6, 15}));
    EXPECT_EQ(DialogUnitsToPixels({0, 0}, {7, 13}), (SIZE{0, 0}));
    EXPECT_EQ(DialogUnitsToPixels({1, 1}, {6, 12}), (SIZE{2, 2}));  // 1.5 rounds up
}

TEST(DialogUnits, MeasuredFontGivesPlausibleUnitsThatGrowWithResolution) {
    const DialogFont font = DialogFontOf(kShowcaseDialogTemplate);
    const DialogBaseUnits at96 = MeasureDialogBaseUnits(font, 96);
    const DialogBaseUnits at144 = MeasureDialogBaseUnits(font, 144);
    // An 11-pixel font averages 5 to 8 pixels per letter, with a cell of 11
    // to 15 pixels.
    EXPECT_GE(at96.horizontal, 5);
    EXPECT_LE(at96.horizontal, 8);
    EXPECT_GE(at96.vertical, 11);
    EXPECT_LE(at96.vertical, 15);
    EXPECT_GT(at144.horizontal, at96.horizontal);
    EXPECT_GT(at144.vertical, at96.vertical);
}

TEST(DialogUnits, MainDialogIsItsTemplateInTheMeasuredUnits) {
    for (int dpi : {96, 120, 192}) {
        const DialogBaseUnits base = MeasureDialogBaseUnits(DialogFontOf(kShowcaseDialogTemplate), dpi);
        EXPECT_EQ(DialogClientSize(dpi), DialogUnitsToPixels({475, 330}, base)) << dpi;
    }
}

// The fonts the project installs (DejaVu, matched for Verdana) give 7 by 13
// at 96 dots per inch.
TEST(DialogUnits, MainDialogAt96DotsPerInchWithTheInstalledFonts) {
    const DialogBaseUnits base = MeasureDialogBaseUnits(DialogFontOf(kShowcaseDialogTemplate), 96);
    if (base.horizontal != 7 || base.vertical != 13)
        GTEST_SKIP() << "another font matched Verdana: " << base.horizontal << " by " << base.vertical;
    EXPECT_EQ(DialogClientSize(96), (SIZE{831, 536}));
}

TEST(DialogUnits, FallbackScalesWithResolution) {
    EXPECT_EQ(FallbackDialogBaseUnits(96).horizontal, 7);
    EXPECT_EQ(FallbackDialogBaseUnits(96).vertical, 13);
    EXPECT_EQ(FallbackDialogBaseUnits(192).horizontal, 14);
    EXPECT_EQ(FallbackDialogBaseUnits(192).vertical, 26);
}

TEST(DialogUnits, UnreadableFontFallsBackToFixedUnits) {
    const DialogFont font{"Verdana", 8, 400, false, 0};
    // A size no screen font is made at.
    const DialogBaseUnits units = MeasureDialogBaseUnits(font, 1 << 20);
    EXPECT_EQ(units.horizontal, FallbackDialogBaseUnits(1 << 20).horizontal);
}

}  // namespace
