// Drawing the software raster holds back: runs of single pixels down a column
// or along a row, thin fills (one-pixel columns, and rows and single pixels
// while columns wait) and 45-degree pen lines, already clipped and in their
// final colours. They are written out a block of rows at a time, so a frame's
// strips and a band of columns fill the pixels in memory order instead of
// striding down them one pixel per row.
//
// The holder only decides what it can take and writes it out when asked; the
// device draws everything it refuses at once, after asking the surface's gate
// to write out what is held. What anyone sees is therefore exactly what
// drawing each operation at once gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vemora/raster/surface.h"

namespace vemora {

// How often each way of holding drawing was taken, so tests can show that
// every one of them is exercised.
struct HeldDrawingCounts {
    std::uint64_t columnExtended = 0;    // a pixel right below a held column
    std::uint64_t rowExtended = 0;       // a pixel right of a held row of pixels
    std::uint64_t pixelPairRow = 0;      // a held pixel and its right neighbour become a row
    std::uint64_t pixelHeld = 0;         // a pixel held on its own (behind others, or below the last
                                         // pixel written at once: a column starts)
    std::uint64_t columnPatternStarted = 0;  // two thin columns of the same rows: a row pattern
    std::uint64_t columnPatternExtended = 0; // one more column at the pattern's spacing
    std::uint64_t columnHeld = 0;        // a thin column held on its own
    std::uint64_t rowHeld = 0;           // a row held behind held drawing
    std::uint64_t diagonalHeld = 0;      // a 45-degree line held on its own
    std::uint64_t runHeld = 0;           // a run of pixels down a column or along rows
    std::uint64_t patternsInterleaved = 0;  // every other column, filling the gaps of the last
    std::uint64_t bandStarted = 0;       // two 45-degree lines one pixel apart: a band
    std::uint64_t bandExtended = 0;      // one more line of a band
    std::uint64_t refusedFull = 0;       // refused because the queue was full
    std::uint64_t columnsSideBySide = 0; // single pixels down a column from a batch of runs, written with
                                         // their neighbours
    std::uint64_t pixelsWrittenAgain = 0; // a run's pixel over such a column, written again after it
    std::uint64_t writeOuts = 0;         // write-outs of a non-empty queue

    HeldDrawingCounts& operator+=(const HeldDrawingCounts& other);
};

// The counts of every HeldDrawing that has gone, over the whole process.
HeldDrawingCounts HeldDrawingTotals();

class HeldDrawing {
public:
    struct Storage;  // what a holder keeps its drawing in

    HeldDrawing();
    HeldDrawing(const HeldDrawing&) = delete;
    HeldDrawing& operator=(const HeldDrawing&) = delete;
    ~HeldDrawing();

    // A clipped, non-empty box in one colour (bits 24 to 31 clear). True when
    // it is held; false when the caller must draw it now, after writing out
    // what is held.
    bool HoldFill(const PixelBox& box, COLORREF colour);
    // A clipped 45-degree line: rows [top, top + rows), pixel x on row top,
    // moving step (1 or -1) per row. True when held.
    bool HoldDiagonal(int top, int rows, int x, int step, COLORREF colour);
    // count pixels down column x from row top, in the colours given (bits 24
    // to 31 are cleared). True when held.
    bool HoldColumn(int x, int top, std::size_t count, const COLORREF* colours);
    // count pixels along each of rows [top, bottom), at x, x + step, ..., in
    // the colours given, the same on every row. True when held.
    bool HoldRows(int x, int top, int bottom, int step, std::size_t count, const COLORREF* colours);

    bool Empty() const { return entries_.empty(); }
    // Writes everything held to the pixels, in the order it was held, and
    // forgets it.
    void WriteOut(const PixelRows& pixels);

    const HeldDrawingCounts& Counts() const { return counts_; }
    // Drawing the device holds back by other means counts here too.
    HeldDrawingCounts& Tally() { return counts_; }

private:
    // One held piece of drawing, covering rows [y0, y1). Row y of it, d = y -
    // y0 rows down:
    //   kSolid:    [x0, x1) in colour;
    //   kRow:      pixels x0, x0 + step, ... below x1 in colours[first ...],
    //              the same on every row;
    //   kColumn:   pixel x0 in colours[first + d];
    //   kDiagonal: pixel x0 + step * d in colour (step is 1 or -1);
    //   kBand:     45-degree lines bandLines[band ...], count of them, each one
    //              pixel right of the one before on every row both cover, in
    //              colours[first ...]; their first and last rows both grow
    //              (order 1) or both shrink (order -1) from line to line, so
    //              the lines on a row are a run and the row one copy.
    struct Entry {
        enum Kind : std::uint8_t { kSolid, kRow, kColumn, kDiagonal, kBand };
        Kind kind;
        int y0, y1;
        int x0, x1;
        int step;
        std::uint32_t first;
        COLORREF colour;
        std::uint32_t band = 0, count = 0;
        int order = 0;
    };
    struct BandLine {
        int y0, y1, x0;  // rows [y0, y1); x0 on row y0
    };
    // Held colours and entries at most; a full queue refuses more.
    static constexpr std::size_t kColourCapacity = std::size_t{1} << 18;
    static constexpr std::size_t kEntryCapacity = std::size_t{1} << 14;

    bool HoldPixel(int x, int y, COLORREF colour);
    bool HoldColumn(const PixelBox& box, COLORREF colour);
    // Appends an entry whose colours, if any, follow from the current end of
    // the colours; null when the queue is full.
    Entry* Append(const Entry& entry, std::size_t colours);
    // Colours for the entry just appended, bits 24 to 31 cleared.
    void AppendColours(const COLORREF* colours, std::size_t count);
    bool HasRoom(std::size_t colours) const { return colours_.size() + colours <= kColourCapacity; }

    void WriteRows(const PixelRows& pixels, const Entry& e, int top, int bottom) const;
    void WriteColumns(const PixelRows& pixels, std::size_t first, std::size_t end, int top, int bottom);
    void SortColumnsSideBySide();
    // A band's row: lines [lo, lo + n) of it cross the row, the first at x;
    // n is 0 where none does.
    struct BandRow {
        int x;
        std::ptrdiff_t lo;
        std::size_t n;
    };
    BandRow BandRowOf(const Entry& e, int y) const;
    // Whether row y is row, with its lines moved on by lo: a look at the
    // lines at its ends instead of a search through them all.
    bool BandRowIs(const Entry& e, int y, const BandRow& row) const;

    // Held colours: room for kColourCapacity, allocated once and not cleared.
    class Colours {
    public:
        std::size_t size() const { return size_; }
        const COLORREF* data() const { return data_.get(); }
        void push_back(COLORREF colour) { Room()[size_++] = colour; }
        // Room for count more, taken.
        COLORREF* Take(std::size_t count) {
            COLORREF* at = Room() + size_;
            size_ += count;
            return at;
        }
        void clear() { size_ = 0; }

    private:
        COLORREF* Room() {
            if (!data_) data_.reset(new COLORREF[kColourCapacity]);
            return data_.get();
        }
        std::unique_ptr<COLORREF[]> data_;
        std::size_t size_ = 0;
    };

    std::vector<Entry> entries_;
    std::vector<BandLine> bandLines_;
    Colours colours_;
    // The last pixel the caller wrote at once, to notice a column being drawn.
    int lastX_ = -2, lastY_ = -2;
    HeldDrawingCounts counts_;
    // Scratch of WriteOut, kept to avoid allocating on every write-out.
    struct HeldColumn {
        int x, y0, y1;
        const COLORREF* colours;  // row y's colour at colours[y]
    };
    std::vector<std::uint32_t> byStart_, active_;
    std::vector<HeldColumn> columns_;
    std::vector<COLORREF> interleaved_;
};

}  // namespace vemora
