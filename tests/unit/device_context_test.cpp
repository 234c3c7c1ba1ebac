// The device context over the software surface: the drawing rules the effects
// rely on, state save and restore, and bounds for any argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"

using namespace vemora;

namespace {

// Differs from kSentinel, RGB(1, 2, 3), in its channels, so an ink pixel always counts as painted
// in PaintedPixels and CountPainted.
constexpr COLORREF kInk = RGB(200, 10, 20);

// Pixels of a canvas that differ from the sentinel, as "x,y" strings.
std::vector<std::string> PaintedPixels(const Canvas& c) {
    std::vector<std::string> out;
    // Rows are the outer loop, so the strings come out top to bottom and left to right within a
    // row. A caller that compares without sorting must list its expected pixels in that order. A
    // pixel painted in the sentinel colour itself would not be listed.
    for (int y = 0; y < c.surface.Height(); ++y)
        for (int x = 0; x < c.surface.Width(); ++x)
            if (c.surface.At(x, y) != kSentinel) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

// Extents are signed and the covered span is half-open whichever way it runs: y 4 with height -2
// paints rows 2 and 3 but not 4. In the clipped case x runs from -3 up to but not including 2,
// which leaves columns 0 and 1, and rows 6 to 14 are cut to 6 and 7.
TEST(DeviceContext, FillSolidRectCoversTheNormalisedRectangle) {
    const struct {
        const char* name;
        int x, y, w, h;
        std::vector<std::string> painted;
    } cases[] = {
        {"plain", 1, 2, 2, 1, {"1,2", "2,2"}},
        {"zero width", 1, 1, 0, 3, {}},
        {"zero height", 1, 1, 3, 0, {}},
        {"negative height paints upwards", 5, 4, 1, -2, {"5,2", "5,3"}},
        {"negative width paints leftwards", 3, 0, -2, 1, {"1,0", "2,0"}},
        {"clipped at the surface", -3, 6, 5, 9, {"0,6", "1,6", "0,7", "1,7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8);
        canvas.dc.FillSolidRect(c.x, c.y, c.w, c.h, kInk);
        // Compared without sorting, because the case lists are written in the row order
        // PaintedPixels returns.
        EXPECT_EQ(PaintedPixels(canvas), c.painted);
    }
}

// The two colours part ways here: the surface stores the colour with bits 24 to 31 cleared, while
// the context hands the background colour back with all 32 bits as passed.
TEST(DeviceContext, FillSolidRectSetsBackgroundColourAndClearsTopByte) {
    Canvas canvas(2, 2);
    canvas.dc.FillSolidRect(0, 0, 1, 1, 0xFF000000u | kInk);
    EXPECT_EQ(canvas.At(0, 0), Rgb{kInk});
    EXPECT_EQ(canvas.dc.GetBkColor(), 0xFF000000u | kInk);
}

// A line takes one pixel per step along its longer axis, from step 0 up to but not including the
// last. From (0,0) to (4,2) the steps at x 1 and x 3 land on y 0.5 and 1.5 and go to 0 and 1. Run
// backwards from (4,2), the same half values still go to 0 and 1, so rounding does not depend on
// direction.
TEST(DeviceContext, PenLineCoversStartAndExcludesEnd) {
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::string> painted;
    } cases[] = {
        {"45 degrees down-right", 1, 1, 4, 4, {"1,1", "2,2", "3,3"}},
        {"45 degrees up-right", 0, 3, 3, 0, {"0,3", "1,2", "2,1"}},
        {"45 degrees up-left", 5, 5, 2, 2, {"4,4", "3,3", "5,5"}},
        {"horizontal", 1, 0, 4, 0, {"1,0", "2,0", "3,0"}},
        {"vertical upwards", 2, 3, 2, 0, {"2,2", "2,3", "2,1"}},
        // Exact halves go to the smaller minor coordinate, whichever way the
        // line runs: the platform's own rule.
        {"shallow", 0, 0, 4, 1, {"0,0", "1,0", "2,0", "3,1"}},
        {"shallow with ties", 0, 0, 4, 2, {"0,0", "1,0", "2,1", "3,1"}},
        {"shallow with ties, leftwards", 4, 2, 0, 0, {"4,2", "3,1", "2,1", "1,0"}},
        {"shallow with ties, upwards", 0, 3, 4, 1, {"0,3", "1,2", "2,2", "3,1"}},
        {"steep", 0, 0, 1, 4, {"0,0", "0,1", "0,2", "1,3"}},
        {"steep with ties", 0, 0, 2, 4, {"0,0", "0,1", "1,2", "1,3"}},
        {"steep with ties, leftwards", 3, 0, 1, 4, {"3,0", "2,1", "2,2", "1,3"}},
        {"one point", 3, 3, 3, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(7, 7);
        CPen pen(PS_SOLID, 1, kInk);
        canvas.dc.SelectObject(&pen);
        canvas.dc.MoveTo(c.x1, c.y1);
        canvas.dc.LineTo(c.x2, c.y2);
        auto painted = PaintedPixels(canvas);
        auto expected = c.painted;
        // Several case lists are not in row order, so both sides are sorted and the set of pixels
        // is what counts.
        std::sort(painted.begin(), painted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(painted, expected);
        // The position moves to the end point even though that pixel is not painted, so a
        // following LineTo starts there and paints the joint once.
        EXPECT_EQ(canvas.dc.GetCurrentPosition().x, c.x2);
        EXPECT_EQ(canvas.dc.GetCurrentPosition().y, c.y2);
    }
}

TEST(DeviceContext, ClippedLongLineMatchesTheUnclippedPixels) {
    // A line from far outside must put exactly the pixels its in-surface part
    // would, whatever part of it the analytic clip skips.
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {-1000, -7, 1000, 5}, {-37, 1000, 29, -1000}, {-500, -500, 500, 500}, {40, -3, -40, 9},
    };
    for (const auto& l : lines) {
        Canvas clipped(20, 16);
        CPen pen(PS_SOLID, 1, kInk);
        clipped.dc.SelectObject(&pen);
        clipped.dc.MoveTo(l.x1, l.y1);
        clipped.dc.LineTo(l.x2, l.y2);

        // Reference: the same rule stepped pixel by pixel.
        Surface reference(20, 16, kSentinel);
        // The subtraction is done in int before widening, which holds for these lines because no
        // difference exceeds 2000 in size.
        const long long dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        // Number of steps, and so of pixels before clipping. The loop stops short of it, which
        // leaves the end point out.
        const long long A = std::max(std::llabs(dx), std::llabs(dy));
        for (long long i = 0; i < A; ++i) {
            long long x, y;
            if (std::llabs(dx) >= std::llabs(dy)) {
                x = l.x1 + (dx < 0 ? -i : i);
                // Rounds i * |dy| / A to the nearest whole number, with halves going to the
                // smaller y. For dx 4, dy 2 and i 1 it gives (4 + 4 - 1) / 8 = 0, so y stays. For
                // dy -2 nothing is subtracted, giving 8 / 8 = 1, and y moves up by one, again to
                // the smaller coordinate. Dropping the (dy > 0) term would round downward lines
                // the other way.
                const long long f = (2 * i * std::llabs(dy) + A - (dy > 0)) / (2 * A);
                y = l.y1 + (dy < 0 ? -f : f);
            } else {
                y = l.y1 + (dy < 0 ? -i : i);
                const long long f = (2 * i * std::llabs(dx) + A - (dx > 0)) / (2 * A);
                x = l.x1 + (dx < 0 ? -f : f);
            }
            // Clipping happens after the position is computed, so steps outside the surface still
            // advance the line by the same rule.
            if (x >= 0 && x < 20 && y >= 0 && y < 16) reference.Put(int(x), int(y), kInk);
        }
        // Whole buffers are compared, so a stray pixel fails the test as surely as a missing one.
        EXPECT_EQ(clipped.surface.Pixels(), reference.Pixels()) << l.x1 << "," << l.y1;
    }
}

#ifdef __SIZEOF_INT128__
// Lines spanning the whole 32-bit range: the analytic clip's products reach
// 2^64, so a narrow intermediate would put pixels in the wrong place. The
// reference evaluates each in-surface column's step with 128-bit integers.
TEST(DeviceContext, LinesAcrossTheWhole32BitRangeKeepTheirPixels) {
    const struct {
        int x1, y1, x2, y2;
    } lines[] = {
        {INT_MIN, INT_MIN + 7, INT_MAX, INT_MAX - 3},
        {INT_MIN, 5, INT_MAX, 9},
        {INT_MAX, INT_MIN + 20, INT_MIN, INT_MAX - 1},
        {-2147483000, 2147483000, 2147483000, -2147482999},
        {3, INT_MIN, 11, INT_MAX},
        {INT_MIN + 30, INT_MAX, INT_MAX, INT_MIN + 30},
    };
    constexpr int kW = 24, kH = 20;
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " -> " << l.x2 << "," << l.y2);
        Canvas clipped(kW, kH);
        CPen pen(PS_SOLID, 1, kInk);
        clipped.dc.SelectObject(&pen);
        clipped.dc.MoveTo(l.x1, l.y1);
        clipped.dc.LineTo(l.x2, l.y2);

        __extension__ typedef __int128 i128;
        // One operand is widened before the subtraction, since INT_MAX - INT_MIN is 4294967295 and
        // does not fit in an int.
        const i128 dx = i128{l.x2} - l.x1, dy = i128{l.y2} - l.y1;
        const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        // From here on u is the coordinate along the longer axis and v the other, so one formula
        // serves both orientations; the choice is undone when the pixel is put.
        const i128 du = xMajor ? dx : dy, dv = xMajor ? dy : dx;
        const i128 A = du < 0 ? -du : du, B = dv < 0 ? -dv : dv;
        const i128 u0 = xMajor ? l.x1 : l.y1, v0 = xMajor ? l.y1 : l.x1;
        Surface reference(kW, kH, kSentinel);
        // Walks the surface's own columns or rows instead of the line's steps, of which there can
        // be over four billion.
        for (int u = 0; u < (xMajor ? kW : kH); ++u) {
            // Turns a surface coordinate back into the step that reaches it. For a line starting
            // at x INT_MIN, column 0 is step 2147483648.
            const i128 i = du < 0 ? u0 - u : u - u0;
            if (i < 0 || i >= A) continue;
            // For the line from (INT_MIN, 5) to (INT_MAX, 9), column 0 gives (2 * 2147483648 * 4 +
            // 4294967295 - 1) / 8589934590 = 2, so the pixel lies on row 7.
            const i128 f = (2 * i * B + A - (dv > 0)) / (2 * A);
            const i128 v = dv < 0 ? v0 - f : v0 + f;
            if (v < 0 || v >= (xMajor ? kH : kW)) continue;
            if (xMajor)
                reference.Put(u, static_cast<int>(v), kInk);
            else
                reference.Put(static_cast<int>(v), u, kInk);
        }
        // Guards against an empty comparison: if the line missed the surface, two blank surfaces
        // would match and prove nothing.
        EXPECT_GT(std::count(reference.Pixels().begin(), reference.Pixels().end(), kInk), 0);
        EXPECT_EQ(clipped.surface.Pixels(), reference.Pixels());
    }
}
#endif

// Rectangle(2, 3, 6, 8) admits columns 2 to 4 and rows 3 to 6, twelve pixels in all, so column 5
// and row 7 are already outside.
TEST(DeviceContext, RectangleClipPathAdmitsUpToRightAndBottomMinusTwo) {
    Canvas canvas(10, 10);
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(2, 3, 6, 8);
    canvas.dc.EndPath();
    ASSERT_TRUE(canvas.dc.SelectClipPath(RGN_AND));
    canvas.dc.FillSolidRect(0, 0, 10, 10, kInk);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 6;
            EXPECT_EQ(canvas.At(x, y) == Rgb{kInk}, inside) << x << "," << y;
            EXPECT_EQ(canvas.dc.PtVisible(x, y) != FALSE, inside);
        }
    // Pixel (1, 3) is on the surface but outside the clip, and reading it fails all the same.
    // SetPixel on (5, 3) below is refused in the same way and leaves the sentinel in place.
    EXPECT_EQ(canvas.dc.GetPixel(1, 3), CLR_INVALID);
    EXPECT_EQ(canvas.dc.GetPixel(2, 3), kInk);
    EXPECT_EQ(canvas.dc.SetPixel(5, 3, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(canvas.At(5, 3), Rgb{kSentinel});
}

TEST(DeviceContext, ClipPathIntersectsTheUpdateRectangle) {
    Canvas canvas(10, 10);
    canvas.dc.LimitToUpdateRect(RECT{0, 0, 4, 10});
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(2, 0, 9, 9);
    canvas.dc.EndPath();
    canvas.dc.SelectClipPath(RGN_AND);
    canvas.dc.FillSolidRect(0, 0, 10, 10, kInk);
    RECT box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    // The path admits {2, 0, 8, 8} and the update rectangle ends at x 4, which leaves {2, 0, 4,
    // 8}. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(box, (RECT{2, 0, 4, 8}));
    EXPECT_EQ(canvas.CountPainted(), 2 * 8);
}

TEST(DeviceContext, RestoreDcBringsBackClipModeColourPenAndPosition) {
    Canvas canvas(6, 6);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    canvas.dc.SelectObject(&red);
    canvas.dc.MoveTo(1, 1);
    const int saved = canvas.dc.SaveDC();

    CPen green(PS_SOLID, 1, RGB(0, 255, 0));
    canvas.dc.SelectObject(&green);
    canvas.dc.MoveTo(4, 4);
    canvas.dc.SetBkMode(TRANSPARENT);
    // Paints nothing, having no area, but still changes the background colour, so the restore has
    // something to undo.
    canvas.dc.FillSolidRect(0, 0, 0, 0, RGB(9, 9, 9));
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(0, 0, 2, 2);
    canvas.dc.EndPath();
    canvas.dc.SelectClipPath(RGN_AND);
    // Shows that the clip took hold before the restore; otherwise the visibility check after it
    // would pass without testing anything.
    ASSERT_FALSE(canvas.dc.PtVisible(3, 3));

    ASSERT_TRUE(canvas.dc.RestoreDC(saved));
    EXPECT_TRUE(canvas.dc.PtVisible(5, 5));
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(canvas.dc.GetCurrentPosition().x, 1);
    // Starts from the restored position (1, 1) and paints (1, 1) and (1, 2), so a red pixel at (1,
    // 1) confirms both the position and the pen.
    canvas.dc.LineTo(1, 3);
    EXPECT_EQ(canvas.At(1, 1), Rgb{RGB(255, 0, 0)});  // drawn with the pen selected at the save
    EXPECT_FALSE(canvas.dc.RestoreDC(saved));          // that level is gone now
}

// The three saves hold OPAQUE, TRANSPARENT and OPAQUE in that order, so the mode after a restore
// tells which save was used. Landing on the middle one would show TRANSPARENT in either check.
TEST(DeviceContext, RestoreDcLevels) {
    Canvas canvas(4, 4);
    const int first = canvas.dc.SaveDC();
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SaveDC();
    canvas.dc.SetBkMode(OPAQUE);
    canvas.dc.SaveDC();
    EXPECT_TRUE(canvas.dc.RestoreDC(-1));  // the latest save
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_TRUE(canvas.dc.RestoreDC(first));  // drops every later save too
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_FALSE(canvas.dc.RestoreDC(-1));
    EXPECT_FALSE(canvas.dc.RestoreDC(0));
}

TEST(DeviceContext, HostileGeometryStaysInsideTheSurface) {
    // Each call must leave memory alone (the sanitizer build checks) and
    // finish at once however far outside the surface it reaches.
    Canvas canvas(16, 16);
    CPen pen(PS_SOLID, 1, kInk);
    canvas.dc.SelectObject(&pen);
    // The surface edges and both ends of the int range are paired every way, 64 pairs in all, so
    // sums such as INT_MAX + INT_MAX and negated extents of INT_MIN come up.
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 15, 16, INT_MAX - 1, INT_MAX};
    for (int a : extremes)
        for (int b : extremes) {
            canvas.dc.FillSolidRect(a, b, b, a, kInk);
            canvas.dc.FillSolidRect(a, a, INT_MAX, INT_MIN, kInk);
            canvas.dc.MoveTo(a, b);
            canvas.dc.LineTo(b, a);
            canvas.dc.MoveTo(a, a);
            canvas.dc.LineTo(b, INT_MIN);
            canvas.dc.SetPixel(a, b, kInk);
            canvas.dc.GetPixel(a, b);
            canvas.dc.BeginPath();
            canvas.dc.Rectangle(a, b, b, a);
            canvas.dc.EndPath();
            // Saved before clipping because RGN_AND can only narrow the clip. Without the restore,
            // one empty path would hide the surface from all later pairs.
            const int saved = canvas.dc.SaveDC();
            canvas.dc.SelectClipPath(RGN_AND);
            canvas.dc.FillSolidRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk);
            canvas.dc.RestoreDC(saved);
        }
    // Whole-plane fills reach every pixel and nothing else.
    Canvas whole(5, 3);
    // The width of -1 reaches left from INT_MIN, beyond the int range. An edge that wrapped at 32
    // bits would become INT_MAX and the fill would cover the surface.
    whole.dc.FillSolidRect(INT_MIN, INT_MIN, -1, -1, kInk);  // wholly outside
    EXPECT_EQ(whole.CountPainted(), 0);
    // INT_MAX + INT_MIN is -1, so the normalised span runs from -1 up to INT_MAX and takes in all
    // 15 pixels.
    whole.dc.FillSolidRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN, kInk);
    EXPECT_EQ(whole.CountPainted(), 15);
}

TEST(DeviceContext, RecordsOperationsInOrder) {
    Canvas canvas(4, 4);
    CPen pen(PS_SOLID, 1, 0x123456);
    canvas.dc.SelectObject(&pen);
    canvas.dc.FillSolidRect(1, 2, -3, 4, 0xABCDEF);
    canvas.dc.MoveTo(-1, 2);
    canvas.dc.LineTo(3, 6);
    const int saved = canvas.dc.SaveDC();
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.BeginPath();
    canvas.dc.Rectangle(0, -1, 5, 6);
    canvas.dc.EndPath();
    canvas.dc.SelectClipPath(RGN_AND);
    canvas.dc.RestoreDC(saved);
    canvas.dc.GetPixel(1, 1);
    canvas.dc.SetPixel(2, 2, 0x0000FF);
    canvas.dc.PtVisible(3, 3);
    // Selecting a pen and moving leave no entry of their own; they show up as the start point and
    // colour of PenLine. The four path calls become one ClipRectangle. Arguments are kept as
    // passed, so the width of -3 is not normalised, and colours print as the raw value, where
    // 0x0000FF is red.
    const std::vector<std::string> expected = {
        "FillSolidRect 1 2 -3 4 0xABCDEF", "PenLine -1 2 3 6 0x123456", "SaveDC",
        "SetBkMode TRANSPARENT", "ClipRectangle 0 -1 5 6", "RestoreDC", "GetPixel 1 1",
        "SetPixel 2 2 0x0000FF", "PtVisible 3 3"};
    EXPECT_EQ(canvas.Trace(), expected);
}

// The one rectangle intersection the pixel filters and window invalidation
// share: shared edges and reversed rectangles cover nothing, and the 32-bit
// extremes stay as they are.
TEST(Rectangles, IntersectRectKeepsOnlySharedPixels) {
    struct Case {
        RECT a, b;
        BOOL overlaps;
        // Expected output, all zeros when nothing overlaps. For {0, 0, 10, 10} and {10, 0, 20, 10}
        // the shared span would run from 10 to 10, which holds no pixel.
        RECT both;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
        {{5, 5, 20, 20}, {0, 0, 10, 10}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},     // edges touch
        {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
        {{10, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},      // right left of left
        {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},         // inside
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-3, 7, 9, 8}, TRUE, {-3, 7, 9, 8}},
        {{INT_MAX - 1, 0, INT_MAX, 1}, {0, 0, INT_MAX, 1}, TRUE, {INT_MAX - 1, 0, INT_MAX, 1}},
    };
    for (const Case& c : cases) {
        // Starts with values that no case expects, so the cases without overlap also prove that
        // the output is overwritten with zeros and not left alone.
        RECT out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.overlaps)
            << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom;
        EXPECT_EQ(out, c.both) << c.a.left << "," << c.a.top << "," << c.a.right << "," << c.a.bottom;
    }
}

}  // namespace
