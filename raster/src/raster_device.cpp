#include "vemora/raster/raster_device.h"

#include <algorithm>
#include <cstdlib>

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;  // products of two 33-bit extents

i128 FloorDiv(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

i128 CeilDiv(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return q;
}

}  // namespace

RasterDevice::RasterDevice(Surface* surface) : surface_(surface), limit_(surface->Bounds()) {
    state_.clip = limit_;
    stockPen_.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    state_.selectedPen = &stockPen_;
}

void RasterDevice::LimitToUpdateRect(const RECT& update) {
    limit_ = IntersectBox(limit_, update.left, update.top, update.right, update.bottom);
    state_.clip = IntersectBox(state_.clip, limit_.left, limit_.top, limit_.right, limit_.bottom);
    for (State& s : saved_)
        s.clip = IntersectBox(s.clip, limit_.left, limit_.top, limit_.right, limit_.bottom);
}

void RasterDevice::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    state_.bkColor = colour;
    // Extents are added in 64 bits: the rectangle is exactly the one asked
    // for, never a wrapped-around one.
    i64 x0 = x, x1 = i64{x} + cx, y0 = y, y1 = i64{y} + cy;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    surface_->FillBox(IntersectBox(state_.clip, x0, y0, x1, y1), colour);
}

CPen* RasterDevice::SelectObject(CPen* pen) {
    if (pen == nullptr || pen->m_hObject == nullptr) return nullptr;
    CPen* previous = state_.selectedPen;
    state_.selectedPen = pen;
    state_.pen = *pen->m_hObject;  // a copy: drawing never goes through the handle
    return previous;
}

POINT RasterDevice::MoveTo(int x, int y) {
    const POINT previous = state_.position;
    state_.position = POINT{x, y};
    return previous;
}

BOOL RasterDevice::LineTo(int x, int y) {
    const POINT from = state_.position;
    if (state_.pen.penStyle != PS_NULL) DrawPenLine(from.x, from.y, x, y, state_.pen.colour);
    state_.position = POINT{x, y};
    return TRUE;
}

// Draws the pixels of the line from (x1, y1) towards (x2, y2), end point
// excluded: max(|dx|, |dy|) pixels, stepping one pixel along the major axis
// and rounding the minor coordinate half up, so a 45-degree line covers
// exactly (x1 + i*sx, y1 + i*sy). The visible run of steps is found
// analytically, so cost follows the visible pixels, not the line's length.
void RasterDevice::DrawPenLine(i64 x1, i64 y1, i64 x2, i64 y2, COLORREF colour) {
    const PixelBox clip = state_.clip;
    if (clip.Empty() || (x1 == x2 && y1 == y2)) return;

    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const i64 u0 = xMajor ? x1 : y1, v0 = xMajor ? y1 : x1;
    const i64 du = xMajor ? x2 - x1 : y2 - y1, dv = xMajor ? y2 - y1 : x2 - x1;
    const i64 A = std::abs(du), B = std::abs(dv);
    const i64 su = du < 0 ? -1 : 1, sv = dv < 0 ? -1 : 1;
    const i64 ulo = xMajor ? clip.left : clip.top, uhi = xMajor ? clip.right : clip.bottom;
    const i64 vlo = xMajor ? clip.top : clip.left, vhi = xMajor ? clip.bottom : clip.right;

    // Steps i in [0, A) whose major coordinate u0 + su*i lies in [ulo, uhi).
    i128 lo = 0, hi = A - 1;
    if (su > 0) {
        lo = std::max<i128>(lo, ulo - u0);
        hi = std::min<i128>(hi, uhi - 1 - u0);
    } else {
        lo = std::max<i128>(lo, u0 - (uhi - 1));
        hi = std::min<i128>(hi, u0 - ulo);
    }
    // The minor offset f(i) = floor((2iB + A) / 2A) must lie in [flo, fhi].
    const i128 flo = sv > 0 ? vlo - v0 : v0 - (vhi - 1);
    const i128 fhi = sv > 0 ? vhi - 1 - v0 : v0 - vlo;
    if (B == 0) {
        if (flo > 0 || fhi < 0) return;
    } else {
        lo = std::max<i128>(lo, CeilDiv(2 * i128{A} * flo - A, 2 * i128{B}));
        hi = std::min<i128>(hi, CeilDiv(2 * i128{A} * (fhi + 1) - A, 2 * i128{B}) - 1);
    }
    if (lo > hi) return;

    if (B == 0) {  // straight pen line: one span
        const i64 a = u0 + su * static_cast<i64>(lo), b = u0 + su * static_cast<i64>(hi);
        const i64 first = std::min(a, b), last = std::max(a, b);
        surface_->FillBox(xMajor ? IntersectBox(clip, first, v0, last + 1, v0 + 1)
                                 : IntersectBox(clip, v0, first, v0 + 1, last + 1),
                          colour);
        return;
    }

    const i128 num = 2 * lo * B + A;
    i64 f = static_cast<i64>(FloorDiv(num, 2 * i128{A}));
    i64 rem = static_cast<i64>(num - i128{f} * 2 * A);
    const COLORREF c = colour & 0x00FFFFFFu;
    for (i64 i = static_cast<i64>(lo); i <= static_cast<i64>(hi); ++i) {
        const i64 u = u0 + su * i, v = v0 + sv * f;
        if (xMajor)
            surface_->Put(static_cast<int>(u), static_cast<int>(v), c);
        else
            surface_->Put(static_cast<int>(v), static_cast<int>(u), c);
        rem += 2 * B;
        if (rem >= 2 * A) {
            rem -= 2 * A;
            ++f;
        }
    }
}

int RasterDevice::SaveDC() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

BOOL RasterDevice::RestoreDC(int savedDC) {
    const i64 depth = static_cast<i64>(saved_.size());
    const i64 level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    state_ = saved_[static_cast<std::size_t>(level - 1)];
    saved_.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

BOOL RasterDevice::BeginPath() {
    pathOpen_ = true;
    pathClosed_ = false;
    pathHasRect_ = false;
    return TRUE;
}

BOOL RasterDevice::EndPath() {
    if (!pathOpen_) return FALSE;
    pathOpen_ = false;
    pathClosed_ = true;
    return TRUE;
}

BOOL RasterDevice::Rectangle(int left, int top, int right, int bottom) {
    if (!pathOpen_) return FALSE;
    pathRect_ = RECT{left, top, right, bottom};
    pathHasRect_ = true;
    return TRUE;
}

BOOL RasterDevice::SelectClipPath(int mode) {
    if (!pathClosed_ || (mode != RGN_AND && mode != RGN_COPY)) return FALSE;
    pathClosed_ = false;  // selecting a path uses it up
    if (!pathHasRect_) {
        state_.clip = PixelBox{};  // an empty path admits nothing
        return TRUE;
    }
    // Without a pen, Rectangle covers l <= x < r - 1, t <= y < b - 1.
    const RECT r = pathRect_;
    const PixelBox& base = mode == RGN_AND ? state_.clip : limit_;
    state_.clip = IntersectBox(base, r.left, r.top, i64{r.right} - 1, i64{r.bottom} - 1);
    return TRUE;
}

int RasterDevice::SetBkMode(int mode) {
    const int previous = state_.bkMode;
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    state_.bkMode = mode;
    return previous;
}

COLORREF RasterDevice::SetBkColor(COLORREF colour) {
    const COLORREF previous = state_.bkColor;
    state_.bkColor = colour;
    return previous;
}

COLORREF RasterDevice::GetPixel(int x, int y) {
    if (!state_.clip.Contains(x, y)) return CLR_INVALID;
    return surface_->At(x, y);
}

COLORREF RasterDevice::SetPixel(int x, int y, COLORREF colour) {
    if (!state_.clip.Contains(x, y)) return CLR_INVALID;
    surface_->Put(x, y, colour & 0x00FFFFFFu);
    return colour & 0x00FFFFFFu;
}

BOOL RasterDevice::PtVisible(int x, int y) {
    return state_.clip.Contains(x, y) ? TRUE : FALSE;
}

int RasterDevice::GetClipBox(RECT* rect) const {
    const PixelBox& c = state_.clip;
    if (rect != nullptr) *rect = c.Empty() ? RECT{0, 0, 0, 0} : RECT{c.left, c.top, c.right, c.bottom};
    return c.Empty() ? NULLREGION : SIMPLEREGION;
}
