// Gradients built from the linear ones: a bilinear blend of four corner
// colours, row by row, and two gradients interlaced on alternating lines.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "accumulator_skip.h"
#include "colour_runs.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

// The left and right edges each run down from their top colour, one
// increment per row; every row is then a horizontal gradient between its two
// edge colours. The edge accumulators advance for every row, drawn or not.
//
// Rows are walked with a 64-bit counter while y < bottom, so a bottom above
// the top draws nothing instead of walking round the whole 32-bit range.
// Rows outside the clip box cannot show: those above it are passed over with
// one exact multi-row advance of the accumulators, and the walk ends at its
// bottom, since the accumulators are this routine's own and nothing after
// that row can be seen.
//
// Each row is the horizontal gradient FillGradient paints, its columns left
// of the clip box passed over in one exact advance; the rows' colours are
// worked out a batch of rows at a time, side by side, and each row goes to
// the context as the run of one-pixel fills FillGradient would issue.
void CPaintEffects::FillFourCornerGradient(CDC* dc, RECT rect, COLORREF topLeft,
                                           COLORREF topRight, COLORREF bottomLeft,
                                           COLORREF bottomRight) const {
    using i64 = std::int64_t;
    const int height = GradientLength(rect, GRAD_VERTICAL);
    const ColorDelta leftStep = GradientStep(topLeft, bottomLeft, height);
    const ColorDelta rightStep = GradientStep(topRight, bottomRight, height);
    ColorDelta leftAcc{}, rightAcc{};

    RECT clip;
    if (dc->GetClipBox(&clip) <= NULLREGION) return;  // a region other than a rectangle: its box
    i64 y = rect.top;
    if (y < clip.top && y < rect.bottom) {
        const i64 hidden = std::min<i64>(clip.top, rect.bottom) - y;
        SkipAccumulateUp(leftAcc, topLeft, leftStep, static_cast<std::uint64_t>(hidden));
        SkipAccumulateUp(rightAcc, topRight, rightStep, static_cast<std::uint64_t>(hidden));
        y += hidden;
    }
    const i64 end = std::min<i64>(rect.bottom, clip.bottom);
    if (y >= end) return;
    // Every row spans the same columns: those left of the clip box are
    // passed over, those from its right edge on are never reached.
    const int width = GradientLength(rect, GRAD_HORIZONTAL);
    const i64 hiddenColumns = std::max<i64>(0, std::min<i64>(clip.left, rect.right) - rect.left);
    const i64 firstColumn = i64{rect.left} + hiddenColumns;
    const i64 shown = std::min<i64>(rect.right, clip.right) - firstColumn;
    if (shown <= 0) {  // no row has a column to show; the accumulators are this routine's own
        return;
    }
    const auto count = static_cast<std::size_t>(shown);
    // Up to 32 rows a batch, fewer where rows are long, so that a batch's
    // colours (256 KiB) stay in the cache from the kernel to the copies. Each
    // is written before it is read: the room needs no clearing.
    constexpr std::size_t kBatchColours = std::size_t{1} << 16;
    const std::size_t batch = std::clamp<std::size_t>(kBatchColours / count, 4, 32);
    std::vector<ColourRun> runs(batch);
    const std::unique_ptr<COLORREF[]> colours(new COLORREF[batch * count]);
    while (y < end) {
        const std::size_t rows = static_cast<std::size_t>(std::min<i64>(end - y, static_cast<i64>(batch)));
        for (std::size_t r = 0; r < rows; ++r) {
            const COLORREF rightEdge = OffsetColor(OFFSET_ADD, topRight, rightAcc);
            const COLORREF leftEdge = OffsetColor(OFFSET_ADD, topLeft, leftAcc);
            ColourRun& run = runs[r];
            run.base = leftEdge;
            run.step = GradientStep(leftEdge, rightEdge, width);
            run.acc = ColorDelta{};
            SkipAccumulateUp(run.acc, leftEdge, run.step, static_cast<std::uint64_t>(hiddenColumns));
            AccumulateUp(leftAcc, topLeft, leftStep);
            AccumulateUp(rightAcc, topRight, rightStep);
        }
        ColourRuns(runs.data(), rows, count, colours.get(), count);
        for (std::size_t r = 0; r < rows; ++r) {
            FillRun fills;
            fills.x = static_cast<int>(firstColumn);
            fills.y = static_cast<int>(y + static_cast<i64>(r));
            fills.dx = 1;
            fills.cx = 1;
            fills.cy = 1;
            fills.count = count;
            dc->FillSolidRects(fills, colours.get() + r * count);
        }
        y += static_cast<i64>(rows);
    }
}

// Lines at an even distance from the leading edge carry the first gradient,
// those at an odd distance the second. Both increments span the whole length,
// so each set only goes about half way. The first set is drawn completely
// before the second.
//
// A leading edge at INT_MAX has no line after it: moving it on by one would
// wrap round to INT_MIN and turn an empty rectangle into one that spans the
// whole plane, so the second set is left out there.
void CPaintEffects::FillInterlacedGradient(CDC* dc, RECT rect, COLORREF firstStart,
                                           COLORREF firstEnd, COLORREF secondEnd,
                                           COLORREF secondStart, int direction) const {
    const int length = GradientLength(rect, direction);
    const ColorDelta firstStep = GradientStep(firstStart, firstEnd, length);
    const ColorDelta secondStep = GradientStep(secondStart, secondEnd, length);

    if (direction == GRAD_VERTICAL) {
        FillRowBands(dc, rect, firstStart, firstStep, 2);
        if (rect.top == INT_MAX) return;
        RECT oddRows = rect;
        oddRows.top = rect.top + 1;
        FillRowBands(dc, oddRows, secondStart, secondStep, 2);
    } else if (direction == GRAD_HORIZONTAL) {
        FillColumnBands(dc, rect, firstStart, firstStep, 2);
        if (rect.left == INT_MAX) return;
        RECT oddColumns = rect;
        oddColumns.left = rect.left + 1;
        FillColumnBands(dc, oddColumns, secondStart, secondStep, 2);
    }
}

}  // namespace vemora
