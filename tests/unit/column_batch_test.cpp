// Batches of runs (FillSolidRectRuns), as gradients and frames issue them: the
// raster writes single pixels down a column side by side after the rest of
// the batch, so every case is held against the immediate raster carrying the
// runs out one call at a time, and against the calls a recorder sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "canvas.h"
#include "held_drawing.h"
#include "vemora/raster/raster_device.h"

using namespace vemora;

namespace {

// Runs and their colours, each run's colours distinct from every other's.
struct Batch {
    std::vector<FillRun> runs;
    std::vector<std::vector<COLORREF>> colours;

    void Add(FillRun run) {
        std::vector<COLORREF> c(run.count);
        for (std::size_t i = 0; i < run.count; ++i)
            c[i] = 0x010000u * static_cast<COLORREF>(runs.size() + 1) + static_cast<COLORREF>(i) + 0xFF000000u;
        runs.push_back(run);
        colours.push_back(std::move(c));
    }
    // count single pixels down column x from row y.
    void PixelColumn(int x, int y, std::size_t count) { Add(FillRun{x, y, 0, 1, 1, 1, count}); }
    // count single pixels along row y from column x.
    void PixelRow(int x, int y, std::size_t count, int dx = 1) { Add(FillRun{x, y, dx, 0, 1, 1, count}); }
    void Issue(CDC& dc) const {
        std::vector<const COLORREF*> starts;
        for (const auto& c : colours) starts.push_back(c.data());
        dc.FillSolidRectRuns(runs.data(), starts.data(), runs.size());
    }
};

// Ring k's left strip and top strip of a frame on (0, 0, w, h), k < rings,
// in the order a raised frame's light pass draws them: top, then left.
Batch LitStrips(int w, int h, int rings) {
    Batch b;
    for (int k = 0; k < rings; ++k) {
        b.PixelRow(k, k, static_cast<std::size_t>(w - 2 * k));
        b.PixelColumn(k, k, static_cast<std::size_t>(h - 2 * k));
    }
    return b;
}

struct BatchCase {
    const char* what;
    std::uint64_t HeldDrawingCounts::*count;  // must grow, when set
    int width, height;
    RECT update;
    std::function<void(CDC&)> draw;
};

const RECT kWhole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

const BatchCase kCases[] = {
    {"a frame's lit strips: columns go side by side, sixteen at a time and the rest",
     &HeldDrawingCounts::columnsSideBySide, 64, 80, kWhole, [](CDC& dc) { LitStrips(64, 80, 21).Issue(dc); }},
    {"the same strips clipped by an update rectangle", &HeldDrawingCounts::columnsSideBySide, 64, 80,
     RECT{3, 5, 40, 61}, [](CDC& dc) { LitStrips(64, 80, 21).Issue(dc); }},
    {"a row of pixels over columns drawn before it is written again after them",
     &HeldDrawingCounts::pixelsWrittenAgain, 32, 32, kWhole,
     [](CDC& dc) {
         Batch b;
         for (int x = 4; x < 24; ++x) b.PixelColumn(x, x - 4, 20);
         b.PixelRow(2, 10, 14);      // crosses columns 4 to 15
         b.PixelRow(5, 12, 8, 3);    // every third pixel: columns 5, 8, ... 26
         b.Issue(dc);
     }},
    {"a wider fill over the columns waits for them", nullptr, 32, 32, kWhole,
     [](CDC& dc) {
         Batch b;
         for (int x = 0; x < 18; ++x) b.PixelColumn(x, 1, 30);
         b.Add(FillRun{3, 7, 0, 1, 10, 1, 4});   // four rows ten pixels wide
         b.Add(FillRun{20, 25, -2, 0, -4, 3, 3}); // negative steps and extents
         b.Issue(dc);
     }},
    {"a column again at the same x lands after the first", nullptr, 16, 32, kWhole,
     [](CDC& dc) {
         Batch b;
         b.PixelColumn(5, 0, 32);
         b.PixelColumn(6, 0, 32);
         b.PixelColumn(5, 10, 5);
         b.Issue(dc);
     }},
    {"drawing over a pixel written again waits, column or row", nullptr, 16, 16, kWhole,
     [](CDC& dc) {
         Batch b;
         b.PixelColumn(3, 0, 16);
         b.PixelRow(0, 4, 10);   // kept for (3, 4)
         b.PixelColumn(3, 2, 4); // over the kept pixel
         b.PixelRow(1, 4, 3);    // over it again
         b.Issue(dc);
     }},
    {"what was held before the batch comes first", nullptr, 16, 16, kWhole,
     [](CDC& dc) {
         dc.FillSolidRect(4, 0, 1, 16, 0x777777);  // a thin column, held
         dc.FillSolidRect(0, 6, 16, 1, 0x888888);  // a row waiting behind it
         Batch b;
         b.PixelColumn(4, 3, 8);
         b.PixelColumn(5, 2, 8);
         b.Issue(dc);
         dc.FillSolidRect(5, 0, 1, 16, 0x999999);  // and what comes after, after
     }},
    {"columns outside the surface and empty runs", nullptr, 16, 16, kWhole,
     [](CDC& dc) {
         Batch b;
         b.PixelColumn(-1, 0, 16);
         b.PixelColumn(16, 0, 16);
         b.PixelColumn(2, -20, 30);
         b.PixelColumn(3, 12, 100);
         b.PixelColumn(4, 0, 0);
         b.PixelColumn(INT32_MAX, INT32_MAX - 3, 3);
         b.Issue(dc);
     }},
};

TEST(ColumnBatch, GivesTheImmediatePixelsAndTheSameCalls) {
    for (const BatchCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Surface held(c.width, c.height, kSentinel), immediate(c.width, c.height, kSentinel);
        const std::uint64_t before = c.count != nullptr ? HeldDrawingTotals().*c.count : 0;
        std::vector<DcOp> heldOps, immediateOps;
        {
            CDC dc(std::make_unique<RasterDevice>(&held));
            CDC reference(std::make_unique<RasterDevice>(&immediate, RasterDevice::Drawing::Immediate));
            dc.LimitToUpdateRect(c.update);
            reference.LimitToUpdateRect(c.update);
            dc.SetRecorder(&heldOps);
            reference.SetRecorder(&immediateOps);
            c.draw(dc);
            c.draw(reference);
            EXPECT_EQ(dc.GetBkColor(), reference.GetBkColor());
            // Read while the contexts still live: nothing of the batch waits.
            EXPECT_TRUE(held.Pixels() == immediate.Pixels());
        }
        EXPECT_TRUE(held.Pixels() == immediate.Pixels());
        ASSERT_EQ(heldOps.size(), immediateOps.size());
        for (std::size_t i = 0; i < heldOps.size(); ++i)
            ASSERT_EQ(FormatDcOp(heldOps[i]), FormatDcOp(immediateOps[i])) << "operation " << i;
        if (c.count != nullptr) {
            EXPECT_GT(HeldDrawingTotals().*c.count, before);
        }
    }
}

// A recorder sees a batch as the calls of its runs one after another.
TEST(ColumnBatch, RecordsEveryCallInOrder) {
    Batch b = LitStrips(6, 8, 2);
    Canvas batched(8, 8), single(8, 8);
    b.Issue(batched.dc);
    for (std::size_t r = 0; r < b.runs.size(); ++r) single.dc.FillSolidRects(b.runs[r], b.colours[r].data());
    EXPECT_EQ(batched.Trace(), single.Trace());
    EXPECT_EQ(batched.ops.size(), 6u + 8u + 4u + 6u);
}

}  // namespace
