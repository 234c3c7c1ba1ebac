// Each way the software raster holds drawing back, taken on purpose: the
// rule must fire (its count grows) and the pixels must be those the
// immediate raster gives for the same operations, before and after the
// context ends, and when the surface is read in the middle.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "held_drawing.h"
#include "vemora/raster/raster_device.h"
#include "vemora/showcase/showcase.h"

using namespace vemora;

namespace {

using Count = std::uint64_t HeldDrawingCounts::*;

struct RuleCase {
    const char* rule;
    Count count;
    int width, height;
    std::function<void(CDC&)> draw;
};

void Column(CDC& dc, int x, int y0, int y1, COLORREF base) {
    for (int y = y0; y < y1; ++y) dc.FillSolidRect(x, y, 1, 1, base + static_cast<COLORREF>(y));
}

void Diagonal(CDC& dc, CPen& pen, int x1, int y1, int x2, int y2) {
    CPen* previous = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectObject(previous);
}

const RuleCase kRules[] = {
    {"a pixel below the last one written at once starts a column", &HeldDrawingCounts::pixelHeld, 8, 8,
     [](CDC& dc) { Column(dc, 3, 1, 3, 0x100); }},
    {"a pixel below a held column extends it", &HeldDrawingCounts::columnExtended, 8, 8,
     [](CDC& dc) { Column(dc, 3, 0, 8, 0x100); }},
    {"a held pixel and its right neighbour become a row", &HeldDrawingCounts::pixelPairRow, 8, 8,
     [](CDC& dc) {
         Column(dc, 2, 0, 3, 0x100);        // a column is held
         dc.FillSolidRect(5, 6, 1, 1, 7);   // a pixel waits behind it
         dc.FillSolidRect(6, 6, 1, 1, 8);   // its neighbour joins it
     }},
    {"a pixel right of a held row extends it", &HeldDrawingCounts::rowExtended, 8, 8,
     [](CDC& dc) {
         Column(dc, 0, 0, 2, 0x100);
         for (int x = 2; x < 8; ++x) dc.FillSolidRect(x, 5, 1, 1, 0x200 + static_cast<COLORREF>(x));
     }},
    {"a thin column is held", &HeldDrawingCounts::columnHeld, 8, 8,
     [](CDC& dc) { dc.FillSolidRect(4, 1, 1, 6, 0x123456); }},
    {"two thin columns of the same rows start a pattern", &HeldDrawingCounts::columnPatternStarted, 8, 8,
     [](CDC& dc) {
         dc.FillSolidRect(1, 1, 1, 6, 0x123456);
         dc.FillSolidRect(3, 1, 1, 6, 0x654321);
     }},
    {"a column at the pattern's spacing extends it", &HeldDrawingCounts::columnPatternExtended, 8, 8,
     [](CDC& dc) {
         for (int x = 0; x < 8; x += 2) dc.FillSolidRect(x, 0, 1, 8, 0x111111 * static_cast<COLORREF>(x));
     }},
    {"a row waits behind held columns", &HeldDrawingCounts::rowHeld, 8, 8,
     [](CDC& dc) {
         dc.FillSolidRect(2, 0, 1, 8, 0x123456);
         dc.FillSolidRect(0, 4, 8, 1, 0x654321);
     }},
    {"a 45-degree line is held", &HeldDrawingCounts::diagonalHeld, 8, 8,
     [](CDC& dc) {
         CPen pen(PS_SOLID, 1, 0x00AA00);
         Diagonal(dc, pen, 0, 0, 7, 7);
     }},
    {"the next line one pixel right starts a band", &HeldDrawingCounts::bandStarted, 8, 8,
     [](CDC& dc) {
         CPen a(PS_SOLID, 1, 0x00AA00), b(PS_SOLID, 1, 0x0000BB);
         Diagonal(dc, a, 0, 3, 3, 0);
         Diagonal(dc, b, 0, 4, 4, 0);
     }},
    {"more lines extend the band", &HeldDrawingCounts::bandExtended, 12, 12,
     [](CDC& dc) {
         for (int k = 1; k < 12; ++k) {
             CPen pen(PS_SOLID, 1, 0x010101 * static_cast<COLORREF>(k));
             Diagonal(dc, pen, 0, k, k, 0);
         }
     }},
    {"a band's row that takes in more lines than the rows above it is written whole",
     &HeldDrawingCounts::bandExtended, 16, 16,
     [](CDC& dc) {
         // Line k ends on row k; their first rows make rows 0 to 6 three
         // lines wide, one line further along each, and row 7 four.
         const int firstRows[12] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8};
         for (int k = 0; k < 12; ++k) {
             CPen pen(PS_SOLID, 1, 0x010203 * static_cast<COLORREF>(k + 1));
             const int length = k + 1 - firstRows[k];
             Diagonal(dc, pen, 2, k, 2 + length, k - length);
         }
     }},
    {"every other column filling the gaps of the last set becomes one pattern",
     &HeldDrawingCounts::patternsInterleaved, 16, 8,
     [](CDC& dc) {
         const COLORREF even[8] = {1, 2, 3, 4, 5, 6, 7, 8}, odd[7] = {11, 12, 13, 14, 15, 16, 17};
         FillRun run;
         run.x = 0, run.y = 1, run.dx = 2, run.cx = 1, run.cy = 6, run.count = 8;
         dc.FillSolidRects(run, even);
         run.x = 1, run.count = 7;
         dc.FillSolidRects(run, odd);
     }},
    {"a full queue refuses more and the rest is drawn at once", &HeldDrawingCounts::refusedFull, 20, 16384,
     [](CDC& dc) {
         for (int x = 0; x < 20; ++x) Column(dc, x, 0, 16384, 0x10000 * static_cast<COLORREF>(x));
     }},
};

HeldDrawingCounts Totals() { return HeldDrawingTotals(); }

TEST(HeldDrawing, EveryRuleFiresAndGivesTheImmediatePixels) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.rule);
        Surface held(c.width, c.height, kSentinel), immediate(c.width, c.height, kSentinel);
        const std::uint64_t before = Totals().*c.count;
        {
            CDC dc(std::make_unique<RasterDevice>(&held));
            CDC reference(std::make_unique<RasterDevice>(&immediate, RasterDevice::Drawing::Immediate));
            c.draw(dc);
            c.draw(reference);
            // Read while the contexts still live: what is held comes first.
            EXPECT_TRUE(held.Pixels() == immediate.Pixels());
            c.draw(dc);
            c.draw(reference);
        }
        EXPECT_GT(Totals().*c.count, before);
        EXPECT_TRUE(held.Pixels() == immediate.Pixels());
    }
}

// Two contexts on one surface take turns: each one's held drawing is written
// out before the other touches the surface, and a context that goes leaves
// nothing behind.
TEST(HeldDrawing, ContextsOnOneSurfaceKeepTheirOrder) {
    Surface held(8, 8, kSentinel), immediate(8, 8, kSentinel);
    auto paint = [](Surface& surface, RasterDevice::Drawing how) {
        CDC first(std::make_unique<RasterDevice>(&surface, how));
        CDC second(std::make_unique<RasterDevice>(&surface, how));
        first.FillSolidRect(2, 0, 1, 8, 0x111111);   // held by the first
        second.FillSolidRect(2, 3, 1, 3, 0x222222);  // held by the second, after the first
        first.FillSolidRect(0, 4, 1, 1, 0x333333);
        second.SetPixel(2, 4, 0x444444);
        EXPECT_EQ(first.GetPixel(2, 3), 0x222222u);
    };
    paint(held, RasterDevice::Drawing::Held);
    paint(immediate, RasterDevice::Drawing::Immediate);
    EXPECT_TRUE(held.Pixels() == immediate.Pixels());
}

// Columns held far apart in turn, left and right as a frame's rings draw
// them, are written side by side; the columns held again at the same x, over
// part of the rows, must still land after the first ones there, whether the
// columns lie close together or far apart.
TEST(HeldDrawing, InterleavedColumnsKeepTheirOrderAtEachX) {
    for (const int width : {128, 1024}) {
        SCOPED_TRACE(width);
        const int height = 96;
        auto paint = [width, height](CDC& dc) {
            for (int k = 0; k < 40; ++k) {
                Column(dc, k, 0, height, 0x10000 * static_cast<COLORREF>(k));
                Column(dc, width - 1 - k, k, height - k, 0x20000 * static_cast<COLORREF>(k));
            }
            for (int k = 0; k < 40; k += 3) {
                Column(dc, k, 10 + k, 70, 0x300000 + static_cast<COLORREF>(k));
                Column(dc, width - 1 - k, 5, 90 - k, 0x400000 + static_cast<COLORREF>(k));
            }
        };
        Surface held(width, height, kSentinel), immediate(width, height, kSentinel);
        {
            CDC dc(std::make_unique<RasterDevice>(&held));
            paint(dc);
        }
        {
            CDC dc(std::make_unique<RasterDevice>(&immediate, RasterDevice::Drawing::Immediate));
            paint(dc);
        }
        EXPECT_TRUE(held.Pixels() == immediate.Pixels());
    }
}

// A device over memory the caller owns, here rows 100 to 299 of the
// showcase in a buffer wider than the picture, paints what a surface gets
// in those rows, and touches nothing else of the buffer.
TEST(HeldDrawing, BorrowedRowsGetTheSurfacesPixels) {
    const int w = 831, h = 536, stride = 840, top = 100, bottom = 300;
    Surface whole(w, h, kDialogBackground);
    {
        CDC dc(&whole);
        PaintShowcase(&dc, RECT{0, 0, w, h});
    }
    std::vector<COLORREF> memory(static_cast<std::size_t>(stride) * (bottom - top), kSentinel);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x) memory[static_cast<std::size_t>(y - top) * stride + x] = kDialogBackground;
    const PixelRows rows{memory.data() - static_cast<std::ptrdiff_t>(top) * stride, stride};
    {
        CDC dc(std::make_unique<RasterDevice>(rows, PixelBox{0, top, w, bottom}));
        PaintShowcase(&dc, RECT{0, 0, w, h});
        EXPECT_EQ(dc.GetSurface(), nullptr);
    }
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < w; ++x) ASSERT_EQ(Rgb{rows.Row(y)[x]}, Rgb{whole.At(x, y)}) << x << ", " << y;
        for (int x = w; x < stride; ++x) ASSERT_EQ(Rgb{rows.Row(y)[x]}, Rgb{kSentinel});
    }
}

}  // namespace
