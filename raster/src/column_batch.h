// Runs of single pixels down a column (a frame's side strips, one column a
// strip) taken from one batch of runs, written side by side when the batch
// is done: each row of a set of neighbouring columns at once, the columns
// turned into rows sixteen at a time straight from the caller's colours.
// Written one after another, each column would touch one cache line per row.
//
// A later run of the batch may be carried out before the columns as long as
// it shares no pixel with them; where it shares a few (a frame's corners),
// those pixels are written again, in its colours, after the columns. The
// caller asks before each run whether that is so and writes everything out
// first when it is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "held_drawing.h"
#include "vemora/raster/dc_device.h"
#include "vemora/raster/surface.h"

namespace vemora {

class ColumnBatch {
public:
    bool Empty() const { return columns_.empty(); }

    // Rows [top, bottom) of column x, row y in colours[y - top], already
    // clipped. False when the column shares pixels with one taken before:
    // then write out and add it again.
    bool AddColumn(int x, int top, int bottom, const COLORREF* colours);

    // Whether the run may be carried out now, ahead of the columns: true when
    // it shares no pixel with them, or only single pixels of a row of pixels,
    // which are then kept to be written again after them.
    bool MayGoAhead(const FillRun& run, const COLORREF* colours);

    // The columns, then the pixels kept for after them, and forgets them all.
    void WriteOut(const PixelRows& pixels, HeldDrawingCounts& counts);

private:
    struct Column {
        int x, top, bottom;
        const COLORREF* colours;  // row y in colours[y - top]
    };
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    // Half-open, in 64 bits; empty as it starts.
    struct Box {
        std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    };
    // Widens the box of what is held by column x's rows [top, bottom).
    void Hold(std::int64_t x, std::int64_t top, std::int64_t bottom);
    void WriteNeighbours(const PixelRows& pixels, const Column* first, std::size_t count) const;

    std::vector<Column> columns_;
    std::vector<Pixel> after_;  // written after the columns, in order
    Box held_;                  // around every column and pixel held
};

}  // namespace vemora
