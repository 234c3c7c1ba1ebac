#include "held_drawing.h"

#include "pixel_kernels.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace vemora {

namespace {

using i64 = std::int64_t;

// The counts of the holders that have gone.
struct Totals {
    std::atomic<std::uint64_t> values[sizeof(HeldDrawingCounts) / sizeof(std::uint64_t)];
};
Totals& ProcessTotals() {
    static Totals totals;
    return totals;
}

constexpr std::size_t kCountFields = sizeof(HeldDrawingCounts) / sizeof(std::uint64_t);

}  // namespace

HeldDrawingCounts& HeldDrawingCounts::operator+=(const HeldDrawingCounts& other) {
    auto* mine = reinterpret_cast<std::uint64_t*>(this);
    const auto* theirs = reinterpret_cast<const std::uint64_t*>(&other);
    for (std::size_t i = 0; i < kCountFields; ++i) mine[i] += theirs[i];
    return *this;
}

HeldDrawingCounts HeldDrawingTotals() {
    HeldDrawingCounts counts;
    auto* fields = reinterpret_cast<std::uint64_t*>(&counts);
    for (std::size_t i = 0; i < kCountFields; ++i)
        fields[i] = ProcessTotals().values[i].load(std::memory_order_relaxed);
    return counts;
}

HeldDrawing::HeldDrawing() = default;

HeldDrawing::~HeldDrawing() {
    const auto* fields = reinterpret_cast<const std::uint64_t*>(&counts_);
    for (std::size_t i = 0; i < kCountFields; ++i)
        if (fields[i] != 0) ProcessTotals().values[i].fetch_add(fields[i], std::memory_order_relaxed);
}

bool HeldDrawing::HoldFill(const PixelBox& box, COLORREF colour) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w == 1 && h == 1) return HoldPixel(box.left, box.top, colour);
    if (w == 1) return HoldColumn(box, colour);
    // A wider fill is written at once, unless it is a row that has to wait
    // behind held drawing.
    if (h != 1 || entries_.empty()) return false;
    if (Append(Entry{Entry::kSolid, box.top, box.bottom, box.left, box.right, 1, 0, colour}, 0) == nullptr)
        return false;
    ++counts_.rowHeld;
    return true;
}

// A pixel joins the column or row held last when it continues it. Otherwise
// it is held on its own behind other held drawing, or, when nothing is held,
// written at once unless it lies right below the last pixel written at once:
// then a column starts.
bool HeldDrawing::HoldPixel(int x, int y, COLORREF colour) {
    if (entries_.empty()) {
        if (x != lastX_ || y != lastY_ + 1) {
            lastX_ = x;
            lastY_ = y;
            return false;
        }
    } else if (HasRoom(1)) {
        Entry& e = entries_.back();
        if (e.kind == Entry::kColumn && e.x0 == x && e.y1 == y) {
            colours_.push_back(colour);
            ++e.y1;
            ++counts_.columnExtended;
            return true;
        }
        if (e.kind == Entry::kRow && e.y0 == y && e.y1 == y + 1 && e.x1 == x && e.step == 1) {
            colours_.push_back(colour);
            ++e.x1;
            ++counts_.rowExtended;
            return true;
        }
        // A held single pixel and its right neighbour: the start of a row.
        if (e.kind == Entry::kColumn && e.y0 == y && e.y1 == y + 1 && e.x0 == x - 1) {
            e.kind = Entry::kRow;
            e.x1 = x + 1;
            colours_.push_back(colour);
            ++counts_.pixelPairRow;
            return true;
        }
    }
    if (Append(Entry{Entry::kColumn, y, y + 1, x, x + 1, 1, 0, 0}, 1) == nullptr) {
        lastX_ = x;
        lastY_ = y;
        return false;
    }
    colours_.push_back(colour);
    ++counts_.pixelHeld;
    return true;
}

// Columns of the same rows side by side, at an even spacing, become one row
// pattern written with every row.
bool HeldDrawing::HoldColumn(const PixelBox& box, COLORREF colour) {
    if (!entries_.empty() && HasRoom(2)) {
        Entry& e = entries_.back();
        if (e.y0 == box.top && e.y1 == box.bottom) {
            if (e.kind == Entry::kSolid && e.x1 == e.x0 + 1 && box.left > e.x0) {
                e.kind = Entry::kRow;
                e.step = box.left - e.x0;
                e.first = static_cast<std::uint32_t>(colours_.size());
                colours_.push_back(e.colour);
                colours_.push_back(colour);
                e.x1 = box.left + 1;
                ++counts_.columnPatternStarted;
                return true;
            }
            if (e.kind == Entry::kRow && box.left == e.x1 - 1 + e.step) {
                colours_.push_back(colour);
                e.x1 = box.left + 1;
                ++counts_.columnPatternExtended;
                return true;
            }
        }
    }
    if (Append(Entry{Entry::kSolid, box.top, box.bottom, box.left, box.right, 1, 0, colour}, 0) == nullptr)
        return false;
    ++counts_.columnHeld;
    return true;
}

bool HeldDrawing::HoldColumn(int x, int top, std::size_t count, const COLORREF* colours) {
    if (Append(Entry{Entry::kColumn, top, top + static_cast<int>(count), x, x + 1, 1, 0, 0}, count) == nullptr)
        return false;
    for (std::size_t i = 0; i < count; ++i) colours_.push_back(colours[i] & 0x00FFFFFFu);
    ++counts_.runHeld;
    return true;
}

bool HeldDrawing::HoldRow(int x, int y, int step, std::size_t count, const COLORREF* colours) {
    const int right = x + static_cast<int>(count - 1) * step + 1;
    if (Append(Entry{Entry::kRow, y, y + 1, x, right, step, 0, 0}, count) == nullptr) return false;
    for (std::size_t i = 0; i < count; ++i) colours_.push_back(colours[i] & 0x00FFFFFFu);
    ++counts_.runHeld;
    return true;
}

HeldDrawing::Entry* HeldDrawing::Append(const Entry& entry, std::size_t colours) {
    if (entries_.size() >= kEntryCapacity || !HasRoom(colours)) {
        ++counts_.refusedFull;
        return nullptr;
    }
    entries_.push_back(entry);
    entries_.back().first = static_cast<std::uint32_t>(colours_.size());
    return &entries_.back();
}

// A 45-degree line one pixel right of the last one held, on every row both
// cover, joins it in a band (a gradient's lines come so, one after another).
bool HeldDrawing::HoldDiagonal(int top, int rows, int x, int step, COLORREF colour) {
    const BandLine line{top, top + rows, x};
    if (!entries_.empty() && HasRoom(2)) {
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
                    e.first = static_cast<std::uint32_t>(colours_.size());
                    colours_.push_back(e.colour);
                    bandLines_.push_back(previous);
                    ++counts_.bandStarted;
                } else {
                    ++counts_.bandExtended;
                }
                if (e.order == 0 && !(grows && shrinks)) e.order = grows ? 1 : -1;
                bandLines_.push_back(line);
                colours_.push_back(colour);
                ++e.count;
                e.y0 = std::min(e.y0, line.y0);
                e.y1 = std::max(e.y1, line.y1);
                return true;
            }
        }
    }
    if (Append(Entry{Entry::kDiagonal, line.y0, line.y1, line.x0, 0, step, 0, colour}, 0) == nullptr)
        return false;
    ++counts_.diagonalHeld;
    return true;
}

// Row by row: each row writes every entry covering it, in the order the
// entries were held, so where they overlap the later one wins as it would
// have drawing them one by one. Rows are independent, so they may go down or
// up: whichever way lets entries join the active list at its end, which is
// kept in held order; between rows each entry's position and colours move on
// by fixed amounts.
void HeldDrawing::WriteOut(const PixelRows& pixels) {
    const std::size_t n = entries_.size();
    if (n == 0) return;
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
    Sweep(pixels, downwards ? down_ : up_, downwards);
    entries_.clear();
    bandLines_.clear();
    colours_.clear();
    ++counts_.writeOuts;
}

void HeldDrawing::Sweep(const PixelRows& pixels, const std::vector<std::uint32_t>& order,
                        bool downwards) {
    const int advance = downwards ? 1 : -1;
    auto firstRow = [&](std::uint32_t i) { return downwards ? entries_[i].y0 : entries_[i].y1 - 1; };
    active_.clear();
    const PixelKernels& kernels = ActivePixelKernels();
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
        COLORREF* row = pixels.Row(y);
        std::size_t done = 0;
        for (Cursor& c : active_) {
            switch (c.kind) {
                case Cursor::kPixel: row[c.x] = *c.colour; break;
                case Cursor::kFill: kernels.fill(row + c.x, static_cast<std::size_t>(c.width), *c.colour); break;
                case Cursor::kCopy: kernels.copy(row + c.x, c.colour, static_cast<std::size_t>(c.width)); break;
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
HeldDrawing::Cursor HeldDrawing::CursorOf(std::uint32_t index, bool downwards) const {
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
                return Cursor{Cursor::kCopy, e.x0, 0, width, 1, colours_.data() + e.first, 0, last, index};
            return Cursor{Cursor::kSpaced, e.x0, 0, (width - 1) / e.step + 1, e.step,
                          colours_.data() + e.first, 0, last, index};
        case Entry::kColumn: {
            const COLORREF* first = colours_.data() + e.first;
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

void HeldDrawing::WriteBandRow(const Entry& e, int y, COLORREF* row) const {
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
    const COLORREF* colours = colours_.data() + e.first + (lo - lines);
    std::copy(colours, colours + (hi - lo), row + x);
}

}  // namespace vemora
