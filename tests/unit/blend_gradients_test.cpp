// Four-corner and interlaced gradients: exact pixels, the edges of the
// rectangle, the order of the two interlaced sets, and degenerate rectangles.
#include <climits>
#include <string>
#include <vector>

#include "unit/canvas.h"

using namespace vemora;

namespace {

constexpr COLORREF kRose = RGB(255, 100, 100);
constexpr COLORREF kBlue = RGB(100, 100, 255);
constexpr COLORREF kPaleRose = RGB(255, 200, 200);
constexpr COLORREF kPaleBlue = RGB(200, 200, 255);

// Every pixel of the canvas, row by row, for whole-picture comparisons.
std::vector<Rgb> Pixels(const Canvas& c, int x0, int y0, int w, int h) {
    std::vector<Rgb> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) out.push_back(c.At(x, y));
    return out;
}

int CountOf(const Canvas& c, COLORREF colour) {
    return static_cast<int>(c.surface.Pixels().size()) - c.CountPainted(colour);
}

// --- Four-corner gradient --------------------------------------------------

TEST(FourCornerGradient, CrossedCornersOnSmallRectangle) {
    Canvas c(5, 4);
    c.fx.FillFourCornerGradient(&c.dc, RECT{0, 0, 4, 3}, kRose, kBlue, kBlue, kRose);
    const Rgb expected[3][4] = {
        {{RGB(255, 100, 100)}, {RGB(216, 100, 138)}, {RGB(177, 100, 177)}, {RGB(138, 100, 216)}},
        {{RGB(203, 100, 151)}, {RGB(190, 100, 164)}, {RGB(177, 100, 177)}, {RGB(164, 100, 190)}},
        {{RGB(151, 100, 203)}, {RGB(164, 100, 190)}, {RGB(177, 100, 177)}, {RGB(190, 100, 164)}},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.At(x, y), expected[y][x]) << x << "," << y;
    // Right of and below the rectangle nothing changes.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(c.At(4, y), Rgb{kSentinel}) << y;
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.At(x, 3), Rgb{kSentinel}) << x;
}

TEST(FourCornerGradient, OneRowIsTheTopHorizontalGradient) {
    Canvas blend(12, 3), reference(12, 3);
    blend.fx.FillFourCornerGradient(&blend.dc, RECT{1, 1, 11, 2}, kRose, kBlue, RGB(0, 0, 0),
                                    RGB(9, 9, 9));
    reference.fx.FillGradient(&reference.dc, RECT{1, 1, 11, 2}, kRose, kBlue, GRAD_HORIZONTAL);
    EXPECT_EQ(Pixels(blend, 0, 0, 12, 3), Pixels(reference, 0, 0, 12, 3));
    EXPECT_EQ(blend.At(1, 1), Rgb{kRose});
}

// Equal top and bottom colours on each edge: every row the same gradient.
TEST(FourCornerGradient, EqualEdgesRepeatOneRow) {
    Canvas c(9, 6);
    c.fx.FillFourCornerGradient(&c.dc, RECT{0, 0, 9, 6}, kRose, kBlue, kRose, kBlue);
    const std::vector<Rgb> firstRow = Pixels(c, 0, 0, 9, 1);
    for (int y = 1; y < 6; ++y) EXPECT_EQ(Pixels(c, 0, y, 9, 1), firstRow) << y;
}

// Equal left and right colours: each row is one colour, and the rows get
// exactly the vertical gradient's colours, running sum and guard included.
TEST(FourCornerGradient, EqualSidesMatchVerticalGradient) {
    struct Case {
        const char* name;
        COLORREF top, bottom;
        int height;
    } cases[] = {
        {"running sum", RGB(0, 0, 0), RGB(255, 0, 0), 21},
        {"guard order near 255", RGB(80, 80, 80), RGB(255, 255, 255), 3},
        {"falling channels", kPaleRose, RGB(3, 250, 17), 17},
    };
    for (const Case& k : cases) {
        Canvas blend(4, k.height + 1), reference(4, k.height + 1);
        const RECT r{0, 0, 3, k.height};
        blend.fx.FillFourCornerGradient(&blend.dc, r, k.top, k.top, k.bottom, k.bottom);
        reference.fx.FillGradient(&reference.dc, r, k.top, k.bottom, GRAD_VERTICAL);
        EXPECT_EQ(Pixels(blend, 0, 0, 4, k.height + 1), Pixels(reference, 0, 0, 4, k.height + 1))
            << k.name;
    }
}

TEST(FourCornerGradient, AllCornersEqualIsSolid) {
    Canvas c(7, 5);
    c.fx.FillFourCornerGradient(&c.dc, RECT{1, 1, 6, 4}, kPaleBlue, kPaleBlue, kPaleBlue,
                                kPaleBlue);
    EXPECT_EQ(c.CountPainted(), 15);
    EXPECT_EQ(CountOf(c, kPaleBlue), 15);
}

// Rows above the visible area are not drawn but still advance both edges.
TEST(FourCornerGradient, RowsAboveTheSurfaceStillAdvanceTheEdges) {
    for (int hidden : {3, 12345}) {  // a few rows, and a run long enough to be skipped
        Canvas whole(5, hidden + 3), cut(5, 3);
        whole.fx.FillFourCornerGradient(&whole.dc, RECT{0, 0, 5, hidden + 3}, kRose, kBlue,
                                        RGB(3, 250, 17), kRose);
        cut.fx.FillFourCornerGradient(&cut.dc, RECT{0, -hidden, 5, 3}, kRose, kBlue,
                                      RGB(3, 250, 17), kRose);
        EXPECT_EQ(Pixels(cut, 0, 0, 5, 3), Pixels(whole, 0, hidden, 5, 3)) << hidden;
    }
}

TEST(FourCornerGradient, DegenerateRectanglesDrawNothing) {
    const RECT cases[] = {
        {0, 2, 4, 2},              // no rows
        {0, 3, 4, 1},              // bottom above top: no rows, not a walk round 32 bits
        {0, INT_MAX, 4, INT_MIN},  // the same at the extremes
        {3, 0, 3, 4},              // rows of no width
        {4, 0, 1, 4},              // rows of negative width
    };
    for (const RECT& r : cases) {
        Canvas c(6, 6);
        c.fx.FillFourCornerGradient(&c.dc, r, kRose, kBlue, kBlue, kRose);
        EXPECT_EQ(c.CountPainted(), 0)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// The walk ends at the surface's bottom: a rectangle reaching INT_MAX fills
// the visible rows and returns.
TEST(FourCornerGradient, TallRectangleStopsAtTheVisibleBottom) {
    Canvas c(4, 3);
    c.fx.FillFourCornerGradient(&c.dc, RECT{0, 0, 4, INT_MAX}, kRose, kBlue, kBlue, kRose);
    EXPECT_EQ(c.ops.size(), 12u);  // one pixel per column band, three rows
    EXPECT_EQ(c.CountPainted(), 12);
    EXPECT_EQ(c.At(0, 0), Rgb{kRose});
}

// --- Interlaced gradient ---------------------------------------------------

// Rows 0, 2, 4, 6 carry the first gradient and rows 1, 3, 5, 7 the second,
// each only about half way to its end colour.
TEST(InterlacedGradient, VerticalRowsAlternate) {
    Canvas c(11, 9);
    c.fx.FillInterlacedGradient(&c.dc, RECT{0, 0, 10, 8}, kRose, kBlue, kPaleRose, kPaleBlue,
                                GRAD_VERTICAL);
    const COLORREF rows[8] = {RGB(255, 100, 100), RGB(200, 200, 255), RGB(235, 100, 119),
                              RGB(206, 200, 248), RGB(216, 100, 138), RGB(213, 200, 241),
                              RGB(196, 100, 158), RGB(220, 200, 234)};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(c.At(x, y), Rgb{rows[y]}) << x << "," << y;
        EXPECT_EQ(c.At(10, y), Rgb{kSentinel}) << y;
    }
    for (int x = 0; x < 11; ++x) EXPECT_EQ(c.At(x, 8), Rgb{kSentinel}) << x;
}

TEST(InterlacedGradient, FirstSetIsDrawnCompletelyBeforeTheSecond) {
    Canvas c(3, 5);
    c.fx.FillInterlacedGradient(&c.dc, RECT{0, 0, 3, 5}, kRose, kBlue, kPaleRose, kPaleBlue,
                                GRAD_VERTICAL);
    std::vector<int> rowOrder;
    for (const DcOp& op : c.ops) {
        ASSERT_EQ(op.kind, DcOp::Kind::FillSolidRect);
        rowOrder.push_back(op.args[1]);
    }
    EXPECT_EQ(rowOrder, (std::vector<int>{0, 2, 4, 1, 3}));
}

// Column left + i of a horizontal one matches row top + i of a vertical one.
TEST(InterlacedGradient, HorizontalIsTheVerticalTransposed) {
    Canvas rows(4, 9), columns(9, 4);
    rows.fx.FillInterlacedGradient(&rows.dc, RECT{1, 0, 3, 9}, kRose, kBlue, kPaleRose,
                                   kPaleBlue, GRAD_VERTICAL);
    columns.fx.FillInterlacedGradient(&columns.dc, RECT{0, 1, 9, 3}, kRose, kBlue, kPaleRose,
                                      kPaleBlue, GRAD_HORIZONTAL);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(columns.At(i, j), rows.At(j, i)) << i << "," << j;
}

TEST(InterlacedGradient, ShortRectanglesShowOnlyStartColours) {
    struct Case {
        int direction;
        RECT rect;
        int painted;
    } cases[] = {
        {GRAD_VERTICAL, {0, 1, 4, 2}, 4},    // one row: the first start colour
        {GRAD_VERTICAL, {0, 1, 4, 3}, 8},    // two rows: one of each start colour
        {GRAD_HORIZONTAL, {1, 0, 2, 4}, 4},  // one column
        {GRAD_HORIZONTAL, {1, 0, 3, 4}, 8},  // two columns
    };
    for (const Case& k : cases) {
        Canvas c(5, 5);
        c.fx.FillInterlacedGradient(&c.dc, k.rect, kRose, kBlue, kPaleRose, kPaleBlue,
                                    k.direction);
        EXPECT_EQ(c.CountPainted(), k.painted);
        EXPECT_EQ(CountOf(c, kRose), 4) << "first line";
        EXPECT_EQ(CountOf(c, kPaleBlue), k.painted - 4) << "second line";
    }
}

// Only vertical and horizontal interlace; negative lengths draw nothing, and
// a leading edge at INT_MAX has no second line, not one wrapped to INT_MIN.
TEST(InterlacedGradient, OtherDirectionsAndEmptyRectanglesDrawNothing) {
    struct Case {
        int direction;
        RECT rect;
    } cases[] = {
        {0, {0, 0, 4, 4}},
        {GRAD_DIAGONAL_DOWN, {0, 0, 4, 4}},
        {GRAD_DIAGONAL_UP, {0, 0, 4, 4}},
        {5, {0, 0, 4, 4}},
        {-1, {0, 0, 4, 4}},
        {GRAD_VERTICAL, {0, 3, 4, 1}},
        {GRAD_HORIZONTAL, {3, 0, 1, 4}},
        {GRAD_VERTICAL, {0, INT_MAX, 4, INT_MAX}},
        {GRAD_HORIZONTAL, {INT_MAX, 0, INT_MAX, 4}},
    };
    for (const Case& k : cases) {
        Canvas c(4, 4);
        c.fx.FillInterlacedGradient(&c.dc, k.rect, kRose, kBlue, kPaleRose, kPaleBlue,
                                    k.direction);
        EXPECT_TRUE(c.ops.empty()) << "direction " << k.direction << ", top " << k.rect.top;
        EXPECT_EQ(c.CountPainted(), 0);
    }
}

}  // namespace
