// Lines and two-colour gradients: exact pixels, drawing order and the state
// the diagonal fill leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "accumulator_skip.h"
#include "canvas.h"

using namespace vemora;

namespace {

constexpr COLORREF kInk = RGB(200, 10, 20);

TEST(DrawLine, PicksFillOrPenByCase) {
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::string> trace;
        int painted;
    } cases[] = {
        {"vertical", 5, 10, 5, 20, {"FillSolidRect 5 10 1 10 0x140AC8"}, 10},
        {"vertical upwards", 5, 20, 5, 10, {"FillSolidRect 5 20 1 -10 0x140AC8"}, 10},
        {"horizontal", 5, 10, 15, 10, {"FillSolidRect 5 10 10 1 0x140AC8"}, 10},
        {"one point", 5, 10, 5, 10,
         {"FillSolidRect 5 10 1 0 0x140AC8", "FillSolidRect 5 10 0 1 0x140AC8"}, 0},
        {"diagonal", 2, 9, 9, 2, {"PenLine 2 9 9 2 0x140AC8"}, 7},
        // The extent is the 32-bit difference, wrapped: -1 here.
        {"wrapping extent", INT_MIN, 3, INT_MAX, 3, {"FillSolidRect -2147483648 3 -1 1 0x140AC8"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(24, 24);
        canvas.fx.DrawLine(&canvas.dc, c.x1, c.y1, c.x2, c.y2, kInk);
        EXPECT_EQ(canvas.Trace(), c.trace);
        EXPECT_EQ(canvas.CountPainted(), c.painted);
    }
    Canvas column(24, 24);
    column.fx.DrawLine(&column.dc, 5, 20, 5, 10, kInk);
    EXPECT_EQ(column.At(5, 10), Rgb{kInk});
    EXPECT_EQ(column.At(5, 19), Rgb{kInk});
    EXPECT_EQ(column.At(5, 20), Rgb{kSentinel});
}

TEST(DrawLine, RestoresAndReleasesThePen) {
    Canvas canvas(8, 8);
    CPen mine(PS_SOLID, 1, RGB(0, 0, 255));
    canvas.dc.SelectObject(&mine);
    canvas.fx.DrawLine(&canvas.dc, 0, 0, 3, 3, kInk);
    CPen other(PS_SOLID, 1, RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.SelectObject(&other), &mine);
    EXPECT_EQ(canvas.At(1, 1), Rgb{kInk});
}

TEST(GradientLength, PerDirection) {
    const RECT r{0, 0, 30, 20};
    EXPECT_EQ(CPaintEffects().GradientLength(r, GRAD_VERTICAL), 20);
    EXPECT_EQ(CPaintEffects().GradientLength(r, GRAD_HORIZONTAL), 30);
    EXPECT_EQ(CPaintEffects().GradientLength(r, GRAD_DIAGONAL_DOWN), 50);
    EXPECT_EQ(CPaintEffects().GradientLength(r, GRAD_DIAGONAL_UP), 50);
    EXPECT_EQ(CPaintEffects().GradientLength(r, 0), 0);
    EXPECT_EQ(CPaintEffects().GradientLength(r, 5), 0);
    EXPECT_EQ(CPaintEffects().GradientLength(RECT{INT_MIN, 0, INT_MAX, 0}, GRAD_HORIZONTAL), -1);
}

TEST(FillGradient, VerticalIsARunningSumRowByRow) {
    Canvas canvas(21, 23);
    canvas.fx.FillGradient(&canvas.dc, RECT{0, 0, 21, 21}, RGB(0, 0, 0), RGB(255, 0, 0),
                           GRAD_VERTICAL);
    EXPECT_EQ(canvas.At(0, 0), Rgb{RGB(0, 0, 0)});
    EXPECT_EQ(canvas.At(20, 7), Rgb{RGB(84, 0, 0)});
    EXPECT_EQ(canvas.At(10, 20), Rgb{RGB(242, 0, 0)});
    EXPECT_EQ(canvas.At(10, 21), Rgb{kSentinel});
    EXPECT_EQ(canvas.ops.size(), 21u);  // one fill per row, top to bottom
    EXPECT_EQ(canvas.Trace().front(), "FillSolidRect 0 0 21 1 0x000000");
    EXPECT_EQ(canvas.Trace().back(), "FillSolidRect 0 20 21 1 0x0000F2");
}

TEST(FillGradient, HorizontalMatchesVerticalTransposed) {
    Canvas rows(9, 9), cols(9, 9);
    rows.fx.FillGradient(&rows.dc, RECT{1, 1, 8, 8}, RGB(10, 250, 3), RGB(240, 5, 77), GRAD_VERTICAL);
    cols.fx.FillGradient(&cols.dc, RECT{1, 1, 8, 8}, RGB(10, 250, 3), RGB(240, 5, 77), GRAD_HORIZONTAL);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(rows.At(x, y), cols.At(y, x)) << x << "," << y;
}

TEST(FillGradient, NothingForUnknownDirectionOrEmptyRectangle) {
    const struct {
        RECT rect;
        int direction;
    } cases[] = {
        {{0, 0, 5, 5}, 0}, {{0, 0, 5, 5}, 5}, {{0, 0, 5, 5}, -1},
        {{0, 3, 5, 3}, GRAD_VERTICAL}, {{0, 4, 5, 2}, GRAD_VERTICAL}, {{4, 0, 2, 5}, GRAD_HORIZONTAL},
    };
    for (const auto& c : cases) {
        Canvas canvas(6, 6);
        canvas.fx.FillGradient(&canvas.dc, c.rect, RGB(0, 0, 0), RGB(255, 255, 255), c.direction);
        EXPECT_EQ(canvas.CountPainted(), 0) << c.direction;
    }
}

struct DiagonalCase {
    const char* name;
    RECT rect;
    COLORREF from, to;
    int direction;
    std::vector<std::vector<COLORREF>> rows;  // the rectangle's rows, top first
};

TEST(FillGradient, DiagonalPaintsExactlyTheRectangle) {
    const DiagonalCase cases[] = {
        {"down", {2, 2, 5, 4}, RGB(0, 0, 0), RGB(255, 0, 0), GRAD_DIAGONAL_DOWN,
         {{RGB(51, 0, 0), RGB(102, 0, 0), RGB(153, 0, 0)},
          {RGB(102, 0, 0), RGB(153, 0, 0), RGB(204, 0, 0)}}},
        {"up", {2, 2, 5, 4}, RGB(0, 0, 0), RGB(255, 0, 0), GRAD_DIAGONAL_UP,
         {{RGB(153, 0, 0), RGB(204, 0, 0), RGB(255, 0, 0)},
          {RGB(102, 0, 0), RGB(153, 0, 0), RGB(204, 0, 0)}}},
        // The third advance is refused for red and blue but taken for green.
        {"up, guard order", {2, 2, 4, 3}, RGB(80, 80, 80), RGB(255, 255, 255), GRAD_DIAGONAL_UP,
         {{RGB(196, 196, 196), RGB(196, 255, 196)}}},
        {"down, guard order", {2, 2, 4, 3}, RGB(80, 80, 80), RGB(255, 255, 255), GRAD_DIAGONAL_DOWN,
         {{RGB(138, 138, 138), RGB(196, 196, 196)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 7);
        canvas.fx.FillGradient(&canvas.dc, c.rect, c.from, c.to, c.direction);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top &&
                                    y < c.rect.bottom;
                const COLORREF want = inside ? c.rows[y - c.rect.top][x - c.rect.left] : kSentinel;
                EXPECT_EQ(canvas.At(x, y), Rgb{want}) << x << "," << y;
            }
    }
}

TEST(FillGradient, DiagonalLeavesClipAndModeAsTheyWere) {
    Canvas canvas(10, 10);
    canvas.dc.LimitToUpdateRect(RECT{1, 1, 9, 9});
    canvas.dc.SetBkMode(OPAQUE);
    canvas.dc.SetBkColor(RGB(7, 7, 7));
    canvas.ops.clear();
    canvas.fx.FillGradient(&canvas.dc, RECT{3, 3, 6, 6}, RGB(0, 0, 0), RGB(255, 255, 255),
                           GRAD_DIAGONAL_DOWN);
    RECT box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{1, 1, 9, 9}));
    EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(7, 7, 7));
    const auto trace = canvas.Trace();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "SaveDC");
    EXPECT_EQ(trace[1], "SetBkMode TRANSPARENT");
    EXPECT_EQ(trace[2], "ClipRectangle 3 2 7 7");
    EXPECT_EQ(trace.back(), "RestoreDC");
    EXPECT_EQ(canvas.CountPainted(), 9);
}

TEST(FillGradient, DiagonalOfAnEmptyRectangleStillBracketsItsState) {
    Canvas canvas(6, 6);
    canvas.fx.FillGradient(&canvas.dc, RECT{4, 4, 2, 2}, RGB(0, 0, 0), RGB(255, 0, 0),
                           GRAD_DIAGONAL_UP);
    EXPECT_EQ(canvas.CountPainted(), 0);
    EXPECT_EQ(canvas.Trace().front(), "SaveDC");
    EXPECT_EQ(canvas.Trace().back(), "RestoreDC");
    EXPECT_TRUE(canvas.dc.PtVisible(0, 0));
}

// The skipped lines and the early stop of every direction against update
// rectangles on each side of the gradient, down to single rows, columns and
// corner pixels, where a line reaches the update by one pixel.
TEST(FillGradient, PartialPaintEqualsFullPaintInsideTheUpdate) {
    const RECT rects[] = {{-3, 2, 40, 31}, {0, 2, 20, 31}, {4, -6, 29, 25}};
    const RECT updates[] = {
        {5, 4, 17, 13},   // inside
        {0, 10, 32, 11},  // one row, from the left edge
        {0, 0, 1, 32},    // the first column
        {19, 0, 20, 32},  // one column in the middle
        {31, 31, 32, 32}, // the bottom-right pixel
        {0, 30, 32, 32},  // the bottom rows
        {10, 0, 32, 5},   // top right
        {0, 2, 1, 3},     // one pixel at a rectangle's top-left
    };
    for (const RECT& rect : rects)
        for (const RECT& update : updates)
            for (int direction = GRAD_VERTICAL; direction <= GRAD_DIAGONAL_UP; ++direction) {
                SCOPED_TRACE(testing::Message() << "rect " << rect.left << "," << rect.top << ","
                                                << rect.right << "," << rect.bottom << " update "
                                                << update.left << "," << update.top << ","
                                                << update.right << "," << update.bottom
                                                << " direction " << direction);
                Canvas full(32, 32), part(32, 32);
                part.dc.LimitToUpdateRect(update);
                full.fx.FillGradient(&full.dc, rect, RGB(255, 100, 100), RGB(100, 100, 255), direction);
                part.fx.FillGradient(&part.dc, rect, RGB(255, 100, 100), RGB(100, 100, 255), direction);
                int differing = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const bool inside = x >= update.left && x < update.right &&
                                            y >= update.top && y < update.bottom;
                        differing += part.At(x, y) != (inside ? full.At(x, y) : Rgb{kSentinel});
                    }
                EXPECT_EQ(differing, 0);
            }
}

// Colour number k of a gradient: the from colour offset by k advances.
COLORREF ColourNumber(COLORREF from, ColorDelta step, long long k) {
    const CPaintEffects fx;
    ColorDelta acc{};
    for (long long i = 0; i < k; ++i) fx.AccumulateUp(acc, from, step);
    return fx.OffsetColor(OFFSET_ADD, from, acc);
}

TEST(FillGradient, LinesBeforeTheSurfaceStillAdvanceTheColour) {
    // The rectangles start far before the surface; the lines there are not
    // drawn but every one of them moves the colour on.
    const COLORREF from = RGB(250, 3, 90), to = RGB(7, 255, 91);
    const RECT rect{-700, -500, 10, 9};
    for (int direction = GRAD_VERTICAL; direction <= GRAD_DIAGONAL_UP; ++direction) {
        SCOPED_TRACE(direction);
        Canvas canvas(12, 12);
        canvas.fx.FillGradient(&canvas.dc, rect, from, to, direction);
        const ColorDelta step = canvas.fx.GradientStep(from, to, canvas.fx.GradientLength(rect, direction));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const long long dx = x - rect.left, dy = y - rect.top;
                long long k = direction == GRAD_VERTICAL     ? dy
                              : direction == GRAD_HORIZONTAL ? dx
                              : direction == GRAD_DIAGONAL_DOWN ? dx + dy + 1
                                                                : dx + (rect.bottom - y) + 1;
                const bool inside = x < rect.right && y < rect.bottom;
                ASSERT_EQ(canvas.At(x, y), Rgb{inside ? ColourNumber(from, step, k) : kSentinel})
                    << x << "," << y;
            }
    }
}

TEST(FillGradient, ExtremeRectanglesReachOnlyTheSurface) {
    // Rectangles running to the ends of the coordinate range: the painters
    // stop once no later line can reach the surface, and every write stays
    // inside it.
    const RECT rects[] = {
        {0, 0, INT_MAX, INT_MAX}, {-5, -5, INT_MAX, 3}, {INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX},
        {INT_MIN, 0, INT_MAX, INT_MAX}, {3, 0, INT_MIN, INT_MAX}, {0, 0, 0, 0},
    };
    for (const RECT& r : rects)
        for (int direction = GRAD_VERTICAL; direction <= GRAD_DIAGONAL_UP; ++direction) {
            Canvas canvas(16, 16);
            canvas.fx.FillGradient(&canvas.dc, r, RGB(0, 0, 0), RGB(255, 255, 255), direction);
            EXPECT_TRUE(canvas.dc.PtVisible(15, 15));
        }
    Canvas tall(16, 16);
    tall.fx.FillGradient(&tall.dc, RECT{0, 0, 16, INT_MAX}, RGB(0, 0, 0), RGB(255, 255, 255),
                         GRAD_VERTICAL);
    EXPECT_EQ(tall.CountPainted(), 16 * 16);
    EXPECT_EQ(tall.ops.size(), 16u);
}

TEST(FillGradient, DiagonalWhoseLastLinesWrapDrawsEveryWrappedLine) {
    // Gradients of INT_MAX lines whose last few lines have a coordinate past
    // the 32-bit range. Those lines wrap round and are drawn; the billions of
    // straight lines before them that miss the surface are passed over, but
    // still move the colour on.
    struct Case {
        const char* what;
        RECT rect;
        int direction;
        long long firstWrapped;  // the first line with a wrapped coordinate
    };
    const Case cases[] = {
        {"down, x wraps", {60, -2147483580, 63, 60}, GRAD_DIAGONAL_DOWN, 2147483588},
        {"down, y wraps", {-2147483000, 40, 633, 50}, GRAD_DIAGONAL_DOWN, 2147483609},
        {"up, x wraps", {30, -2147483584, 40, 50}, GRAD_DIAGONAL_UP, 2147483618},
    };
    const COLORREF from = RGB(250, 3, 90), to = RGB(7, 255, 91);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(64, 64);
        canvas.fx.FillGradient(&canvas.dc, c.rect, from, to, c.direction);
        const long long lines = INT_MAX;
        const ColorDelta step =
            canvas.fx.GradientStep(from, to, canvas.fx.GradientLength(c.rect, c.direction));

        // Line k runs from (left, ...) to (left + k, ...): k is the wrapped
        // distance of its far end.
        std::vector<long long> drawn;
        for (const DcOp& op : canvas.ops) {
            if (op.kind != DcOp::Kind::PenLine) continue;
            const long long k = static_cast<std::uint32_t>(WrapSub(op.args[2], op.args[0]));
            ColorDelta acc{};
            SkipAccumulateUp(acc, from, step, static_cast<std::uint64_t>(k));
            EXPECT_EQ(Rgb{op.colour}, Rgb{canvas.fx.OffsetColor(OFFSET_ADD, from, acc)}) << k;
            drawn.push_back(k);
        }
        ASSERT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
        std::vector<long long> wrapped;
        for (long long k = c.firstWrapped; k < lines; ++k) wrapped.push_back(k);
        const std::vector<long long> tail(std::lower_bound(drawn.begin(), drawn.end(), c.firstWrapped),
                                          drawn.end());
        EXPECT_EQ(tail, wrapped);
        EXPECT_GT(canvas.CountPainted(), 0);
    }
}

TEST(FillGradient, InterlacedSpacingNearTheEndOfTheRangeEnds) {
    // Rows top, top + 2, ... while below bottom: a row counter near INT_MAX
    // must not wrap around and start again.
    Canvas canvas(4, 4);
    const ColorDelta step{1.0, 0.0, 0.0};
    canvas.fx.FillRowBands(&canvas.dc, RECT{0, INT_MAX - 5, 4, INT_MAX}, RGB(0, 0, 0), step, 2);
    canvas.fx.FillColumnBands(&canvas.dc, RECT{INT_MAX - 5, 0, INT_MAX, 4}, RGB(0, 0, 0), step, 2);
    canvas.fx.FillRowBands(&canvas.dc, RECT{0, 0, 4, 4}, RGB(0, 0, 0), step, 0);
    EXPECT_EQ(canvas.CountPainted(), 0);
}

}  // namespace
