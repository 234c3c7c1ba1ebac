/// \file
/// What a device context draws on. CDC takes the effects' operations, records
/// them when asked, and hands each to its device: RasterDevice draws on a
/// software Surface; other devices hand the same operations to a platform's
/// own drawing API. A device keeps the drawing state (clip, pen, current
/// position, background mode and colour, saved states) itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

/// A run of FillSolidRect calls of one size, as a gradient issues them: call i
/// fills the rectangle at (x + i * dx, y + i * dy), cx wide and cy high, in
/// colour i. Every position must fit in 32 bits.
struct FillRun {
    /// Column of the first call.
    int x = 0, y = 0;
    /// \var y
    /// Row of the first call.

    /// Columns from each call to the next.
    int dx = 0, dy = 0;
    /// \var dy
    /// Rows from each call to the next.

    /// Width of every call, as FillSolidRect takes it.
    int cx = 0, cy = 0;
    /// \var cy
    /// Height of every call, as FillSolidRect takes it.

    /// Number of calls.
    std::size_t count = 0;

    /// The x of call i.
    int X(std::size_t i) const { return static_cast<int>(x + static_cast<std::int64_t>(i) * dx); }
    /// The y of call i.
    int Y(std::size_t i) const { return static_cast<int>(y + static_cast<std::int64_t>(i) * dy); }
};

/// How a pixel filter recolours a pixel, as tables of results: each channel
/// byte of the old colour through its own table (separable), or every channel
/// c through byGrey[grey * 256 + c], grey being (red + green + blue) / 3.
/// The new colour has bits 24 to 31 clear.
struct PixelTables {
    /// The new red for each old red: 256 entries, when separable.
    const std::uint8_t* red = nullptr;  // 256 entries each, when separable
    /// The new green for each old green: 256 entries, when separable.
    const std::uint8_t* green = nullptr;
    /// The new blue for each old blue: 256 entries, when separable.
    const std::uint8_t* blue = nullptr;
    /// The new channel for each grey and old channel: 65536 entries, or null
    /// when separable.
    const std::uint8_t* byGrey = nullptr;  // 65536 entries, or null when separable
    /// Optional with byGrey, when it holds: 1022 entries, shifts in the first
    /// 511 and steps in the rest, with byGrey[grey * 256 + c] == (grey +
    /// greyShift[k] + (c > greyShift[511 + k] ? 1 : 0)) mod 256 for every grey
    /// and c, k being c - grey + 255. A device can then look up by the
    /// channel's distance from grey alone.
    const std::uint8_t* greyShift = nullptr;

    /// The new colour of a pixel whose colour was old.
    COLORREF Apply(COLORREF old) const {
        const unsigned r = old & 0xFFu, g = (old >> 8) & 0xFFu, b = (old >> 16) & 0xFFu;
        if (byGrey != nullptr) {
            const std::uint8_t* row = byGrey + (r + g + b) / 3 * 256;
            return COLORREF{row[r]} | (COLORREF{row[g]} << 8) | (COLORREF{row[b]} << 16);
        }
        return COLORREF{red[r]} | (COLORREF{green[g]} << 8) | (COLORREF{blue[b]} << 16);
    }
};

/// What a pixel walk saw of a pixel it reached: its old colour (CLR_INVALID
/// when it could not be read), or kSkippedPixel when PtVisible turned it away.
constexpr COLORREF kSkippedPixel = 0xFE000000u;

/// The drawing operations a CDC hands on, and the drawing state they work
/// in: the interface a device implements to be drawn on by the effects.
///
/// Coordinates are device pixels; rectangles are half-open. Every operation
/// must be safe for any argument: a device clips to what it may touch.
class VEMORA_RASTER_API DcDevice {
public:
    /// Devices are owned through this interface (CDC holds one).
    virtual ~DcDevice() = default;

    /// The software surface the device draws on, or null when it draws on
    /// something else.
    virtual Surface* GetSurface() { return nullptr; }
    /// Hands on drawing the device has accepted but not yet carried out. The
    /// device's own reads never need it.
    virtual void Flush() {}

    /// Narrows what the device may ever touch, as a paint of part of a window
    /// does; no later clip selection can widen it again.
    virtual void LimitToUpdateRect(const RECT& update) = 0;

    /// Paints the normalised rectangle between x and x + cx, y and y + cy
    /// (a negative extent paints towards smaller coordinates), clipped; sets
    /// the background colour to the colour.
    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) = 0;
    /// The calls of the run, in order: FillSolidRect for each. A device may
    /// carry them out any way that leaves the same pixels and state.
    virtual void FillSolidRects(const FillRun& run, const COLORREF* colours);
    /// Several runs, in order: FillSolidRects for each, run r in colours[r].
    /// A device may carry them out any way that leaves the same pixels and
    /// state; a frame's strips come so, and can be written side by side.
    virtual void FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count);

    /// Returns the pen selected before, or null (selecting nothing) when pen
    /// holds no pen object.
    virtual CPen* SelectObject(CPen* pen) = 0;
    /// Makes (x, y) the current position and returns the one before.
    virtual POINT MoveTo(int x, int y) = 0;
    /// Draws from the current position to (x, y), end point excluded, with the
    /// selected pen, and makes (x, y) the current position.
    virtual BOOL LineTo(int x, int y) = 0;
    /// Where the next LineTo starts.
    virtual POINT GetCurrentPosition() const = 0;
    /// The colour of the selected pen.
    virtual COLORREF GetPenColour() const = 0;

    /// Saves the drawing state (clip, pen, current position, background mode
    /// and colour) on a stack and returns its level, counted from 1.
    virtual int SaveDC() = 0;
    /// A positive level restores that saved state and drops every state saved
    /// after it; a negative one counts back from the latest save. FALSE, with
    /// nothing restored, for a level that was never saved.
    virtual BOOL RestoreDC(int savedDC) = 0;

    /// Opens a path, dropping any path before it; nothing is drawn while it
    /// is open.
    virtual BOOL BeginPath() = 0;
    /// Closes the open path; FALSE when none is open.
    virtual BOOL EndPath() = 0;
    /// Inside an open path adds the rectangle to it; paths hold one rectangle,
    /// a later one replacing it.
    virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
    /// The rectangle the closed path holds, which SelectClipPath would select;
    /// false when there is no closed path or it holds no rectangle.
    virtual bool ClosedPathRectangle(RECT* rect) const = 0;
    /// Selects the closed path as clip region and uses it up: RGN_AND
    /// intersects it with the clip, RGN_COPY makes it the clip. A Rectangle
    /// path admits l <= x <= r - 2, t <= y <= b - 2.
    virtual BOOL SelectClipPath(int mode) = 0;

    /// Sets the background mode, TRANSPARENT or OPAQUE, and returns the one
    /// before; 0, changing nothing, for any other mode.
    virtual int SetBkMode(int mode) = 0;
    /// The background mode.
    virtual int GetBkMode() const = 0;
    /// Sets the background colour and returns the one before.
    virtual COLORREF SetBkColor(COLORREF colour) = 0;
    /// The background colour, as last set (FillSolidRect sets it too).
    virtual COLORREF GetBkColor() const = 0;

    /// The colour of pixel (x, y); CLR_INVALID outside the clip region.
    virtual COLORREF GetPixel(int x, int y) = 0;
    /// Sets pixel (x, y) and returns the colour it got (bits 24 to 31
    /// clear); CLR_INVALID, with nothing drawn, outside the clip region.
    virtual COLORREF SetPixel(int x, int y, COLORREF colour) = 0;
    /// Whether pixel (x, y) lies inside the clip region.
    virtual BOOL PtVisible(int x, int y) = 0;
    /// The smallest rectangle around the clip region; NULLREGION when empty.
    virtual int GetClipBox(RECT* rect) const = 0;

    /// A pixel filter's walk over walked, column by column (x outer, y inner):
    /// each pixel is asked PtVisible first when askVisible (and skipped when
    /// it is not), read with GetPixel, recoloured through tables and written
    /// back with SetPixel. Every pixel depends only on its own old colour. When
    /// seen is not null it receives what the walk saw of every pixel, row by
    /// row (walked's width per row), for a recorder. By default the calls
    /// themselves; a device may carry the walk out any way that leaves the
    /// same pixels.
    virtual void RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables,
                                std::vector<COLORREF>* seen);
};

}  // namespace vemora
