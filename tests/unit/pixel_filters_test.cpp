// Pixel filters: per-pixel arithmetic (order of operations, wrap-around), the
// walk order, clipping, rectangles that are empty, inverted or far larger
// than the surface, and the tables handed to the device paint after paint.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "desaturate_table.h"
#include "unit/canvas.h"

using namespace vemora;

namespace {

using Filter = void (CPaintEffects::*)(CDC*, RECT, int) const;

struct NamedFilter {
    const char* name;
    Filter apply;
    bool asksVisible;  // checks PtVisible before reading a pixel
};

const NamedFilter kDesaturate{"Desaturate", &CPaintEffects::DesaturatePixels, false};
const NamedFilter kLighten{"Lighten", &CPaintEffects::LightenPixels, true};
const NamedFilter kDimRedGreen{"DimRedGreen", &CPaintEffects::DimRedGreenPixels, true};
const NamedFilter kFilters[] = {kDesaturate, kLighten, kDimRedGreen};

// A different colour on every pixel, so a pixel filtered from the wrong
// source or written to the wrong place shows.
void PaintPattern(Canvas& c) {
    for (int y = 0; y < c.surface.Height(); ++y)
        for (int x = 0; x < c.surface.Width(); ++x)
            c.surface.Put(x, y, RGB(255 - 37 * x, 100 + 29 * y, 13 * (x + y)));
}

std::vector<Rgb> Pixels(const Canvas& c) {
    std::vector<Rgb> out;
    for (COLORREF p : c.surface.Pixels()) out.push_back(Rgb{p});
    return out;
}

TEST(PixelFilters, ChannelArithmetic) {
    struct Case {
        const NamedFilter& filter;
        COLORREF before;
        int percent;
        COLORREF after;
    } cases[] = {
        {kDesaturate, RGB(255, 100, 100), 50, RGB(203, 125, 125)},  // grey 151
        {kLighten, RGB(255, 100, 100), 50, RGB(255, 177, 177)},
        {kDimRedGreen, RGB(255, 100, 100), 50, RGB(127, 50, 100)},
        {kDesaturate, RGB(12, 200, 77), 0, RGB(12, 200, 77)},
        {kLighten, RGB(12, 200, 77), 0, RGB(12, 200, 77)},
        {kDimRedGreen, RGB(12, 200, 77), 0, RGB(12, 200, 77)},
        {kLighten, RGB(12, 200, 77), 100, RGB(255, 255, 255)},
        {kDimRedGreen, RGB(12, 200, 77), 100, RGB(0, 0, 77)},
        // Scaling by 0.01 before the percentage: -7 * 0.01 * 100 is just
        // below -7, so green 10 becomes 2, not 3.
        {kDesaturate, RGB(0, 10, 0), 100, RGB(3, 2, 3)},
        // Channel times percentage, then 0.01: 14 and 28 at 50 percent keep
        // 7 and 14 (0.01 first gives 6 and 13); 10 and 20 at 70 keep 3 and 6
        // (percentage times 0.01 first gives 2 and 5).
        {kDimRedGreen, RGB(14, 28, 9), 50, RGB(7, 14, 9)},
        {kDimRedGreen, RGB(10, 20, 9), 70, RGB(3, 6, 9)},
        // Out-of-range percentages wrap modulo 256.
        {kDesaturate, RGB(255, 0, 0), 200, RGB(171, 170, 170)},
        {kDimRedGreen, RGB(255, 100, 100), 150, RGB(129, 206, 100)},
        {kLighten, RGB(0, 0, 0), 200, RGB(254, 254, 254)},
    };
    for (const Case& k : cases) {
        Canvas c(3, 3, k.before);
        (c.fx.*k.filter.apply)(&c.dc, RECT{1, 1, 2, 2}, k.percent);
        EXPECT_EQ(c.At(1, 1), Rgb{k.after}) << k.filter.name << " " << k.percent;
        EXPECT_EQ(c.CountPainted(k.before), k.after == k.before ? 0 : 1)
            << k.filter.name << ": only the pixel inside the rectangle changes";
    }
}

// Column by column, each pixel read and written before the next is read;
// Desaturate asks nothing of the clip, the others ask PtVisible first.
TEST(PixelFilters, WalksColumnsOuterRowsInner) {
    for (const NamedFilter& f : kFilters) {
        Canvas c(4, 4);
        (c.fx.*f.apply)(&c.dc, RECT{1, 1, 3, 3}, 0);
        std::vector<std::string> expected;
        for (int x = 1; x < 3; ++x) {
            for (int y = 1; y < 3; ++y) {
                const std::string at = std::to_string(x) + " " + std::to_string(y);
                if (f.asksVisible) expected.push_back("PtVisible " + at);
                expected.push_back("GetPixel " + at);
                expected.push_back("SetPixel " + at + " 0x030201");
            }
        }
        EXPECT_EQ(c.Trace(), expected) << f.name;
    }
}

// Empty rectangles touch nothing; so do inverted ones, which are not walked
// round the 32-bit range.
TEST(PixelFilters, EmptyAndInvertedRectanglesTouchNothing) {
    const RECT rects[] = {
        {2, 1, 2, 3},              // no columns
        {1, 2, 3, 2},              // no rows
        {3, 1, 1, 3},              // right left of left
        {1, 3, 3, 1},              // bottom above top
        {INT_MAX, 0, INT_MIN, 4},  // the same at the extremes
        {0, INT_MAX, 4, INT_MIN},
    };
    for (const NamedFilter& f : kFilters) {
        for (const RECT& r : rects) {
            Canvas c(4, 4);
            (c.fx.*f.apply)(&c.dc, r, 50);
            EXPECT_TRUE(c.ops.empty()) << f.name << " " << r.left << "," << r.top;
            EXPECT_EQ(c.CountPainted(), 0);
        }
    }
}

// Pixels outside the clip region keep their colour; Lighten and DimRedGreen
// do not read them either, and read nothing without asking PtVisible first.
TEST(PixelFilters, PixelsOutsideTheClipAreLeftAlone) {
    const RECT inside{1, 1, 4, 3};
    struct Clip {
        const char* name;
        void (*apply)(CDC&);
    } clips[] = {
        {"update rectangle", [](CDC& dc) { dc.LimitToUpdateRect(RECT{1, 1, 4, 3}); }},
        {"clip path",
         [](CDC& dc) {
             dc.BeginPath();
             dc.Rectangle(1, 1, 5, 4);  // admits x 1 to 3, y 1 to 2
             dc.EndPath();
             dc.SelectClipPath(RGN_AND);
         }},
    };
    for (const Clip& clip : clips) {
        for (const NamedFilter& f : kFilters) {
            Canvas clipped(5, 5), whole(5, 5), untouched(5, 5);
            PaintPattern(clipped);
            PaintPattern(whole);
            PaintPattern(untouched);
            clip.apply(clipped.dc);
            clipped.ops.clear();
            (clipped.fx.*f.apply)(&clipped.dc, RECT{0, 0, 5, 5}, 50);
            (whole.fx.*f.apply)(&whole.dc, RECT{0, 0, 5, 5}, 50);

            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const bool in = x >= inside.left && x < inside.right && y >= inside.top &&
                                    y < inside.bottom;
                    EXPECT_EQ(clipped.At(x, y), in ? whole.At(x, y) : untouched.At(x, y))
                        << clip.name << ", " << f.name << " at " << x << "," << y;
                }
            }
            if (!f.asksVisible) continue;
            for (std::size_t i = 0; i < clipped.ops.size(); ++i) {
                const DcOp& op = clipped.ops[i];
                if (op.kind != DcOp::Kind::GetPixel) continue;
                const int x = op.args[0], y = op.args[1];
                EXPECT_TRUE(x >= inside.left && x < inside.right && y >= inside.top &&
                            y < inside.bottom)
                    << clip.name << ", " << f.name << " read " << x << "," << y;
                ASSERT_GT(i, 0u);
                const DcOp& before = clipped.ops[i - 1];
                EXPECT_EQ(before.kind, DcOp::Kind::PtVisible) << f.name;
                EXPECT_EQ(before.args[0], x);
                EXPECT_EQ(before.args[1], y);
            }
        }
    }
}

// A rectangle reaching past the surface filters what lies on the surface,
// exactly as the rectangle cut to the surface does, operation for operation.
TEST(PixelFilters, RectanglesBeyondTheSurfaceFilterOnlyTheSurface) {
    struct Case {
        RECT rect, onSurface;
    } cases[] = {
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 6, 4}},
        {{-3, -3, 2, 2}, {0, 0, 2, 2}},
        {{4, 2, INT_MAX, 9}, {4, 2, 6, 4}},
        {{INT_MIN, 1, 3, INT_MAX}, {0, 1, 3, 4}},
    };
    for (const NamedFilter& f : kFilters) {
        for (const Case& k : cases) {
            Canvas big(6, 4), cut(6, 4);
            PaintPattern(big);
            PaintPattern(cut);
            (big.fx.*f.apply)(&big.dc, k.rect, 50);
            (cut.fx.*f.apply)(&cut.dc, k.onSurface, 50);
            EXPECT_EQ(Pixels(big), Pixels(cut)) << f.name << " " << k.rect.left;
            EXPECT_EQ(big.Trace(), cut.Trace()) << f.name << " " << k.rect.left;
        }
    }
}

// The same under a clip that leaves only part of the surface.
TEST(PixelFilters, HugeRectangleUnderAClipTouchesOnlyTheClip) {
    for (const NamedFilter& f : kFilters) {
        Canvas big(6, 5), cut(6, 5);
        PaintPattern(big);
        PaintPattern(cut);
        big.dc.LimitToUpdateRect(RECT{2, 1, 5, 3});
        (big.fx.*f.apply)(&big.dc, RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 30);
        (cut.fx.*f.apply)(&cut.dc, RECT{2, 1, 5, 3}, 30);
        EXPECT_EQ(Pixels(big), Pixels(cut)) << f.name;
        EXPECT_EQ(big.Trace(), cut.Trace()) << f.name;
    }
}

// A device that keeps the tables of every walk and draws nothing; its clip
// box reaches far beyond any rectangle the tests walk.
class TablesDevice final : public DcDevice {
public:
    struct Walk {
        std::vector<std::uint8_t> byGrey, shift;  // shift empty when not described
    };
    std::vector<Walk>* walks;

    explicit TablesDevice(std::vector<Walk>* w) : walks(w) {}
    void RecolourPixels(const RECT&, bool, const PixelTables& t, std::vector<COLORREF>*) override {
        Walk walk{{t.byGrey, t.byGrey + 65536}, {}};
        if (t.greyShift != nullptr) walk.shift.assign(t.greyShift, t.greyShift + 1022);
        walks->push_back(std::move(walk));
    }
    int GetClipBox(RECT* rect) const override {
        *rect = RECT{0, 0, 1 << 20, 1 << 20};
        return SIMPLEREGION;
    }
    void LimitToUpdateRect(const RECT&) override {}
    void FillSolidRect(int, int, int, int, COLORREF) override {}
    CPen* SelectObject(CPen*) override { return nullptr; }
    POINT MoveTo(int, int) override { return POINT{0, 0}; }
    BOOL LineTo(int, int) override { return TRUE; }
    POINT GetCurrentPosition() const override { return POINT{0, 0}; }
    COLORREF GetPenColour() const override { return 0; }
    int SaveDC() override { return 1; }
    BOOL RestoreDC(int) override { return TRUE; }
    BOOL BeginPath() override { return TRUE; }
    BOOL EndPath() override { return TRUE; }
    BOOL Rectangle(int, int, int, int) override { return TRUE; }
    bool ClosedPathRectangle(RECT*) const override { return false; }
    BOOL SelectClipPath(int) override { return TRUE; }
    int SetBkMode(int) override { return OPAQUE; }
    int GetBkMode() const override { return OPAQUE; }
    COLORREF SetBkColor(COLORREF) override { return 0; }
    COLORREF GetBkColor() const override { return 0; }
    COLORREF GetPixel(int, int) override { return 0; }
    COLORREF SetPixel(int, int, COLORREF colour) override { return colour & 0x00FFFFFFu; }
    BOOL PtVisible(int, int) override { return TRUE; }
};

// Whatever desaturation kept from the paints before, each walk gets the
// table of its own percentage, described by distance from grey exactly when
// its rectangle is large and the table allows it.
TEST(PixelFilters, DesaturationHandsEachPaintTheTablesOfItsPercentage) {
    const struct Paint {
        int percent, width, height;
    } paints[] = {
        {50, 256, 256}, {50, 20, 10}, {50, 300, 300}, {30, 300, 300}, {30, 10, 10}, {50, 10, 10},
        {50, 256, 256}, {200, 256, 256}, {200, 1, 1},  {-7, 256, 256}, {0, 256, 256},
    };
    std::vector<TablesDevice::Walk> walks;
    CDC dc(std::make_unique<TablesDevice>(&walks));
    const CPaintEffects fx;
    std::vector<std::uint8_t> byGrey(65536), shift(1022);
    int described = 0;
    for (const Paint& paint : paints) {
        SCOPED_TRACE(testing::Message() << paint.percent << " percent over " << paint.width << "x" << paint.height);
        walks.clear();
        fx.DesaturatePixels(&dc, RECT{0, 0, paint.width, paint.height}, paint.percent);
        ASSERT_EQ(walks.size(), 1u);
        DesaturateTablePortable(paint.percent, byGrey.data());
        EXPECT_TRUE(walks[0].byGrey == byGrey);
        const bool describes = paint.width * paint.height >= 65536 && DescribeByDistance(byGrey.data(), shift.data());
        EXPECT_EQ(!walks[0].shift.empty(), describes);
        if (describes) {
            EXPECT_TRUE(walks[0].shift == shift);
            ++described;
        }
    }
    EXPECT_GE(described, 4);
}

}  // namespace
