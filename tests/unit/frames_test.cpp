// Edge strips, the flat ring, raised and sunken frames and the dispatcher.
// Which strip keeps a shared pixel follows from the drawing order, so besides
// final pixels these tests read the recorded fills: every strip pixel is one
// 1 x 1 FillSolidRect.
#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "unit/canvas.h"

using namespace vemora;

// GoogleTest finds a printer by argument-dependent lookup, in RECT's namespace.
namespace vemora {
static void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace vemora

namespace {

constexpr COLORREF kRose = RGB(255, 100, 100);  // the showcase's corner colours
constexpr COLORREF kBlue = RGB(100, 100, 255);

// The one-pixel frame colours: top-left, top-right, bottom-left, bottom-right.
constexpr COLORREF kTL = RGB(48, 32, 16);
constexpr COLORREF kTR = RGB(112, 96, 80);
constexpr COLORREF kBL = RGB(144, 128, 112);
constexpr COLORREF kBR = RGB(192, 176, 160);

constexpr COLORREF Grey(int v) { return RGB(v, v, v); }

// Colours of the fills that covered (x, y), in drawing order.
std::vector<Rgb> PaintsAt(const Canvas& c, int x, int y) {
    std::vector<Rgb> out;
    for (const DcOp& op : c.ops) {
        if (op.kind != DcOp::Kind::FillSolidRect) continue;
        const long long x0 = op.args[0], y0 = op.args[1];
        const long long x1 = x0 + op.args[2], y1 = y0 + op.args[3];
        if (x >= std::min(x0, x1) && x < std::max(x0, x1) && y >= std::min(y0, y1) &&
            y < std::max(y0, y1))
            out.push_back(Rgb{op.colour});
    }
    return out;
}

std::vector<Rgb> Pixels(const Canvas& c) {
    std::vector<Rgb> out;
    for (COLORREF p : c.surface.Pixels()) out.push_back(Rgb{p});
    return out;
}

// --- EdgeStrip -------------------------------------------------------------

TEST(EdgeStrip, CutsOnePixelAlongTheNamedSide) {
    const RECT r{10, 20, 110, 70};
    struct Case {
        RECT rect;
        int side;
        RECT strip;
    } cases[] = {
        {r, SIDE_LEFT, {10, 20, 11, 70}},
        {r, SIDE_TOP, {10, 20, 110, 21}},
        {r, SIDE_RIGHT, {109, 20, 110, 70}},
        {r, SIDE_BOTTOM, {10, 69, 110, 70}},
        // Codes that name no side leave the rectangle as it is.
        {r, 0, r}, {r, 2, r}, {r, 4, r}, {r, 6, r}, {r, 8, r}, {r, 9, r}, {r, -1, r},
        {r, -7, r}, {r, INT_MIN, r},
        // Empty and inverted rectangles still give strips on the named edge.
        {{10, 20, 10, 20}, SIDE_LEFT, {10, 20, 11, 20}},
        {{10, 20, 10, 20}, SIDE_RIGHT, {9, 20, 10, 20}},
        {{40, 30, 10, 20}, SIDE_TOP, {40, 30, 10, 31}},
        {{40, 30, 10, 20}, SIDE_BOTTOM, {40, 19, 10, 20}},
        // The edges wrap at 32 bits.
        {{INT_MAX, 0, INT_MAX, 5}, SIDE_LEFT, {INT_MAX, 0, INT_MIN, 5}},
        {{0, INT_MAX, 5, INT_MAX}, SIDE_TOP, {0, INT_MAX, 5, INT_MIN}},
        {{0, 0, INT_MIN, 5}, SIDE_RIGHT, {INT_MAX, 0, INT_MIN, 5}},
        {{0, 0, 5, INT_MIN}, SIDE_BOTTOM, {0, INT_MAX, 5, INT_MIN}},
    };
    CPaintEffects fx;
    for (const Case& k : cases)
        EXPECT_EQ(fx.EdgeStrip(k.rect, k.side), k.strip) << "side " << k.side;
}

// --- DrawFlatRing ----------------------------------------------------------

TEST(FlatRing, FourGradientsVerticalStripsLast) {
    Canvas c(6, 5);
    c.fx.DrawFlatRing(&c.dc, RECT{0, 0, 5, 4}, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                      RGB(128, 128, 128));
    const COLORREF top[5] = {RGB(255, 0, 0), RGB(204, 51, 0), RGB(153, 102, 0), RGB(102, 153, 0),
                             RGB(0, 255, 0)};
    const COLORREF bottom[5] = {RGB(63, 0, 191), RGB(25, 25, 229), RGB(51, 51, 204),
                                RGB(76, 76, 178), RGB(96, 159, 96)};
    const COLORREF left[4] = {RGB(255, 0, 0), RGB(191, 0, 63), RGB(127, 0, 127), RGB(63, 0, 191)};
    const COLORREF right[4] = {RGB(0, 255, 0), RGB(32, 223, 32), RGB(64, 191, 64),
                               RGB(96, 159, 96)};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(c.At(x, 0), Rgb{top[x]}) << "top " << x;
        EXPECT_EQ(c.At(x, 3), Rgb{bottom[x]}) << "bottom " << x;
    }
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(c.At(0, y), Rgb{left[y]}) << "left " << y;
        EXPECT_EQ(c.At(4, y), Rgb{right[y]}) << "right " << y;
    }
    EXPECT_EQ(c.CountPainted(), 14);  // the ring and nothing else

    // Top strip left to right, bottom strip, left strip top down, right strip.
    std::vector<std::pair<int, int>> order;
    for (const DcOp& op : c.ops) order.emplace_back(op.args[0], op.args[1]);
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3},
        {4, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
    EXPECT_EQ(order, expected);
}

// Thin rings, where strips fall on the same pixels: expected pictures are
// built from the gradients the strips are.
TEST(FlatRing, ThinRingsKeepTheLaterStrip) {
    const COLORREF tl = RGB(255, 0, 0), tr = RGB(0, 255, 0), bl = RGB(0, 0, 255),
                   br = RGB(128, 128, 128);
    {  // One pixel wide: the right strip, top-right to bottom-right, covers all.
        Canvas ring(5, 6), expected(5, 6);
        ring.fx.DrawFlatRing(&ring.dc, RECT{2, 1, 3, 5}, tl, tr, bl, br);
        expected.fx.FillGradient(&expected.dc, RECT{2, 1, 3, 5}, tr, br, GRAD_VERTICAL);
        EXPECT_EQ(Pixels(ring), Pixels(expected)) << "one pixel wide";
    }
    {  // One pixel high: the bottom gradient, then the single-pixel side strips.
        Canvas ring(7, 3), expected(7, 3);
        ring.fx.DrawFlatRing(&ring.dc, RECT{1, 1, 6, 2}, tl, tr, bl, br);
        expected.fx.FillGradient(&expected.dc, RECT{1, 1, 6, 2}, bl, br, GRAD_HORIZONTAL);
        expected.surface.Put(1, 1, tl);
        expected.surface.Put(5, 1, tr);
        EXPECT_EQ(Pixels(ring), Pixels(expected)) << "one pixel high";
    }
    {  // Zero width: the left strip on its column, the right strip one further left.
        Canvas ring(6, 6), expected(6, 6);
        ring.fx.DrawFlatRing(&ring.dc, RECT{3, 1, 3, 5}, tl, tr, bl, br);
        expected.fx.FillGradient(&expected.dc, RECT{3, 1, 4, 5}, tl, bl, GRAD_VERTICAL);
        expected.fx.FillGradient(&expected.dc, RECT{2, 1, 3, 5}, tr, br, GRAD_VERTICAL);
        EXPECT_EQ(Pixels(ring), Pixels(expected)) << "zero width";
    }
}

// --- Raised and sunken frames ----------------------------------------------

using FrameRoutine = void (CPaintEffects::*)(CDC*, RECT, COLORREF, COLORREF, COLORREF, COLORREF,
                                             int) const;

// On a one-pixel rectangle every strip is that pixel, so the recorded fills
// give the drawing order exactly; rings 1 and 2 are inverted and draw nothing.
TEST(BevelFrame, OnePixelRectanglePaintOrder) {
    struct Case {
        const char* name;
        FrameRoutine draw;
        std::vector<std::string> trace;
    } cases[] = {
        {"raised",
         &CPaintEffects::DrawRaisedFrame,
         {"FillSolidRect 5 5 1 1 0x102030",    // top strip, lit top-left
          "FillSolidRect 5 5 1 1 0x102030",    // left strip, lit top-left
          "FillSolidRect 5 5 1 1 0x384048",    // bottom strip, shadowed bottom-left
          "FillSolidRect 5 5 1 1 0x283038"}},  // right strip, shadowed top-right
        {"sunken",
         &CPaintEffects::DrawSunkenFrame,
         {"FillSolidRect 5 5 1 1 0x708090",    // bottom strip, lit bottom-left
          "FillSolidRect 5 5 1 1 0x506070",    // right strip, lit top-right
          "FillSolidRect 5 5 1 1 0x0D1A28",    // top strip, shadowed top-left
          "FillSolidRect 5 5 1 1 0x0D1A28"}},  // left strip, shadowed top-left
    };
    for (const Case& k : cases) {
        Canvas c(11, 11);
        (c.fx.*k.draw)(&c.dc, RECT{5, 5, 6, 6}, kTL, kTR, kBL, kBR, 3);
        EXPECT_EQ(c.Trace(), k.trace) << k.name;
        EXPECT_EQ(c.CountPainted(), 1) << k.name;
    }
}

// Widths of 1 or less all draw the same single ring.
TEST(BevelFrame, WidthOneOrLessDrawsTheSingleRing) {
    const RECT r{1, 1, 7, 6};
    struct Case {
        const char* name;
        FrameRoutine draw;
        // Each strip's from colour, which its first pixel is painted with.
        COLORREF topFrom, rightFrom, bottomFrom, leftFrom;
    } cases[] = {
        {"raised", &CPaintEffects::DrawRaisedFrame, RGB(255, 177, 177), RGB(60, 60, 153),
         RGB(60, 60, 153), RGB(255, 177, 177)},
        {"sunken", &CPaintEffects::DrawSunkenFrame, RGB(153, 60, 60), RGB(177, 177, 255),
         RGB(177, 177, 255), RGB(153, 60, 60)},
    };
    for (const Case& k : cases) {
        Canvas one(8, 7);
        (one.fx.*k.draw)(&one.dc, r, kRose, kBlue, kBlue, kRose, 1);
        for (int width : {0, -7, INT_MIN}) {
            Canvas other(8, 7);
            (other.fx.*k.draw)(&other.dc, r, kRose, kBlue, kBlue, kRose, width);
            EXPECT_EQ(other.Trace(), one.Trace()) << k.name << " width " << width;
        }
        EXPECT_EQ(one.CountPainted(), 18) << k.name;
        // The raised frame draws top, left, bottom, right; the sunken one
        // bottom, right, top, left. So the top-right and bottom-left corners
        // show the right and bottom strips' first pixels second or first.
        const bool raised = k.draw == &CPaintEffects::DrawRaisedFrame;
        EXPECT_EQ(PaintsAt(one, 1, 1).front(), Rgb{k.topFrom}) << k.name;
        EXPECT_EQ(PaintsAt(one, 6, 1)[raised ? 1 : 0], Rgb{k.rightFrom}) << k.name;
        EXPECT_EQ(PaintsAt(one, 1, 5)[raised ? 1 : 0], Rgb{k.bottomFrom}) << k.name;
        EXPECT_EQ(PaintsAt(one, 1, 1).back(), Rgb{k.leftFrom}) << k.name;
    }
}

// The showcase frame, twenty rings on x 630 to 830.
TEST(BevelFrame, RaisedShowcaseRings) {
    Canvas c(840, 50);
    c.fx.DrawRaisedFrame(&c.dc, RECT{630, 0, 830, 50}, kRose, kBlue, kBlue, kRose, 20);
    EXPECT_EQ(c.At(630, 0), Rgb{kRose});
    EXPECT_EQ(c.At(631, 0), Rgb{RGB(254, 100, 100)});
    EXPECT_EQ(c.At(828, 0), Rgb{RGB(101, 100, 253)});
    EXPECT_EQ(c.At(829, 0), Rgb{RGB(50, 50, 127)});   // right strip's first pixel
    EXPECT_EQ(c.At(630, 49), Rgb{RGB(50, 50, 127)});  // bottom strip's first pixel
    EXPECT_EQ(c.At(631, 1), Rgb{RGB(255, 107, 107)});  // ring 1, lit
    EXPECT_EQ(c.At(649, 19), Rgb{RGB(255, 247, 247)});  // ring 19, lit
    EXPECT_EQ(c.At(810, 19), Rgb{RGB(97, 97, 248)});    // ring 19, shadowed
    EXPECT_EQ(c.At(649, 30), Rgb{RGB(97, 97, 248)});
    EXPECT_EQ(c.At(811, 18), Rgb{RGB(95, 95, 242)});    // ring 18, shadowed
    EXPECT_EQ(c.At(650, 20), Rgb{kSentinel});           // the inside is not drawn
    EXPECT_EQ(c.At(629, 0), Rgb{kSentinel});
    EXPECT_EQ(c.At(830, 0), Rgb{kSentinel});
}

TEST(BevelFrame, SunkenShowcaseRings) {
    Canvas c(840, 50);
    c.fx.DrawSunkenFrame(&c.dc, RECT{630, 0, 830, 50}, kRose, kBlue, kBlue, kRose, 20);
    EXPECT_EQ(c.At(630, 0), Rgb{RGB(248, 97, 97)});
    EXPECT_EQ(c.At(631, 0), Rgb{RGB(247, 97, 97)});
    EXPECT_EQ(c.At(828, 0), Rgb{RGB(98, 97, 246)});
    EXPECT_EQ(c.At(829, 0), Rgb{RGB(97, 97, 247)});     // top strip's last pixel
    EXPECT_EQ(c.At(631, 1), Rgb{RGB(242, 95, 95)});     // ring 1, shadowed
    EXPECT_EQ(c.At(649, 19), Rgb{RGB(127, 50, 50)});    // ring 19, shadowed
    // The lit strips start on corners that the shadowed strips cover later.
    EXPECT_EQ(PaintsAt(c, 630, 49).front(), Rgb{kBlue});  // ring 0 bottom
    EXPECT_EQ(PaintsAt(c, 829, 0).front(), Rgb{kBlue});   // ring 0 right
    EXPECT_EQ(PaintsAt(c, 631, 48).front(), Rgb{RGB(107, 107, 255)});
    EXPECT_EQ(PaintsAt(c, 828, 1).front(), Rgb{RGB(107, 107, 255)});
    EXPECT_EQ(PaintsAt(c, 649, 30).front(), Rgb{RGB(247, 247, 255)});
}

// Six advances of 100 / 6 * 0.5 add up to slightly more than 50, so the
// deepest shadow is 49, not 50.
TEST(BevelFrame, GreyRingsAccumulateNotMultiply) {
    const COLORREF g = Grey(100);
    {
        Canvas c(13, 13);
        c.fx.DrawRaisedFrame(&c.dc, RECT{0, 0, 12, 12}, g, g, g, g, 6);
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(c.At(i, 0), Rgb{g}) << "raised top " << i;
            EXPECT_EQ(c.At(0, i), Rgb{g}) << "raised left " << i;
        }
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(c.At(11, i), Rgb{Grey(49)}) << "raised right " << i;
            EXPECT_EQ(c.At(i, 11), Rgb{Grey(49)}) << "raised bottom " << i;
        }
        EXPECT_EQ(c.At(5, 5), Rgb{Grey(229)});  // innermost ring, lit
        EXPECT_EQ(c.At(6, 5), Rgb{Grey(91)});   // innermost ring, one step of shadow
        EXPECT_EQ(c.At(5, 6), Rgb{Grey(91)});
        EXPECT_EQ(c.At(6, 6), Rgb{Grey(91)});
    }
    {
        Canvas c(13, 13);
        c.fx.DrawSunkenFrame(&c.dc, RECT{0, 0, 12, 12}, g, g, g, g, 6);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(c.At(i, 0), Rgb{Grey(91)}) << "sunken top " << i;
            EXPECT_EQ(c.At(0, i), Rgb{Grey(91)}) << "sunken left " << i;
        }
        for (int i = 1; i < 12; ++i) {
            EXPECT_EQ(c.At(11, i), Rgb{g}) << "sunken right " << i;
            EXPECT_EQ(c.At(i, 11), Rgb{g}) << "sunken bottom " << i;
        }
        EXPECT_EQ(c.At(5, 5), Rgb{Grey(49)});
        EXPECT_EQ(c.At(6, 5), Rgb{Grey(49)});
        EXPECT_EQ(c.At(5, 6), Rgb{Grey(49)});
        EXPECT_EQ(c.At(6, 6), Rgb{Grey(229)});
    }
}

// Eight rings on a rectangle ten pixels high: rings cross. With grey corners
// every strip is one colour, and with eight rings the steps (155 / 8 towards
// white, 100 / 8 * 0.5 towards half) are exact in binary, so ring colours
// are plain numbers.
constexpr int kLit[8] = {100, 119, 138, 158, 177, 196, 216, 235};      // k advances up
constexpr int kShade[9] = {100, 93, 87, 81, 75, 68, 62, 56, 50};       // k advances down

// The picture a set of one-colour strips leaves, drawn in the given order.
struct StripPainter {
    std::vector<COLORREF> px = std::vector<COLORREF>(50 * 30, kSentinel);
    void Row(int y, int x0, int x1, int v) {
        for (int x = x0; x < x1; ++x) px[y * 50 + x] = Grey(v);
    }
    void Column(int x, int y0, int y1, int v) {
        for (int y = y0; y < y1; ++y) px[y * 50 + x] = Grey(v);
    }
    std::vector<Rgb> Picture() const {
        std::vector<Rgb> out;
        for (COLORREF p : px) out.push_back(Rgb{p});
        return out;
    }
};

TEST(BevelFrame, RaisedCrossedRingsShadowStaysOnTop) {
    Canvas c(50, 30);
    const COLORREF g = Grey(100);
    c.fx.DrawRaisedFrame(&c.dc, RECT{10, 10, 40, 20}, g, g, g, g, 8);
    // Wherever a top and a bottom strip meet, the bottom (shadow) strip stays.
    for (int x = 17; x <= 32; ++x) EXPECT_EQ(c.At(x, 12), Rgb{Grey(kShade[1])}) << x;  // ring 7
    EXPECT_EQ(c.At(16, 12), Rgb{Grey(kLit[2])});                                     // ring 2 top
    for (int x = 14; x <= 35; ++x) EXPECT_EQ(c.At(x, 15), Rgb{Grey(kShade[4])}) << x;  // ring 4

    StripPainter expected;
    for (int k = 0; k < 8; ++k) {  // lit pass, outermost first
        expected.Row(10 + k, 10 + k, 40 - k, kLit[k]);
        expected.Column(10 + k, 10 + k, 20 - k, kLit[k]);
    }
    for (int k = 7; k >= 0; --k) {  // shadow pass, innermost first
        expected.Row(19 - k, 10 + k, 40 - k, kShade[8 - k]);
        expected.Column(39 - k, 10 + k, 20 - k, kShade[8 - k]);
    }
    EXPECT_EQ(Pixels(c), expected.Picture());
}

TEST(BevelFrame, SunkenCrossedRingsInnerRingStaysOnTop) {
    Canvas c(50, 30);
    const COLORREF g = Grey(100);
    c.fx.DrawSunkenFrame(&c.dc, RECT{10, 10, 40, 20}, g, g, g, g, 8);
    // Row 12: ring 7's bottom strip over ring 2's top strip for x 17 to 32.
    for (int x = 17; x <= 32; ++x) EXPECT_EQ(c.At(x, 12), Rgb{Grey(kLit[7])}) << x;
    EXPECT_EQ(c.At(16, 12), Rgb{Grey(kShade[3])});
    EXPECT_EQ(c.At(33, 12), Rgb{Grey(kShade[3])});
    // Row 15: ring 5's top strip over ring 4's bottom strip for x 15 to 34.
    for (int x = 15; x <= 34; ++x) EXPECT_EQ(c.At(x, 15), Rgb{Grey(kShade[6])}) << x;
    // Its ends are ring 4's corners, kept by its left and right strips.
    EXPECT_EQ(c.At(14, 15), Rgb{Grey(kShade[5])});
    EXPECT_EQ(c.At(35, 15), Rgb{Grey(kLit[4])});

    StripPainter expected;
    for (int k = 0; k < 8; ++k) {  // one pass, outermost first
        expected.Row(19 - k, 10 + k, 40 - k, kLit[k]);
        expected.Column(39 - k, 10 + k, 20 - k, kLit[k]);
        expected.Row(10 + k, 10 + k, 40 - k, kShade[k + 1]);
        expected.Column(10 + k, 10 + k, 20 - k, kShade[k + 1]);
    }
    EXPECT_EQ(Pixels(c), expected.Picture());
}

// --- DrawFrame -------------------------------------------------------------

TEST(DrawFrame, RaisedAndSunkenPassEverythingThrough) {
    const RECT r{2, 3, 30, 25};
    for (int width : {-7, 1, 2, 5}) {
        Canvas viaFrame(32, 28), direct(32, 28);
        viaFrame.fx.DrawFrame(&viaFrame.dc, r, kTL, kTR, kBL, kBR, width, FRAME_RAISED);
        direct.fx.DrawRaisedFrame(&direct.dc, r, kTL, kTR, kBL, kBR, width);
        EXPECT_EQ(viaFrame.Trace(), direct.Trace()) << "raised " << width;

        Canvas viaFrame2(32, 28), direct2(32, 28);
        viaFrame2.fx.DrawFrame(&viaFrame2.dc, r, kTL, kTR, kBL, kBR, width, FRAME_SUNKEN);
        direct2.fx.DrawSunkenFrame(&direct2.dc, r, kTL, kTR, kBL, kBR, width);
        EXPECT_EQ(viaFrame2.Trace(), direct2.Trace()) << "sunken " << width;
    }
}

// A flat frame of width w is w flat rings, each inset one pixel further, all
// with the same colours; the sixth ring of a 10 x 10 frame is empty.
TEST(DrawFrame, FlatFrameIsConcentricFlatRings) {
    for (int width : {1, 3, 6}) {
        Canvas frame(12, 12), rings(12, 12);
        frame.fx.DrawFrame(&frame.dc, RECT{0, 0, 10, 10}, kTL, kTR, kBL, kBR, width, FRAME_FLAT);
        for (int k = 0; k < width; ++k)
            rings.fx.DrawFlatRing(&rings.dc, RECT{k, k, 10 - k, 10 - k}, kTL, kTR, kBL, kBR);
        EXPECT_EQ(frame.Trace(), rings.Trace()) << "width " << width;
        EXPECT_FALSE(frame.ops.empty());
    }
    Canvas ring(6, 6);
    ring.fx.DrawFlatRing(&ring.dc, RECT{5, 5, 5, 5}, kTL, kTR, kBL, kBR);
    EXPECT_TRUE(ring.ops.empty()) << "an empty ring draws nothing";
}

// Unknown styles draw nothing whatever the width; a flat frame of width 0 or
// below draws nothing (a negative width is not walked round 32 bits).
TEST(DrawFrame, NothingDrawnForUnknownStylesAndFlatWidthsBelowOne) {
    struct Case {
        int style, width;
    } cases[] = {
        {0, 0},     {0, 5},     {4, 5},          {4, -3},       {-1, 5},   {INT_MIN, 5},
        {INT_MAX, 5}, {FRAME_FLAT, 0}, {FRAME_FLAT, -1}, {FRAME_FLAT, INT_MIN},
    };
    for (const Case& k : cases) {
        Canvas c(12, 12);
        c.fx.DrawFrame(&c.dc, RECT{0, 0, 10, 10}, kTL, kTR, kBL, kBR, k.width, k.style);
        EXPECT_TRUE(c.ops.empty()) << "style " << k.style << ", width " << k.width;
        EXPECT_EQ(c.CountPainted(), 0);
    }
}

// --- Rings that cannot be seen --------------------------------------------

// Only rings crossing the visible area are drawn; the corner colours move on
// over the others. A paint of part of the surface must match a full paint
// there, for crossed-over rings too.
TEST(FrameRings, PartialPaintMatchesFullPaint) {
    const RECT rect{3, 2, 303, 202};
    // The last three are a few rows or columns across the whole frame: every
    // ring's sides pass them, but only some rings reach them.
    const RECT updates[] = {{140, 90, 165, 115}, {0, 40, 12, 60},    {290, 150, 320, 210}, {100, 0, 110, 5},
                            {0, 196, 320, 210},  {150, 0, 156, 210}, {0, 98, 320, 104}};
    for (int style : {FRAME_RAISED, FRAME_SUNKEN, FRAME_FLAT})
        for (int width : {2, 37, 160}) {
            Canvas full(320, 210);
            full.fx.DrawFrame(&full.dc, rect, kRose, RGB(20, 240, 7), kBlue, RGB(99, 0, 200),
                              width, style);
            for (const RECT& u : updates) {
                Canvas part(320, 210);
                part.dc.LimitToUpdateRect(u);
                part.fx.DrawFrame(&part.dc, rect, kRose, RGB(20, 240, 7), kBlue, RGB(99, 0, 200),
                                  width, style);
                for (int y = 0; y < 210; ++y)
                    for (int x = 0; x < 320; ++x) {
                        const bool inside = x >= u.left && x < u.right && y >= u.top && y < u.bottom;
                        ASSERT_EQ(part.At(x, y), inside ? full.At(x, y) : Rgb{kSentinel})
                            << "style " << style << " width " << width << " at " << x << "," << y;
                    }
            }
        }
}

// With its bottom edge just above INT_MIN and its sides near the ends of the
// range, the bottom strips of rings near INT_MAX wrap round onto the
// surface's rows 7 to 15 (columns 0 to 7 at most). A flat frame of the
// largest width must show them over the top strips of the first 16 rings.
TEST(FrameRings, WrappedRingsComeBackOntoTheSurface) {
    const RECT rect{INT_MIN + 5, 0, INT_MAX - 5, INT_MIN + 2};
    auto drawRings = [&](Canvas& c, int first, int end) {
        for (int k = first; k < end; ++k) {
            RECT r = rect;
            InflateRect(&r, -k, -k);
            c.fx.DrawFlatRing(&c.dc, r, kTL, kTR, kBL, kBR);
        }
    };
    Canvas frame(16, 16), rings(16, 16), nearRingsOnly(16, 16);
    frame.fx.DrawFrame(&frame.dc, rect, kTL, kTR, kBL, kBR, INT_MAX, FRAME_FLAT);
    drawRings(rings, 0, 16);
    drawRings(rings, 2147483626, INT_MAX);
    drawRings(nearRingsOnly, 0, 16);
    EXPECT_EQ(Pixels(frame), Pixels(rings));
    EXPECT_EQ(frame.Trace(), rings.Trace());
    EXPECT_NE(frame.At(3, 12), nearRingsOnly.At(3, 12));  // a wrapped bottom strip reached here

    // Raised and sunken frames of that width finish too, touching only the surface.
    Canvas raised(16, 16), sunken(16, 16);
    raised.fx.DrawFrame(&raised.dc, rect, kTL, kTR, kBL, kBR, INT_MAX, FRAME_RAISED);
    sunken.fx.DrawFrame(&sunken.dc, rect, kTL, kTR, kBL, kBR, INT_MAX, FRAME_SUNKEN);
    EXPECT_EQ(raised.CountPainted(), frame.CountPainted());
    EXPECT_EQ(sunken.CountPainted(), frame.CountPainted());
}

// Rings whose top edge wraps past INT_MAX come back from INT_MIN: ring 20
// of this frame is (5, INT_MIN + 9, 980, 20), and of it only its left strip,
// column 5 from INT_MIN + 9 down to row 19, reaches the surface. Rings
// whose coordinates wrap are drawn whenever a row or column of theirs
// crosses the surface, as a frame's rings drawn one by one show.
TEST(FrameRings, RingsWrappedPastTheTopReachTheSurfaceByTheirSides) {
    const RECT rect{-15, INT_MAX - 10, 1000, 40};
    Canvas frame(16, 16), rings(16, 16);
    frame.fx.DrawFrame(&frame.dc, rect, kTL, kTR, kBL, kBR, 30, FRAME_FLAT);
    for (int k = 0; k < 30; ++k) {
        RECT r = rect;
        InflateRect(&r, -k, -k);
        rings.fx.DrawFlatRing(&rings.dc, r, kTL, kTR, kBL, kBR);
    }
    EXPECT_EQ(Pixels(frame), Pixels(rings));
    EXPECT_EQ(frame.Trace(), rings.Trace());
    EXPECT_NE(frame.At(5, 0), Rgb{kSentinel});
}

}  // namespace
