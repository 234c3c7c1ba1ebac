#include "held_drawing.h"

#include "pixel_kernels.h"

#include <algorithm>
#include <climits>
#include <atomic>
#include <mutex>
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

// The storage of holders that have gone, kept for the next ones: a paint
// begins with a new context, and its holder would otherwise allocate and
// first touch its megabyte of colours again every time. The pool is never
// destroyed, so a context that outlives everything else still finds it.
struct HeldDrawing::Storage {
    std::vector<Entry> entries;
    std::vector<BandLine> bandLines;
    Colours colours;
    std::vector<std::uint32_t> byStart, active;
    std::vector<HeldColumn> columns;
};

namespace {

#if defined(_LIBCPP_HAS_NO_THREADS)
// WebAssembly's C++ library is built without threads, and so without a
// mutex: with one thread the pool needs no lock.
struct PoolMutex {};
struct PoolLock {
    explicit PoolLock(PoolMutex&) {}
};
#else
using PoolMutex = std::mutex;
using PoolLock = std::lock_guard<std::mutex>;
#endif

struct StoragePool {
    PoolMutex mutex;
    std::vector<std::unique_ptr<HeldDrawing::Storage>> spares;
};

StoragePool& Pool() {
    static StoragePool* pool = new StoragePool;
    return *pool;
}

}  // namespace

HeldDrawing::HeldDrawing() {
    std::unique_ptr<Storage> storage;
    {
        StoragePool& pool = Pool();
        const PoolLock lock(pool.mutex);
        if (pool.spares.empty()) return;
        storage = std::move(pool.spares.back());
        pool.spares.pop_back();
    }
    entries_ = std::move(storage->entries);
    bandLines_ = std::move(storage->bandLines);
    colours_ = std::move(storage->colours);
    byStart_ = std::move(storage->byStart);
    active_ = std::move(storage->active);
    columns_ = std::move(storage->columns);
}

HeldDrawing::~HeldDrawing() {
    const auto* fields = reinterpret_cast<const std::uint64_t*>(&counts_);
    for (std::size_t i = 0; i < kCountFields; ++i)
        if (fields[i] != 0) ProcessTotals().values[i].fetch_add(fields[i], std::memory_order_relaxed);
    if (colours_.data() == nullptr) return;  // nothing worth keeping
    entries_.clear();
    bandLines_.clear();
    colours_.clear();
    auto storage = std::make_unique<Storage>(Storage{std::move(entries_), std::move(bandLines_), std::move(colours_),
                                                     std::move(byStart_), std::move(active_), std::move(columns_)});
    StoragePool& pool = Pool();
    const PoolLock lock(pool.mutex);
    constexpr std::size_t kSpares = 4;
    if (pool.spares.size() < kSpares) pool.spares.push_back(std::move(storage));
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
    AppendColours(colours, count);
    ++counts_.runHeld;
    return true;
}

bool HeldDrawing::HoldRows(int x, int top, int bottom, int step, std::size_t count, const COLORREF* colours) {
    // Every other column, filling the gaps of the pattern held last (an
    // interlaced gradient's second set): the two become one pattern, each
    // row a plain copy.
    if (!entries_.empty() && step == 2 && HasRoom(count)) {
        Entry& e = entries_.back();
        const auto held = static_cast<std::size_t>((e.x1 - e.x0 - 1) / 2 + 1);
        if (e.kind == Entry::kRow && e.step == 2 && e.y0 == top && e.y1 == bottom && x == e.x0 + 1 &&
            (count == held || count + 1 == held)) {
            interleaved_.assign(colours_.data() + e.first, colours_.data() + e.first + held);
            COLORREF* both = colours_.Take(count) - held;
            for (std::size_t i = 0; i < held; ++i) {
                both[2 * i] = interleaved_[i];
                if (i < count) both[2 * i + 1] = colours[i] & 0x00FFFFFFu;
            }
            e.step = 1;
            e.x1 = e.x0 + static_cast<int>(held + count);
            ++counts_.patternsInterleaved;
            return true;
        }
    }
    const int right = x + static_cast<int>(count - 1) * step + 1;
    if (Append(Entry{Entry::kRow, top, bottom, x, right, step, 0, 0}, count) == nullptr) return false;
    AppendColours(colours, count);
    ++counts_.runHeld;
    return true;
}

void HeldDrawing::AppendColours(const COLORREF* colours, std::size_t count) {
    ActivePixelKernels().copy(colours_.Take(count), colours, count);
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

// A block of rows at a time: each block writes every entry covering it, in
// the order the entries were held, so where they overlap the later one wins
// as it would have drawing them one by one. A block of rows stays in the
// cache while every entry writes its part of it, so even an entry one pixel
// wide, which touches one pixel per row, costs about a store per pixel.
void HeldDrawing::WriteOut(const PixelRows& pixels) {
    const std::size_t n = entries_.size();
    if (n == 0) return;
    byStart_.resize(n);
    std::iota(byStart_.begin(), byStart_.end(), 0u);
    std::stable_sort(byStart_.begin(), byStart_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return entries_[a].y0 < entries_[b].y0;
    });
    constexpr int kBlockRows = 32;
    active_.clear();
    std::size_t next = 0;
    int blockTop = entries_[byStart_[0]].y0;
    while (next < n || !active_.empty()) {
        if (active_.empty()) blockTop = std::max(blockTop, entries_[byStart_[next]].y0);
        const int blockBottom = blockTop + std::min(kBlockRows, INT_MAX - blockTop);
        // Entries starting in the block join the active ones, in held order.
        const std::size_t joined = active_.size();
        for (; next < n && entries_[byStart_[next]].y0 < blockBottom; ++next) active_.push_back(byStart_[next]);
        if (active_.size() > joined) {
            std::sort(active_.begin() + static_cast<std::ptrdiff_t>(joined), active_.end());
            std::inplace_merge(active_.begin(), active_.begin() + static_cast<std::ptrdiff_t>(joined), active_.end());
        }
        for (std::size_t at = 0; at < active_.size();) {
            // Columns held one after another are written together, row by
            // row: a block's rows lie some thousands of bytes apart, and
            // writing one column down them would keep missing the cache.
            std::size_t columns = at;
            while (columns < active_.size() && entries_[active_[columns]].kind == Entry::kColumn) ++columns;
            if (columns - at >= 2) {
                WriteColumns(pixels, at, columns, blockTop, blockBottom);
                at = columns;
                continue;
            }
            const Entry& e = entries_[active_[at++]];
            WriteRows(pixels, e, std::max(e.y0, blockTop), std::min(e.y1, blockBottom));
        }
        std::erase_if(active_, [this, blockBottom](std::uint32_t index) { return entries_[index].y1 <= blockBottom; });
        if (blockBottom == INT_MAX) break;
        blockTop = blockBottom;
    }
    entries_.clear();
    bandLines_.clear();
    colours_.clear();
    ++counts_.writeOuts;
}

// Rows [top, bottom) of the column entries active_[first, end), row by row,
// each row in held order.
void HeldDrawing::WriteColumns(const PixelRows& pixels, std::size_t first, std::size_t end, int top,
                               int bottom) {
    columns_.clear();
    for (std::size_t at = first; at < end; ++at) {
        const Entry& e = entries_[active_[at]];
        // Column colour of row y at colours[y]: the entry's colours shifted by its first row.
        columns_.push_back(HeldColumn{e.x0, e.y0, e.y1, colours_.data() + e.first - e.y0});
    }
    SortColumnsSideBySide();
    // Taken in held order, a piece at a time, each piece writing all its rows
    // before the next: sixteen columns side by side covering the block (a
    // frame's strips, ring after ring) are turned into rows sixteen rows at a
    // time; other columns go row by row.
    const PixelKernels& kernels = ActivePixelKernels();
    const auto covers = [top, bottom](const HeldColumn& c) { return c.y0 <= top && c.y1 >= bottom; };
    std::size_t at = 0;
    while (at < columns_.size()) {
        std::size_t side = at + 1;
        while (side < columns_.size() && side - at < 16 && columns_[side].x == columns_[side - 1].x + 1 &&
               covers(columns_[side]))
            ++side;
        if (side - at == 16 && covers(columns_[at])) {
            const COLORREF* sources[16];
            int y = top;
            for (; y + 16 <= bottom; y += 16) {
                for (int i = 0; i < 16; ++i) sources[i] = columns_[at + static_cast<std::size_t>(i)].colours + y;
                kernels.columnsToRows(sources, pixels.Row(y) + columns_[at].x, pixels.stride);
            }
            for (; y < bottom; ++y) {
                COLORREF* row = pixels.Row(y);
                for (std::size_t c = at; c < side; ++c) row[columns_[c].x] = columns_[c].colours[y];
            }
            at = side;
            continue;
        }
        // A run up to the next sixteen side by side, row by row.
        std::size_t end = at + 1;
        for (; end < columns_.size(); ++end) {
            std::size_t run = end + 1;
            while (run < columns_.size() && run - end < 16 && columns_[run].x == columns_[run - 1].x + 1 &&
                   covers(columns_[run]))
                ++run;
            if (run - end == 16 && covers(columns_[end])) break;
        }
        for (int y = top; y < bottom; ++y) {
            COLORREF* row = pixels.Row(y);
            for (std::size_t c = at; c < end; ++c)
                if (y >= columns_[c].y0 && y < columns_[c].y1) row[columns_[c].x] = columns_[c].colours[y];
        }
        at = end;
    }
}

// Columns at different x never share a pixel, so only those at the same x
// must keep their held order among themselves. Held interleaved (a frame
// whose rings draw a left and a right strip in turn), columns side by side
// are put next to each other, by a stable sort on x, so that they go sixteen
// at a time. Already side by side, or too few, they stay as held.
void HeldDrawing::SortColumnsSideBySide() {
    const std::size_t n = columns_.size();
    if (n < 32) return;
    std::size_t apart = 0;
    for (std::size_t i = 1; i < n; ++i) apart += columns_[i].x != columns_[i - 1].x + 1 ? 1 : 0;
    if (apart * 4 < n) return;  // mostly side by side already
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const HeldColumn& a, const HeldColumn& b) { return a.x < b.x; });
}

// Rows [top, bottom) of one entry.
void HeldDrawing::WriteRows(const PixelRows& pixels, const Entry& e, int top, int bottom) const {
    if (top >= bottom) return;
    const PixelKernels& kernels = ActivePixelKernels();
    const auto width = static_cast<std::size_t>(e.x1 - e.x0);
    switch (e.kind) {
        case Entry::kSolid:
            kernels.fillRows(pixels.Row(top) + e.x0, pixels.stride, static_cast<std::size_t>(bottom - top), width,
                             &e.colour, 0);
            break;
        case Entry::kRow: {
            const COLORREF* colours = colours_.data() + e.first;
            if (e.step == 1) {
                kernels.copyRows(pixels.Row(top) + e.x0, pixels.stride, static_cast<std::size_t>(bottom - top), colours, 0,
                                 width);
            } else {
                const auto count = static_cast<std::size_t>((e.x1 - e.x0 - 1) / e.step + 1);
                const auto step = static_cast<std::size_t>(e.step);
                for (int y = top; y < bottom; ++y) {
                    COLORREF* row = pixels.Row(y) + e.x0;
                    for (std::size_t i = 0; i < count; ++i) row[i * step] = colours[i];
                }
            }
            break;
        }
        case Entry::kColumn: {
            const COLORREF* colours = colours_.data() + e.first + (top - e.y0);
            COLORREF* pixel = pixels.Row(top) + e.x0;
            for (int y = top; y < bottom; ++y, pixel += pixels.stride) *pixel = *colours++;
            break;
        }
        case Entry::kDiagonal: {
            COLORREF* pixel = pixels.Row(top) + e.x0 + e.step * (top - e.y0);
            for (int y = top; y < bottom; ++y, pixel += pixels.stride + e.step) *pixel = e.colour;
            break;
        }
        case Entry::kBand:
            // A band's rows away from its ends start at one x, have as many
            // pixels and take their colours the same number of lines further
            // along from row to row: such rows go to the kernels together.
            for (int y = top; y < bottom;) {
                const BandRow row = BandRowOf(e, y);
                int end = y + 1;
                std::ptrdiff_t step = 0;
                if (row.n > 0 && end < bottom) {
                    const BandRow next = BandRowOf(e, end);
                    if (next.n == row.n && next.x == row.x) {
                        step = next.lo - row.lo;
                        for (++end; end < bottom && BandRowIs(e, end, BandRow{row.x, row.lo + step * (end - y), row.n});)
                            ++end;
                    }
                }
                if (row.n > 0)
                    kernels.copyRows(pixels.Row(y) + row.x, pixels.stride, static_cast<std::size_t>(end - y),
                                     colours_.data() + e.first + row.lo, step, row.n);
                y = end;
            }
            break;
    }
}

namespace {

// A band's lines in order: those that have left row y behind come first,
// then those on it, then those yet to reach it. Its first and last rows
// both grow from line to line (order 1) or both shrink (order -1).
template <class Line>
bool LeftBehind(int order, const Line& l, int y) {
    return order >= 0 ? l.y1 <= y : l.y0 > y;
}
template <class Line>
bool Reached(int order, const Line& l, int y) {
    return order >= 0 ? l.y0 <= y : l.y1 > y;
}

}  // namespace

HeldDrawing::BandRow HeldDrawing::BandRowOf(const Entry& e, int y) const {
    const BandLine* lines = bandLines_.data() + e.band;
    const BandLine* end = lines + e.count;
    const BandLine* lo = std::partition_point(lines, end, [&](const BandLine& l) { return LeftBehind(e.order, l, y); });
    const BandLine* hi = std::partition_point(lines, end, [&](const BandLine& l) { return Reached(e.order, l, y); });
    if (lo >= hi) return BandRow{0, 0, 0};
    return BandRow{lo->x0 + e.step * (y - lo->y0), lo - lines, static_cast<std::size_t>(hi - lo)};
}

// The partition points BandRowOf would find are where the lines before
// them are on one side and those from them on the other.
bool HeldDrawing::BandRowIs(const Entry& e, int y, const BandRow& row) const {
    const auto count = static_cast<std::ptrdiff_t>(e.count);
    const std::ptrdiff_t lo = row.lo, hi = row.lo + static_cast<std::ptrdiff_t>(row.n);
    if (row.n == 0 || lo < 0 || hi > count) return false;
    const BandLine* lines = bandLines_.data() + e.band;
    return (lo == 0 || LeftBehind(e.order, lines[lo - 1], y)) && !LeftBehind(e.order, lines[lo], y) &&
           Reached(e.order, lines[hi - 1], y) && (hi == count || !Reached(e.order, lines[hi], y)) &&
           lines[lo].x0 + e.step * (y - lines[lo].y0) == row.x;
}

}  // namespace vemora
