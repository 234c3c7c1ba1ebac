// The device over a software Surface: our own implementation of the drawing
// rules the effects rely on. Every operation is bounded by the surface for any
// argument.
//
// Thin fills (one-pixel columns, and rows and single pixels while columns
// wait) and 45-degree pen lines can be held back, already clipped and in
// their final colours, and written out later in row order: a band of columns
// then fills the surface row by row instead of striding down it one pixel per
// row. Everything held back is written out, in the order it was drawn, before
// any other write, any pixel read, the surface's own accessors and the end of
// the device, so what anyone sees is exactly what drawing each operation at
// once gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/dc_device.h"
#include "vemora/raster/surface.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

class VEMORA_RASTER_API RasterDevice final : public DcDevice, private PendingSurfaceWrites {
public:
    // A device over the whole surface, which must outlive it.
    explicit RasterDevice(Surface* surface);
    RasterDevice(const RasterDevice&) = delete;
    RasterDevice& operator=(const RasterDevice&) = delete;
    ~RasterDevice() override;

    // The surface, with everything drawn so far written to it.
    Surface* GetSurface() {
        Flush();
        return surface_;
    }

    // Whether thin fills may be held back (the default). Off, every
    // operation is written to the surface as it is applied; turning it off
    // writes out what is held.
    void SetDeferring(bool deferring);
    void Flush() {
        if (!entries_.empty()) WriteOut();
    }

    void LimitToUpdateRect(const RECT& update) override;

    // Paints the normalised rectangle between x and x + cx, y and y + cy (a
    // negative extent paints towards smaller coordinates); sets the
    // background colour to the colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override {
        if (cx == 1 && cy == 1 && state_.clip.Contains(x, y)) {
            state_.bkColor = colour;
            FillPixel(x, y, colour & 0x00FFFFFFu);
        } else {
            FillRect(x, y, cx, cy, colour);
        }
    }

    CPen* SelectObject(CPen* pen) override;
    POINT MoveTo(int x, int y) override;
    // Draws from the current position to (x, y), end point excluded, with the
    // selected pen, and makes (x, y) the current position.
    BOOL LineTo(int x, int y) override;
    POINT GetCurrentPosition() const override { return state_.position; }
    COLORREF GetPenColour() const override { return state_.pen.colour; }

    int SaveDC() override;
    // A positive level restores that saved state and drops every state saved
    // after it; a negative one counts back from the latest save.
    BOOL RestoreDC(int savedDC) override;

    BOOL BeginPath() override;
    BOOL EndPath() override;
    // Inside an open path adds the rectangle to it and draws nothing; paths
    // hold one rectangle, a later one replaces it. Outside a path nothing is
    // drawn either: no caller fills shapes with a brush.
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    // Selects the closed path as clip region: RGN_AND intersects it with the
    // clip, RGN_COPY makes it the clip (within the update rectangle); other
    // modes fail. A Rectangle path admits l <= x <= r - 2, t <= y <= b - 2.
    BOOL SelectClipPath(int mode) override;

    int SetBkMode(int mode) override;
    int GetBkMode() const override { return state_.bkMode; }
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF GetBkColor() const override { return state_.bkColor; }

    COLORREF GetPixel(int x, int y) override {
        if (!state_.clip.Contains(x, y)) return CLR_INVALID;
        if (surface_->pending_ != nullptr) surface_->Settle();
        return surface_->RawRow(y)[x];
    }
    COLORREF SetPixel(int x, int y, COLORREF colour) override {
        if (!state_.clip.Contains(x, y)) return CLR_INVALID;
        if (surface_->pending_ != nullptr) surface_->Settle();
        surface_->RawRow(y)[x] = colour & 0x00FFFFFFu;
        return colour & 0x00FFFFFFu;
    }
    BOOL PtVisible(int x, int y) override { return state_.clip.Contains(x, y) ? TRUE : FALSE; }
    // The smallest rectangle around the clip region; NULLREGION when empty.
    int GetClipBox(RECT* rect) const override;

private:
    struct State {
        PixelBox clip;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        CPen* selectedPen = nullptr;
        GdiObjectData pen{PS_SOLID, 1, RGB(0, 0, 0)};
        POINT position{0, 0};
    };

    // One held-back piece of drawing, clipped, covering rows [y0, y1). Row y
    // of it, d = y - y0 rows down:
    //   kSolid:   [x0, x1) in colour;
    //   kRow:     pixels x0, x0 + step, ... below x1 in colours[first ...],
    //             the same on every row;
    //   kColumn:  pixel x0 in colours[first + d];
    //   kDiagonal: pixel x0 + step * d in colour (step is 1 or -1);
    //   kBand:    45-degree lines bandLines[band ...], count of them, each one
    //             pixel right of the one before on every row both cover, in
    //             colours[first ...]; their first and last rows both grow
    //             (order 1) or both shrink (order -1) from line to line, so
    //             the lines on a row are a run and the row one copy.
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
    // Held-back colours at most; a full queue is written out.
    static constexpr std::size_t kColourCapacity = std::size_t{1} << 18;
    static constexpr std::size_t kEntryCapacity = std::size_t{1} << 14;

    void WriteOut() override;
    // An entry being written out, moved on row by row: its pixels on the
    // current row start at x, in *colour (kFill, kPixel) or colours from
    // colour on (kCopy, kSpaced: every step-th pixel).
    struct Cursor {
        enum Kind : std::uint8_t { kPixel, kFill, kCopy, kSpaced, kBand, kDone };
        Kind kind;
        int x, xAdvance;
        int width, step;
        const COLORREF* colour;
        int colourAdvance;
        int last;  // the entry's last row in the order rows are written
        std::uint32_t index;
    };
    Cursor CursorOf(std::uint32_t index, bool downwards) const;
    void Sweep(const std::vector<std::uint32_t>& order, bool downwards);
    void WriteBandRow(const Entry& e, int y, COLORREF* row) const;
    void HoldDiagonal(int top, int rows, int x, int step, COLORREF colour);

    // A pixel inside the clip, colour with bits 24 to 31 cleared. Written at
    // once unless something is held back or it continues a column just
    // drawn; a pixel right below the previous one starts a held-back column.
    void FillPixel(int x, int y, COLORREF colour) {
        if (!entries_.empty()) {
            Entry& e = entries_.back();
            if (e.kind == Entry::kColumn && e.x0 == x && e.y1 == y && colourCount_ < kColourCapacity) {
                colours_[colourCount_++] = colour;
                ++e.y1;
                return;
            }
            if (e.kind == Entry::kRow && e.y0 == y && e.y1 == y + 1 && e.x1 == x && e.step == 1 &&
                colourCount_ < kColourCapacity) {
                colours_[colourCount_++] = colour;
                ++e.x1;
                return;
            }
            HoldPixel(x, y, colour);
            return;
        }
        if (deferring_ && x == lastX_ && y == lastY_ + 1) {
            HoldPixel(x, y, colour);
            return;
        }
        if (surface_->pending_ != nullptr) surface_->Settle();
        surface_->RawRow(y)[x] = colour;
        lastX_ = x;
        lastY_ = y;
    }
    void HoldPixel(int x, int y, COLORREF colour);
    void FillRect(int x, int y, int cx, int cy, COLORREF colour);
    // A clipped, non-empty box: held back when thin, written at once
    // otherwise.
    void PlaceBox(const PixelBox& box, COLORREF colour);
    bool MayHold();
    Entry& Hold(Entry entry);

    void DrawPenLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     COLORREF colour);

    Surface* surface_;
    PixelBox limit_;  // what the device may touch at all
    State state_;
    std::vector<State> saved_;
    CPen stockPen_;
    bool pathOpen_ = false;
    bool pathClosed_ = false;
    bool pathHasRect_ = false;
    RECT pathRect_{0, 0, 0, 0};

    bool deferring_ = true;
    // The last pixel written at once, to notice a column being drawn.
    int lastX_ = -2, lastY_ = -2;
    std::vector<Entry> entries_;
    std::vector<BandLine> bandLines_;
    std::unique_ptr<COLORREF[]> colours_;
    std::size_t colourCount_ = 0;
    // Scratch of WriteOut, kept to avoid allocating on every write-out.
    std::vector<std::uint32_t> down_, up_;
    std::vector<Cursor> active_, merged_;
};

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
