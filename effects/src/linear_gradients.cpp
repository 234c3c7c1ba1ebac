// One-pixel lines and two-colour gradients in four directions. A gradient is
// a run of one-pixel lines, each in one colour; the colour moves on by a
// running accumulator that is advanced after every line.
//
// The band painters advance their accumulator for every line but issue no
// drawing for a line that cannot reach the clip region: lines before the
// clip are skipped over with an exact multi-line advance, and the walk stops
// as soon as no later line can reach it. The accumulator is their own, so
// the picture is the same and the cost follows what is visible.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "accumulator_skip.h"
#include "band_plan.h"
#include "colour_steps.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

namespace {

using i64 = std::int64_t;

// Whether the span DrawLine paints from a to b along one axis (b exclusive,
// the extent being the wrapped 32-bit difference, as DrawLine passes it)
// overlaps [lo, hi).
bool SpanReaches(int a, int b, i64 lo, i64 hi) {
    if (a == b) return false;
    i64 first = a, last = i64{a} + WrapSub(b, a);
    if (last < first) std::swap(first, last);
    return first < hi && last > lo;
}

// Whether a 45-degree line painting (x0 + i, y0 + dy * i) for i in [0, count)
// has a pixel inside the clip.
bool DiagonalReaches(i64 x0, i64 y0, int dy, i64 count, const ClipLimits& clip) {
    i64 lo = std::max<i64>(0, clip.left - x0);
    i64 hi = std::min<i64>(count - 1, clip.right - 1 - x0);
    if (dy > 0) {
        lo = std::max(lo, clip.top - y0);
        hi = std::min(hi, clip.bottom - 1 - y0);
    } else {
        lo = std::max(lo, y0 - (clip.bottom - 1));
        hi = std::min(hi, y0 - clip.top);
    }
    return lo <= hi;
}

// How many of the positions first, first + spacing, ... lie below limit.
std::uint64_t PositionsBelow(i64 first, i64 limit, int spacing) {
    if (first >= limit) return 0;
    return static_cast<std::uint64_t>((limit - first + spacing - 1) / spacing);
}

}  // namespace

void CPaintEffects::DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour) const {
    if (x1 == x2) {
        if (y1 != y2) {
            dc->FillSolidRect(x1, y1, 1, WrapSub(y2, y1), colour);
        } else {
            // Both fills are empty: a line that ends where it starts paints nothing.
            dc->FillSolidRect(x1, y1, 1, 0, colour);
            dc->FillSolidRect(x1, y1, 0, 1, colour);
        }
        return;
    }
    if (y1 == y2) {
        dc->FillSolidRect(x1, y1, WrapSub(x2, x1), 1, colour);
        return;
    }
    CPen pen;
    pen.Attach(vemora::CreatePen(PS_SOLID, 1, colour));
    CPen* previous = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    if (previous != nullptr) dc->SelectObject(previous);
    pen.DeleteObject();
}

int CPaintEffects::GradientLength(RECT rect, int direction) const {
    switch (direction) {
        case GRAD_VERTICAL: return WrapSub(rect.bottom, rect.top);
        case GRAD_HORIZONTAL: return WrapSub(rect.right, rect.left);
        case GRAD_DIAGONAL_DOWN:
        case GRAD_DIAGONAL_UP:
            return WrapAdd(WrapSub(rect.right, rect.left), WrapSub(rect.bottom, rect.top));
        default: return 0;
    }
}

ClipLimits ClipOf(CDC* dc) {
    RECT box;
    const bool empty = dc->GetClipBox(&box) <= NULLREGION;
    return ClipLimits{empty, box.left, box.top, box.right, box.bottom};
}

// The line position is 64-bit so a line near INT_MAX cannot wrap back and
// start the walk over. A spacing below 1, which would never reach the end,
// draws nothing; no caller passes one.
//
// Every line is straight and from differs from to (SpanReaches turns equal
// ones away), so DrawLine would issue exactly one FillSolidRect for it: the
// plan is that fill, line by line.
BandReach ReachOf(const ClipLimits& clip, const RECT& rect, bool rows, int spacing) {
    BandReach reach;
    const int first = rows ? rect.top : rect.left, end = rows ? rect.bottom : rect.right;
    const int from = rows ? rect.left : rect.top, to = rows ? rect.right : rect.bottom;
    const i64 clipFirst = rows ? clip.top : clip.left, clipEnd = rows ? clip.bottom : clip.right;
    const i64 clipFrom = rows ? clip.left : clip.top, clipTo = rows ? clip.right : clip.bottom;
    if (spacing < 1 || clip.empty || !SpanReaches(from, to, clipFrom, clipTo)) return reach;
    reach.hidden = PositionsBelow(first, std::min<i64>(clipFirst, end), spacing);
    reach.at = first + static_cast<i64>(reach.hidden) * spacing;
    reach.lines = PositionsBelow(reach.at, std::min<i64>(end, clipEnd), spacing);
    return reach;
}

BandPlan PlanBands(const BandReach& reach, const RECT& rect, bool rows, COLORREF base, ColorDelta increment,
                   int spacing) {
    BandPlan plan{ColourRun{base, increment, ColorDelta{}}, FillRun{}};
    if (reach.lines == 0) return plan;
    SkipAccumulateUp(plan.colours.acc, base, increment, reach.hidden);
    const int from = rows ? rect.left : rect.top, to = rows ? rect.right : rect.bottom;
    const int extent = WrapSub(to, from);
    FillRun& fills = plan.fills;
    fills.count = static_cast<std::size_t>(reach.lines);
    if (rows) {
        fills.x = from, fills.y = static_cast<int>(reach.at), fills.dy = spacing;
        fills.cx = extent, fills.cy = 1;
    } else {
        fills.x = static_cast<int>(reach.at), fills.y = from, fills.dx = spacing;
        fills.cx = 1, fills.cy = extent;
    }
    return plan;
}

BandPlan PlanBands(const ClipLimits& clip, const RECT& rect, bool rows, COLORREF base, ColorDelta increment,
                   int spacing) {
    return PlanBands(ReachOf(clip, rect, rows, spacing), rect, rows, base, increment, spacing);
}

// The colours of a plan's lines are worked out a batch at a time and handed
// to the context as runs of fills, which it records call by call.
void IssueBands(CDC* dc, BandPlan plan) {
    constexpr std::size_t kBatch = 4096;
    std::vector<COLORREF> colours(std::min(plan.fills.count, kBatch));
    FillRun& fills = plan.fills;
    while (fills.count > 0) {
        FillRun part = fills;
        part.count = std::min(fills.count, kBatch);
        ColourRunsPortable(&plan.colours, 1, part.count, colours.data(), 0);
        dc->FillSolidRects(part, colours.data());
        fills.x = fills.X(part.count);
        fills.y = fills.Y(part.count);
        fills.count -= part.count;
    }
}

void BandBatch::Add(const BandPlan& plan) {
    if (plan.fills.count == 0) return;
    plans_.push_back(plan);
    if (plans_.size() >= batch_) Flush();
}

// The plans' colours side by side, each as long as the longest; a plan uses
// the first of its own count.
void BandBatch::Flush() {
    if (plans_.empty()) return;
    std::size_t longest = 0;
    for (const BandPlan& plan : plans_) longest = std::max(longest, plan.fills.count);
    // The runs go to the kernels longest first, so that runs of like
    // lengths share a group's lanes (a frame's short top strips and long
    // side strips alternate); they are still issued in their own order.
    order_.resize(plans_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return plans_[a].fills.count > plans_[b].fills.count;
    });
    runs_.clear();
    fills_.clear();
    starts_.assign(plans_.size(), nullptr);
    colours_.resize(plans_.size() * longest);
    for (std::size_t slot = 0; slot < order_.size(); ++slot) {
        const BandPlan& plan = plans_[order_[slot]];
        runs_.push_back(plan.colours);
        runs_.back().needed = plan.fills.count;
        starts_[order_[slot]] = colours_.data() + slot * longest;
    }
    for (const BandPlan& plan : plans_) fills_.push_back(plan.fills);
    ColourRuns(runs_.data(), runs_.size(), longest, colours_.data(), longest);
    dc_->FillSolidRectRuns(fills_.data(), starts_.data(), fills_.size());
    plans_.clear();
}

// Rows y = top, top + spacing, ... while y < bottom, each from left to right.
void CPaintEffects::FillRowBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                 int spacing) const {
    IssueBands(dc, PlanBands(ClipOf(dc), rect, true, base, increment, spacing));
}

// Columns x = left, left + spacing, ... while x < right, each from top to
// bottom.
void CPaintEffects::FillColumnBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                    int spacing) const {
    IssueBands(dc, PlanBands(ClipOf(dc), rect, false, base, increment, spacing));
}

// 45-degree lines inside a clip path of the rectangle. The path is one pixel
// larger than the rectangle on the side the lines start from: pathTop is
// top - 1 going down, pathBottom is bottom + 1 going up (pathRight is
// right + 1 either way). Line k of a downward gradient runs from
// (left, pathTop + k) up to (left + k, pathTop), of an upward one from
// (left, pathBottom - k) down to (left + k, pathBottom); end points are
// excluded. The clip edges keep every painted pixel inside the rectangle.
//
// Each line is one of the diagonals x + y = constant (down) or x - y =
// constant (up), which moves on by one pixel per line: the lines before the
// first one that can reach the clip box are skipped in one exact advance,
// and the walk stops at the first line past the clip box's far corner.
void CPaintEffects::FillDiagonalBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                      int direction, int spacing) const {
    const int saved = dc->SaveDC();
    const bool down = direction == GRAD_DIAGONAL_DOWN, up = direction == GRAD_DIAGONAL_UP;
    const int left = rect.left;
    const int pathTop = down ? WrapSub(rect.top, 1) : rect.top;
    const int pathRight = (down || up) ? WrapAdd(rect.right, 1) : rect.right;
    const int pathBottom = (down || up) ? WrapAdd(rect.bottom, 1) : rect.bottom;
    // The row every line ends on; line k starts k rows below it going down,
    // k rows above it going up.
    const int edge = down ? pathTop : pathBottom;

    dc->BeginPath();
    dc->SetBkMode(TRANSPARENT);
    dc->Rectangle(left, pathTop, pathRight, pathBottom);
    dc->EndPath();
    dc->SelectClipPath(RGN_AND);

    const int lines = WrapAdd(WrapAdd(WrapSub(pathRight, left), WrapSub(pathBottom, pathTop)), 1);
    const ClipLimits clip = ClipOf(dc);
    if ((down || up) && lines > 0 && spacing >= 1 && !clip.empty) {
        // Lines before straightEnd are 45-degree lines moving steadily
        // across the clip. From there on a coordinate has wrapped and every
        // line is drawn; the clip lies within the rectangle, so at most its
        // right (or bottom) edge's worth of lines are left by then.
        const i64 straightEnd =
            std::min<i64>({lines, i64{INT_MAX} - left + 1,
                           down ? i64{INT_MAX} - edge + 1 : i64{edge} - INT_MIN + 1});
        ColorDelta acc{};
        // Line k covers columns left .. left + k - 1, so it reaches the
        // clip's left column only from k = clip.left - left + 1. Going down
        // its pixels have x + y = left + pathTop + k and rows up to
        // pathTop + k; going up x - y = left - pathBottom + k and rows down
        // to pathBottom - k. Each bound gives the first line that can meet
        // the clip box on that side; the lines before all of them are
        // passed over in one exact advance.
        i64 firstVisible = clip.left - left + 1;
        if (down) {
            firstVisible = std::max(firstVisible, clip.left + clip.top - (i64{left} + edge));
            firstVisible = std::max(firstVisible, clip.top - edge);
        } else {
            firstVisible = std::max(firstVisible, clip.left - (clip.bottom - 1) - (i64{left} - edge));
            firstVisible = std::max(firstVisible, edge - (clip.bottom - 1));
        }
        const std::uint64_t hidden = PositionsBelow(0, std::min(firstVisible, straightEnd), spacing);
        SkipAccumulateUp(acc, base, increment, hidden);
        i64 line = static_cast<i64>(hidden) * spacing;
        for (; line < lines; line += spacing) {
            const bool straight = line < straightEnd;
            if (straight) {
                // The clip box's far corner: its largest x + y going down,
                // its largest x - y going up. A line whose diagonal lies
                // beyond it misses the box, and so does every later straight
                // line: pass over them to the wrapped ones, if there are any.
                const i64 pastCorner =
                    down ? i64{left} + edge + line - ((clip.right - 1) + (clip.bottom - 1))
                         : i64{left} - edge + line - ((clip.right - 1) - clip.top);
                if (pastCorner > 0) {
                    const std::uint64_t passed = PositionsBelow(line, straightEnd, spacing);
                    SkipAccumulateUp(acc, base, increment, passed);
                    line += static_cast<i64>(passed) * spacing;
                    if (line >= lines) break;
                }
            }
            const i64 startY = down ? i64{edge} + line : i64{edge} - line;
            const bool reaches =
                line >= straightEnd || DiagonalReaches(left, startY, down ? -1 : 1, line, clip);
            if (reaches) {
                const int endX = WrapAdd(left, static_cast<int>(line));
                const int wrappedStartY =
                    down ? WrapAdd(edge, static_cast<int>(line)) : WrapSub(edge, static_cast<int>(line));
                DrawLine(dc, left, wrappedStartY, endX, edge, OffsetColourOf(OFFSET_ADD, base, acc));
            }
            AccumulateUpOf(acc, base, increment);
        }
    }
    dc->RestoreDC(saved);
}

void CPaintEffects::FillGradient(CDC* dc, RECT rect, COLORREF from, COLORREF to,
                                 int direction) const {
    const int n = GradientLength(rect, direction);
    const ColorDelta increment = GradientStep(from, to, n);
    switch (direction) {
        case GRAD_VERTICAL: FillRowBands(dc, rect, from, increment, 1); break;
        case GRAD_HORIZONTAL: FillColumnBands(dc, rect, from, increment, 1); break;
        case GRAD_DIAGONAL_DOWN:
        case GRAD_DIAGONAL_UP: FillDiagonalBands(dc, rect, from, increment, direction, 1); break;
        default: break;
    }
}

}  // namespace vemora
