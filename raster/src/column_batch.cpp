#include "column_batch.h"

#include <algorithm>
#include <cstdint>

#include "pixel_kernels.h"

namespace vemora {

namespace {

using i64 = std::int64_t;

// Everything a run may paint, unclipped, half-open in 64 bits.
struct Extent {
    i64 left, top, right, bottom;
};

Extent ExtentOf(const FillRun& run) {
    const i64 lastX = run.X(run.count - 1), lastY = run.Y(run.count - 1);
    return Extent{std::min<i64>(run.x, lastX) + std::min(0, run.cx), std::min<i64>(run.y, lastY) + std::min(0, run.cy),
                  std::max<i64>(run.x, lastX) + std::max(0, run.cx), std::max<i64>(run.y, lastY) + std::max(0, run.cy)};
}

}  // namespace

void ColumnBatch::Hold(i64 x, i64 top, i64 bottom) {
    held_ = Box{std::min(held_.left, x), std::min(held_.top, top), std::max(held_.right, x + 1),
                std::max(held_.bottom, bottom)};
}

// Only what lies within the box of everything held so far needs a look: a
// frame's columns come one beside the other, each outside the box.
bool ColumnBatch::AddColumn(int x, int top, int bottom, const COLORREF* colours) {
    if (x >= held_.left && x < held_.right && top < held_.bottom && held_.top < bottom) {
        for (const Column& c : columns_)
            if (c.x == x && c.top < bottom && top < c.bottom) return false;
        for (const Pixel& p : after_)
            if (p.x == x && p.y >= top && p.y < bottom) return false;
    }
    Hold(x, top, bottom);
    columns_.push_back(Column{x, top, bottom, colours});
    return true;
}

// A run of single pixels along a row (a frame's top or bottom strip) meets a
// column in one pixel at most: it may go ahead, and that pixel is written
// again after the columns. Any other run that meets a column has to wait, and
// so does any run over a pixel kept for after them.
bool ColumnBatch::MayGoAhead(const FillRun& run, const COLORREF* colours) {
    if (run.count == 0 || columns_.empty()) return true;
    const Extent e = ExtentOf(run);
    // Clear of everything held, as a frame's strips along rows mostly are.
    if (e.right <= held_.left || held_.right <= e.left || e.bottom <= held_.top || held_.bottom <= e.top) return true;
    const auto meets = [&e](i64 x, i64 top, i64 bottom) {
        return x >= e.left && x < e.right && top < e.bottom && e.top < bottom;
    };
    for (const Pixel& p : after_)
        if (meets(p.x, p.y, i64{p.y} + 1)) return false;
    const bool pixelRow = run.cx == 1 && run.cy == 1 && run.dy == 0 && run.dx >= 1;
    for (const Column& c : columns_) {
        if (!meets(c.x, c.top, c.bottom)) continue;
        if (!pixelRow) return false;
        // The row lies within the column's rows, which lie within the clip.
        const i64 offset = i64{c.x} - run.x;
        if (offset % run.dx == 0) {
            Hold(c.x, run.y, i64{run.y} + 1);
            after_.push_back(Pixel{c.x, run.y, colours[offset / run.dx] & 0x00FFFFFFu});
        }
    }
    return true;
}

void ColumnBatch::WriteOut(const PixelRows& pixels, HeldDrawingCounts& counts) {
    counts.columnsSideBySide += columns_.size();
    counts.pixelsWrittenAgain += after_.size();
    std::sort(columns_.begin(), columns_.end(), [](const Column& a, const Column& b) { return a.x < b.x; });
    for (std::size_t first = 0; first < columns_.size();) {
        std::size_t end = first + 1;
        while (end < columns_.size() && columns_[end].x == columns_[end - 1].x + 1) ++end;
        WriteNeighbours(pixels, columns_.data() + first, end - first);
        first = end;
    }
    for (const Pixel& p : after_) pixels.Row(p.y)[p.x] = p.colour;
    columns_.clear();
    after_.clear();
    held_ = Box{};
}

// Columns x, x + 1, ...: the rows all of them cover go sixteen columns and
// sixteen rows at a time where there are sixteen, then eight by eight, the
// rest pixel by pixel.
void ColumnBatch::WriteNeighbours(const PixelRows& pixels, const Column* first, std::size_t count) const {
    int top = first->top, bottom = first->bottom, coreTop = first->top, coreBottom = first->bottom;
    for (std::size_t c = 1; c < count; ++c) {
        top = std::min(top, first[c].top);
        bottom = std::max(bottom, first[c].bottom);
        coreTop = std::max(coreTop, first[c].top);
        coreBottom = std::min(coreBottom, first[c].bottom);
    }
    coreBottom = std::max(coreBottom, coreTop);
    // Rows [from, to) that only some of the columns cover (a frame's
    // columns start a row apart): row by row, each row's pixels of the
    // columns that cover it, so that each row's cache lines are fetched once
    // rather than once for every column. The columns share no pixel, so the
    // order is free.
    const auto partly = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            COLORREF* row = pixels.Row(y);
            for (std::size_t c = 0; c < count; ++c) {
                const Column& column = first[c];
                if (y >= column.top && y < column.bottom) row[column.x] = column.colours[y - column.top] & 0x00FFFFFFu;
            }
        }
    };
    partly(top, coreTop);
    const PixelKernels& kernels = ActivePixelKernels();
    using Transpose = void (*)(const COLORREF* const*, COLORREF*, std::ptrdiff_t);
    std::size_t c = 0;
    const auto blocks = [&](int side, Transpose transpose) {
        for (; c + static_cast<std::size_t>(side) <= count; c += static_cast<std::size_t>(side)) {
            // Each column's colours from the row under way on.
            const COLORREF* sources[16];
            for (int i = 0; i < side; ++i) sources[i] = first[c + i].colours + (coreTop - first[c + i].top);
            int y = coreTop;
            for (; y + side <= coreBottom; y += side) {
                transpose(sources, pixels.Row(y) + first[c].x, pixels.stride);
                for (int i = 0; i < side; ++i) sources[i] += side;
            }
            for (; y < coreBottom; ++y) {
                COLORREF* row = pixels.Row(y) + first[c].x;
                for (int i = 0; i < side; ++i) row[i] = *sources[i]++ & 0x00FFFFFFu;
            }
        }
    };
    blocks(16, kernels.columnsToRows);
    blocks(8, kernels.columnsToRows8);
    // The fewer than eight columns left, a row at a time, each column's
    // colours from the core's first row on.
    const std::size_t rest = coreBottom > coreTop ? count - c : 0;
    const COLORREF* sources[8];
    for (std::size_t k = 0; k < rest; ++k) sources[k] = first[c + k].colours + (coreTop - first[c + k].top);
    for (int j = 0; rest > 0 && j < coreBottom - coreTop; ++j) {
        COLORREF* row = pixels.Row(coreTop + j) + first[c].x;
        for (std::size_t k = 0; k < rest; ++k) row[k] = sources[k][j] & 0x00FFFFFFu;
    }
    partly(coreBottom, bottom);
}

}  // namespace vemora
