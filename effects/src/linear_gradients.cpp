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

#include "accumulator_skip.h"
#include "vemora/effects/paint_effects.h"

namespace {

using i64 = std::int64_t;

struct ClipLimits {
    bool empty;
    i64 left, top, right, bottom;  // half-open
};

ClipLimits ClipOf(CDC* dc) {
    RECT box;
    const bool empty = dc->GetClipBox(&box) != SIMPLEREGION;
    return ClipLimits{empty, box.left, box.top, box.right, box.bottom};
}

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
    pen.Attach(::CreatePen(PS_SOLID, 1, colour));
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

// Rows y = top, top + spacing, ... while y < bottom. The row counter is 64-bit
// so a row near INT_MAX cannot wrap back and start the walk over. No caller
// passes a spacing below 1, which would never reach the bottom: it draws
// nothing.
void CPaintEffects::FillRowBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                 int spacing) const {
    if (spacing < 1) return;
    const ClipLimits clip = ClipOf(dc);
    if (clip.empty || !SpanReaches(rect.left, rect.right, clip.left, clip.right)) return;
    ColorDelta acc{};
    const std::uint64_t hidden = PositionsBelow(rect.top, std::min<i64>(clip.top, rect.bottom), spacing);
    SkipAccumulateUp(acc, base, increment, hidden);
    for (i64 y = rect.top + static_cast<i64>(hidden) * spacing; y < rect.bottom; y += spacing) {
        if (y >= clip.bottom) return;
        DrawLine(dc, rect.left, static_cast<int>(y), rect.right, static_cast<int>(y),
                 OffsetColor(OFFSET_ADD, base, acc));
        AccumulateUp(acc, base, increment);
    }
}

void CPaintEffects::FillColumnBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                    int spacing) const {
    if (spacing < 1) return;
    const ClipLimits clip = ClipOf(dc);
    if (clip.empty || !SpanReaches(rect.top, rect.bottom, clip.top, clip.bottom)) return;
    ColorDelta acc{};
    const std::uint64_t hidden = PositionsBelow(rect.left, std::min<i64>(clip.left, rect.right), spacing);
    SkipAccumulateUp(acc, base, increment, hidden);
    for (i64 x = rect.left + static_cast<i64>(hidden) * spacing; x < rect.right; x += spacing) {
        if (x >= clip.right) return;
        DrawLine(dc, static_cast<int>(x), rect.top, static_cast<int>(x), rect.bottom,
                 OffsetColor(OFFSET_ADD, base, acc));
        AccumulateUp(acc, base, increment);
    }
}

// 45-degree lines inside a clip path of the rectangle. Line k of a downward
// gradient runs from (left, T + k) up to (left + k, T), of an upward one from
// (left, B - k) down to (left + k, B); end points are excluded. The clip
// edges keep every painted pixel inside the rectangle.
void CPaintEffects::FillDiagonalBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                                      int direction, int spacing) const {
    const int saved = dc->SaveDC();
    const bool down = direction == GRAD_DIAGONAL_DOWN, up = direction == GRAD_DIAGONAL_UP;
    const int left = rect.left;
    const int T = down ? WrapSub(rect.top, 1) : rect.top;
    const int R = (down || up) ? WrapAdd(rect.right, 1) : rect.right;
    const int B = (down || up) ? WrapAdd(rect.bottom, 1) : rect.bottom;

    dc->BeginPath();
    dc->SetBkMode(TRANSPARENT);
    dc->Rectangle(left, T, R, B);
    dc->EndPath();
    dc->SelectClipPath(RGN_AND);

    const int lines = WrapAdd(WrapAdd(WrapSub(R, left), WrapSub(B, T)), 1);
    const ClipLimits clip = ClipOf(dc);
    if ((down || up) && lines > 0 && spacing >= 1 && !clip.empty) {
        // Lines before straightEnd are 45-degree lines moving steadily
        // across the clip. From there on a coordinate has wrapped and every
        // line is drawn; the clip lies within the rectangle, so at most its
        // right (or bottom) edge's worth of lines are left by then.
        const i64 straightEnd =
            std::min<i64>({lines, i64{INT_MAX} - left + 1,
                           down ? i64{INT_MAX} - T + 1 : i64{B} - INT_MIN + 1});
        ColorDelta acc{};
        // Every line before `first` lies wholly left of, above or below the
        // clip: skip them in one exact advance.
        i64 first = clip.left - left + 1;
        if (down) {
            first = std::max(first, clip.left + clip.top - (i64{left} + T));
            first = std::max(first, clip.top - T);
        } else {
            first = std::max(first, clip.left - (clip.bottom - 1) - (i64{left} - B));
            first = std::max(first, B - (clip.bottom - 1));
        }
        const std::uint64_t hidden = PositionsBelow(0, std::min(first, straightEnd), spacing);
        SkipAccumulateUp(acc, base, increment, hidden);
        i64 k = static_cast<i64>(hidden) * spacing;
        for (; k < lines; k += spacing) {
            if (k < straightEnd) {
                const i64 beyond = down ? i64{left} + T + k - ((clip.right - 1) + (clip.bottom - 1))
                                        : i64{left} - B + k - ((clip.right - 1) - clip.top);
                if (beyond > 0) {
                    // No later straight line reaches the clip: pass over
                    // them to the wrapped ones, if there are any.
                    const std::uint64_t passed = PositionsBelow(k, straightEnd, spacing);
                    SkipAccumulateUp(acc, base, increment, passed);
                    k += static_cast<i64>(passed) * spacing;
                    if (k >= lines) break;
                }
            }
            const i64 y1 = down ? i64{T} + k : i64{B} - k;
            const bool straight = k < straightEnd;
            const bool reaches = !straight || DiagonalReaches(left, y1, down ? -1 : 1, k, clip);
            if (reaches) {
                const int x2 = WrapAdd(left, static_cast<int>(k));
                const int y1w = down ? WrapAdd(T, static_cast<int>(k)) : WrapSub(B, static_cast<int>(k));
                DrawLine(dc, left, y1w, x2, down ? T : B, OffsetColor(OFFSET_ADD, base, acc));
            }
            AccumulateUp(acc, base, increment);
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
