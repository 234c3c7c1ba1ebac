// Gradients built from the linear ones: a bilinear blend of four corner
// colours, row by row, and two gradients interlaced on alternating lines.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "accumulator_skip.h"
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
void CPaintEffects::FillFourCornerGradient(CDC* dc, RECT rect, COLORREF topLeft,
                                           COLORREF topRight, COLORREF bottomLeft,
                                           COLORREF bottomRight) const {
    const int height = GradientLength(rect, GRAD_VERTICAL);
    const ColorDelta leftStep = GradientStep(topLeft, bottomLeft, height);
    const ColorDelta rightStep = GradientStep(topRight, bottomRight, height);
    ColorDelta leftAcc{}, rightAcc{};

    RECT clip;
    if (dc->GetClipBox(&clip) <= NULLREGION) return;  // a region other than a rectangle: its box
    std::int64_t y = rect.top;
    if (y < clip.top && y < rect.bottom) {
        const std::int64_t hidden = std::min<std::int64_t>(clip.top, rect.bottom) - y;
        SkipAccumulateUp(leftAcc, topLeft, leftStep, static_cast<std::uint64_t>(hidden));
        SkipAccumulateUp(rightAcc, topRight, rightStep, static_cast<std::uint64_t>(hidden));
        y += hidden;
    }
    for (; y < rect.bottom && y < clip.bottom; ++y) {
        RECT row;
        SetRect(&row, rect.left, static_cast<int>(y), rect.right, static_cast<int>(y + 1));
        const COLORREF rightEdge = OffsetColor(OFFSET_ADD, topRight, rightAcc);
        const COLORREF leftEdge = OffsetColor(OFFSET_ADD, topLeft, leftAcc);
        FillGradient(dc, row, leftEdge, rightEdge, GRAD_HORIZONTAL);
        AccumulateUp(leftAcc, topLeft, leftStep);
        AccumulateUp(rightAcc, topRight, rightStep);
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
