#include "vemora/raster/raster_device.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace vemora {

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// Which way a step whose exact minor offset lies halfway between two pixels
// rounds: the platform sends it to the smaller minor coordinate, so towards
// the start (1) when the line moves to larger minor coordinates and away from
// it (0) otherwise, whichever way the line runs along its major axis.
int TieBias(i64 minorDelta) { return minorDelta > 0 ? 1 : 0; }

// The minor offset of step i of a line `major` steps long that moves `minor`
// pixels across (0 <= minor <= major < 2^32):
//   offset(i) = floor((2*i*minor + major - bias) / (2*major)).
// With i*minor = q*major + r this is q, plus 1 when 2r >= major + bias, so
// every intermediate fits 64 bits.
struct MinorRounding {
    i64 major, minor;
    int bias;

    MinorRounding(i64 majorSteps, i64 minorSteps, int tieBias)
        : major(majorSteps), minor(minorSteps), bias(tieBias) {}

    struct Position {
        i64 offset;
        // The remainder of the offset's division less 2 * major, so it lies
        // in [-2 * major, 0) and reaching 0 means the offset moves on.
        i64 error;
    };

    Position At(i64 step) const {
        const u64 product = static_cast<u64>(step) * static_cast<u64>(minor);
        const auto q = static_cast<i64>(product / static_cast<u64>(major));
        const auto r = static_cast<i64>(product % static_cast<u64>(major));
        i64 error = 2 * r - major - bias;
        if (error >= 0) return Position{q + 1, error - 2 * major};
        return Position{q, error};
    }

    // Moves the error one step on; true when the offset grows by one.
    bool Advance(i64& error) const {
        error += 2 * minor;
        if (error < 0) return false;
        error -= 2 * major;
        return true;
    }

    // The first step whose offset is at least k, for 1 <= k <= minor: the
    // least i with i*minor >= (k - 1)*major + ceil((major + bias) / 2).
    i64 FirstStepReaching(i64 k) const {
        const u64 threshold = static_cast<u64>(k - 1) * static_cast<u64>(major) +
                              static_cast<u64>((major + bias + 1) / 2);
        return static_cast<i64>((threshold + static_cast<u64>(minor) - 1) / static_cast<u64>(minor));
    }
};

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

RasterDevice::~RasterDevice() { Flush(); }

void RasterDevice::SetDeferring(bool deferring) {
    if (!deferring) Flush();
    deferring_ = deferring;
}

void RasterDevice::FillRect(int x, int y, int cx, int cy, COLORREF colour) {
    state_.bkColor = colour;
    // Extents are added in 64 bits: the rectangle is exactly the one asked
    // for, never a wrapped-around one.
    i64 x0 = x, x1 = i64{x} + cx, y0 = y, y1 = i64{y} + cy;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const PixelBox box = IntersectBox(state_.clip, x0, y0, x1, y1);
    if (!box.Empty()) PlaceBox(box, colour & 0x00FFFFFFu);
}

void RasterDevice::PlaceBox(const PixelBox& box, COLORREF colour) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w == 1 && h == 1) {
        FillPixel(box.left, box.top, colour);
        return;
    }
    if (deferring_ && w == 1) {
        // Columns of the same rows side by side, at an even spacing, become
        // one row pattern written with every row.
        if (!entries_.empty()) {
            Entry& e = entries_.back();
            if (e.y0 == box.top && e.y1 == box.bottom && colourCount_ + 2 <= kColourCapacity) {
                if (e.kind == Entry::kSolid && e.x1 == e.x0 + 1 && box.left > e.x0) {
                    e.kind = Entry::kRow;
                    e.step = box.left - e.x0;
                    e.first = static_cast<std::uint32_t>(colourCount_);
                    colours_[colourCount_++] = e.colour;
                    colours_[colourCount_++] = colour;
                    e.x1 = box.left + 1;
                    return;
                }
                if (e.kind == Entry::kRow && box.left == e.x1 - 1 + e.step) {
                    colours_[colourCount_++] = colour;
                    e.x1 = box.left + 1;
                    return;
                }
            }
        }
        Hold(Entry{Entry::kSolid, box.top, box.bottom, box.left, box.right, 1, 0, colour});
        return;
    }
    if (h == 1 && !entries_.empty()) {  // a row waits behind held columns
        Hold(Entry{Entry::kSolid, box.top, box.bottom, box.left, box.right, 1, 0, colour});
        return;
    }
    Flush();
    surface_->Settle();
    surface_->RawFill(box, colour);
}

void RasterDevice::HoldPixel(int x, int y, COLORREF colour) {
    if (!entries_.empty()) {
        Entry& e = entries_.back();
        // A held single pixel and its right neighbour: the start of a row.
        if (e.kind == Entry::kColumn && e.y0 == y && e.y1 == y + 1 && e.x0 == x - 1 &&
            colourCount_ < kColourCapacity) {
            e.kind = Entry::kRow;
            e.x1 = x + 1;
            colours_[colourCount_++] = colour;
            return;
        }
    }
    Hold(Entry{Entry::kColumn, y, y + 1, x, x + 1, 1, 0, 0});
    colours_[colourCount_++] = colour;
}

// Makes room (writing out a full queue), marks the surface and appends the
// entry; its colours, if any, follow from the current end of the colours.
RasterDevice::Entry& RasterDevice::Hold(Entry entry) {
    if (entries_.size() >= kEntryCapacity || colourCount_ + 2 > kColourCapacity) WriteOut();
    if (entries_.empty()) {
        if (surface_->pending_ != this) {
            surface_->Settle();  // another device's drawing comes first
            surface_->pending_ = this;
        }
        // Left uninitialised (libc++ 14 has no make_unique_for_overwrite).
        if (!colours_) colours_.reset(new COLORREF[kColourCapacity]);
    }
    entry.first = static_cast<std::uint32_t>(colourCount_);
    entries_.push_back(entry);
    return entries_.back();
}

// Row by row: each row writes every entry covering it, in the order the
// entries were held, so where they overlap the later one wins as it would
// have drawing them one by one. Rows are independent, so they may go down or
// up: whichever way lets entries join the active list at its end, which is
// kept in held order; between rows each entry's position and colours move on
// by fixed amounts.
void RasterDevice::WriteOut() {
    const std::size_t n = entries_.size();
    if (n > 0) {
        down_.resize(n);
        std::iota(down_.begin(), down_.end(), 0u);
        up_ = down_;
        std::stable_sort(down_.begin(), down_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return entries_[a].y0 < entries_[b].y0;
        });
        std::stable_sort(up_.begin(), up_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return entries_[a].y1 > entries_[b].y1;
        });
        // Entries that join before an earlier-held one have to be merged in.
        auto outOfOrder = [](const std::vector<std::uint32_t>& order) {
            std::size_t count = 0;
            for (std::size_t i = 1; i < order.size(); ++i) count += order[i] < order[i - 1];
            return count;
        };
        const bool downwards = outOfOrder(down_) <= outOfOrder(up_);
        Sweep(downwards ? down_ : up_, downwards);
    }
    entries_.clear();
    bandLines_.clear();
    colourCount_ = 0;
    if (surface_->pending_ == this) surface_->pending_ = nullptr;
}

void RasterDevice::Sweep(const std::vector<std::uint32_t>& order, bool downwards) {
    const int advance = downwards ? 1 : -1;
    auto firstRow = [&](std::uint32_t i) { return downwards ? entries_[i].y0 : entries_[i].y1 - 1; };
    active_.clear();
    std::size_t next = 0;
    int y = firstRow(order[0]);
    while (true) {
        if (next < order.size() && firstRow(order[next]) == y) {
            std::size_t joining = next;
            while (joining < order.size() && firstRow(order[joining]) == y) ++joining;
            if (active_.empty() || order[next] > active_.back().index) {
                for (; next < joining; ++next) active_.push_back(CursorOf(order[next], downwards));
            } else {
                merged_.clear();
                std::size_t a = 0;
                while (a < active_.size() || next < joining) {
                    if (next == joining || (a < active_.size() && active_[a].index < order[next]))
                        merged_.push_back(active_[a++]);
                    else
                        merged_.push_back(CursorOf(order[next++], downwards));
                }
                active_.swap(merged_);
            }
        }
        if (active_.empty()) {
            if (next == order.size()) break;
            y = firstRow(order[next]);
            continue;
        }
        // Finished cursors stay in place, skipped, until they are half the
        // list: removing each at once would move every later one.
        COLORREF* row = surface_->RawRow(y);
        std::size_t done = 0;
        for (Cursor& c : active_) {
            switch (c.kind) {
                case Cursor::kPixel: row[c.x] = *c.colour; break;
                case Cursor::kFill: std::fill_n(row + c.x, c.width, *c.colour); break;
                case Cursor::kCopy: std::copy_n(c.colour, c.width, row + c.x); break;
                case Cursor::kSpaced:
                    for (int j = 0; j < c.width; ++j) row[c.x + j * c.step] = c.colour[j];
                    break;
                case Cursor::kBand: WriteBandRow(entries_[c.index], y, row); break;
                case Cursor::kDone: ++done; continue;
            }
            if (c.last == y) {
                c.kind = Cursor::kDone;
                ++done;
            } else {
                c.x += c.xAdvance;
                c.colour += c.colourAdvance;
            }
        }
        if (2 * done >= active_.size())
            std::erase_if(active_, [](const Cursor& c) { return c.kind == Cursor::kDone; });
        y += advance;
    }
}

// The cursor of an entry at its first row in the chosen direction.
RasterDevice::Cursor RasterDevice::CursorOf(std::uint32_t index, bool downwards) const {
    const Entry& e = entries_[index];
    const int width = e.x1 - e.x0;
    const int rows = e.y1 - e.y0;
    const int last = downwards ? e.y1 - 1 : e.y0;
    const int sign = downwards ? 1 : -1;
    switch (e.kind) {
        case Entry::kSolid:
            return Cursor{width == 1 ? Cursor::kPixel : Cursor::kFill, e.x0, 0, width, 1, &e.colour, 0, last, index};
        case Entry::kRow:
            if (e.step == 1)
                return Cursor{Cursor::kCopy, e.x0, 0, width, 1, colours_.get() + e.first, 0, last, index};
            return Cursor{Cursor::kSpaced, e.x0, 0, (width - 1) / e.step + 1, e.step,
                          colours_.get() + e.first, 0, last, index};
        case Entry::kColumn: {
            const COLORREF* first = colours_.get() + e.first;
            return Cursor{Cursor::kPixel, e.x0, 0, 1, 1, downwards ? first : first + (rows - 1), sign, last, index};
        }
        case Entry::kBand:
            return Cursor{Cursor::kBand, 0, 0, 0, 0, nullptr, 0, last, index};
        case Entry::kDiagonal:
        default:
            return Cursor{Cursor::kPixel, downwards ? e.x0 : e.x0 + e.step * (rows - 1), e.step * sign, 1, 1,
                          &e.colour, 0, last, index};
    }
}

CPen* RasterDevice::SelectObject(CPen* pen) {
    GdiObjectData data{};
    if (pen == nullptr || !GetPenData(pen->m_hObject, &data)) return nullptr;
    CPen* previous = state_.selectedPen;
    state_.selectedPen = pen;
    state_.pen = data;  // a copy: drawing never goes through the handle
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
// excluded: one pixel for each of the `major` steps along the longer axis,
// the shorter (minor) axis moving by `minor` in all. Step i lies on the minor
// offset i * minor / major rounded to the nearest pixel, halves towards the
// smaller coordinate, a 45-degree line thus covering exactly
// (x1 + i*sx, y1 + i*sy). The visible run of steps is found analytically, so
// cost follows the visible pixels, not the line's length. All products stay
// below 2^64: coordinates are 32-bit, so major < 2^32.
void RasterDevice::DrawPenLine(i64 x1, i64 y1, i64 x2, i64 y2, COLORREF colour) {
    const PixelBox clip = state_.clip;
    if (clip.Empty() || (x1 == x2 && y1 == y2)) return;

    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const i64 majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const i64 majorDelta = xMajor ? x2 - x1 : y2 - y1, minorDelta = xMajor ? y2 - y1 : x2 - x1;
    const MinorRounding rounding(std::abs(majorDelta), std::abs(minorDelta),
                                 TieBias(minorDelta));
    const i64 majorSign = majorDelta < 0 ? -1 : 1, minorSign = minorDelta < 0 ? -1 : 1;
    const i64 majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
    const i64 minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;

    // Steps in [0, major) whose major coordinate lies in [majorLo, majorHi).
    i64 first = 0, last = rounding.major - 1;
    if (majorSign > 0) {
        first = std::max(first, majorLo - majorStart);
        last = std::min(last, majorHi - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorHi - 1));
        last = std::min(last, majorStart - majorLo);
    }
    // ... and whose minor offset lies in [offsetLo, offsetHi].
    const i64 offsetLo = minorSign > 0 ? minorLo - minorStart : minorStart - (minorHi - 1);
    const i64 offsetHi = minorSign > 0 ? minorHi - 1 - minorStart : minorStart - minorLo;
    if (offsetLo > rounding.minor || offsetHi < 0) return;
    if (offsetLo > 0) first = std::max(first, rounding.FirstStepReaching(offsetLo));
    if (offsetHi < rounding.minor) last = std::min(last, rounding.FirstStepReaching(offsetHi + 1) - 1);
    if (first > last) return;

    if (rounding.minor == 0) {  // straight pen line: one span
        const i64 a = majorStart + majorSign * first, b = majorStart + majorSign * last;
        const i64 lo = std::min(a, b), hi = std::max(a, b);
        const PixelBox box = xMajor ? IntersectBox(clip, lo, minorStart, hi + 1, minorStart + 1)
                                    : IntersectBox(clip, minorStart, lo, minorStart + 1, hi + 1);
        if (!box.Empty()) PlaceBox(box, colour & 0x00FFFFFFu);
        return;
    }

    const i64 xStart = xMajor ? majorStart : minorStart, yStart = xMajor ? minorStart : majorStart;
    const i64 xSign = xMajor ? majorSign : minorSign, ySign = xMajor ? minorSign : majorSign;
    if (deferring_ && rounding.minor == rounding.major) {
        // 45 degrees: step i lies exactly on (xStart + i*xSign, yStart + i*ySign),
        // one pixel per row, held back as such.
        const i64 topStep = ySign > 0 ? first : last;
        const i64 rows = last - first + 1;
        const auto top = static_cast<int>(yStart + ySign * topStep);
        HoldDiagonal(top, static_cast<int>(rows), static_cast<int>(xStart + xSign * topStep),
                     static_cast<int>(xSign * ySign), colour & 0x00FFFFFFu);
        return;
    }
    Flush();

    // Bresenham from the first visible step: offset and error carried along.
    auto [offset, error] = rounding.At(first);
    const COLORREF c = colour & 0x00FFFFFFu;
    for (i64 step = first; step <= last; ++step) {
        const i64 u = majorStart + majorSign * step, v = minorStart + minorSign * offset;
        if (xMajor)
            surface_->Put(static_cast<int>(u), static_cast<int>(v), c);
        else
            surface_->Put(static_cast<int>(v), static_cast<int>(u), c);
        if (rounding.Advance(error)) ++offset;
    }
}

// A 45-degree line one pixel right of the last one held, on every row both
// cover, joins it in a band (a gradient's lines come so, one after another).
void RasterDevice::HoldDiagonal(int top, int rows, int x, int step, COLORREF colour) {
    const BandLine line{top, top + rows, x};
    if (!entries_.empty() && colourCount_ < kColourCapacity) {
        Entry& e = entries_.back();
        if ((e.kind == Entry::kDiagonal || e.kind == Entry::kBand) && e.step == step) {
            const BandLine previous = e.kind == Entry::kBand ? bandLines_.back() : BandLine{e.y0, e.y1, e.x0};
            const bool next = i64{line.x0} - i64{step} * line.y0 == i64{previous.x0} - i64{step} * previous.y0 + 1;
            const bool grows = line.y0 >= previous.y0 && line.y1 >= previous.y1;
            const bool shrinks = line.y0 <= previous.y0 && line.y1 <= previous.y1;
            if (next && ((e.order >= 0 && grows) || (e.order <= 0 && shrinks))) {
                if (e.kind == Entry::kDiagonal) {
                    e.kind = Entry::kBand;
                    e.band = static_cast<std::uint32_t>(bandLines_.size());
                    e.count = 1;
                    e.first = static_cast<std::uint32_t>(colourCount_);
                    colours_[colourCount_++] = e.colour;
                    bandLines_.push_back(previous);
                }
                if (colourCount_ < kColourCapacity) {
                    if (e.order == 0 && !(grows && shrinks)) e.order = grows ? 1 : -1;
                    bandLines_.push_back(line);
                    colours_[colourCount_++] = colour;
                    ++e.count;
                    e.y0 = std::min(e.y0, line.y0);
                    e.y1 = std::max(e.y1, line.y1);
                    return;
                }
            }
        }
    }
    Hold(Entry{Entry::kDiagonal, line.y0, line.y1, line.x0, 0, step, 0, colour});
}

void RasterDevice::WriteBandRow(const Entry& e, int y, COLORREF* row) const {
    const BandLine* lines = bandLines_.data() + e.band;
    const BandLine* end = lines + e.count;
    const BandLine *lo, *hi;
    if (e.order >= 0) {
        lo = std::partition_point(lines, end, [y](const BandLine& l) { return l.y1 <= y; });
        hi = std::partition_point(lines, end, [y](const BandLine& l) { return l.y0 <= y; });
    } else {
        lo = std::partition_point(lines, end, [y](const BandLine& l) { return l.y0 > y; });
        hi = std::partition_point(lines, end, [y](const BandLine& l) { return l.y1 > y; });
    }
    if (lo >= hi) return;
    const int x = lo->x0 + e.step * (y - lo->y0);
    const COLORREF* colours = colours_.get() + e.first + (lo - lines);
    std::copy(colours, colours + (hi - lo), row + x);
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

int RasterDevice::GetClipBox(RECT* rect) const {
    const PixelBox& c = state_.clip;
    if (rect != nullptr) *rect = c.Empty() ? RECT{0, 0, 0, 0} : RECT{c.left, c.top, c.right, c.bottom};
    return c.Empty() ? NULLREGION : SIMPLEREGION;
}

}  // namespace vemora
