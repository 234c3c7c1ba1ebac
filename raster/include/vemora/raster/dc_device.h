// What a device context draws on. CDC takes the effects' operations, records
// them when asked, and hands each to its device: RasterDevice draws on a
// software Surface; other devices hand the same operations to a platform's
// own drawing API. A device keeps the drawing state (clip, pen, current
// position, background mode and colour, saved states) itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

// A run of FillSolidRect calls of one size, as a gradient issues them: call i
// fills the rectangle at (x + i * dx, y + i * dy), cx wide and cy high, in
// colour i. Every position must fit in 32 bits.
struct FillRun {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    int cx = 0, cy = 0;
    std::size_t count = 0;

    int X(std::size_t i) const { return static_cast<int>(x + static_cast<std::int64_t>(i) * dx); }
    int Y(std::size_t i) const { return static_cast<int>(y + static_cast<std::int64_t>(i) * dy); }
};

// How a pixel filter recolours a pixel, as tables of results: each channel
// byte of the old colour through its own table (separable), or every channel
// c through byGrey[grey * 256 + c], grey being (red + green + blue) / 3.
// The new colour has bits 24 to 31 clear.
struct PixelTables {
    const std::uint8_t* red = nullptr;  // 256 entries each, when separable
    const std::uint8_t* green = nullptr;
    const std::uint8_t* blue = nullptr;
    const std::uint8_t* byGrey = nullptr;  // 65536 entries, or null when separable
    // Optional with byGrey, when it holds: 1022 entries, shifts in the first
    // 511 and steps in the rest, with byGrey[grey * 256 + c] == (grey +
    // greyShift[k] + (c > greyShift[511 + k] ? 1 : 0)) mod 256 for every grey
    // and c, k being c - grey + 255. A device can then look up by the
    // channel's distance from grey alone.
    const std::uint8_t* greyShift = nullptr;

    COLORREF Apply(COLORREF old) const {
        const unsigned r = old & 0xFFu, g = (old >> 8) & 0xFFu, b = (old >> 16) & 0xFFu;
        if (byGrey != nullptr) {
            const std::uint8_t* row = byGrey + (r + g + b) / 3 * 256;
            return COLORREF{row[r]} | (COLORREF{row[g]} << 8) | (COLORREF{row[b]} << 16);
        }
        return COLORREF{red[r]} | (COLORREF{green[g]} << 8) | (COLORREF{blue[b]} << 16);
    }
};

// What a pixel walk saw of a pixel it reached: its old colour (CLR_INVALID
// when it could not be read), or kSkippedPixel when PtVisible turned it away.
constexpr COLORREF kSkippedPixel = 0xFE000000u;

class VEMORA_RASTER_API DcDevice {
public:
    virtual ~DcDevice() = default;

    // The software surface the device draws on, or null when it draws on
    // something else.
    virtual Surface* GetSurface() { return nullptr; }
    // Hands on drawing the device has accepted but not yet carried out. The
    // device's own reads never need it.
    virtual void Flush() {}

    // Narrows what the device may ever touch, as a paint of part of a window
    // does; no later clip selection can widen it again.
    virtual void LimitToUpdateRect(const RECT& update) = 0;

    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) = 0;
    // The calls of the run, in order: FillSolidRect for each. A device may
    // carry them out any way that leaves the same pixels and state.
    virtual void FillSolidRects(const FillRun& run, const COLORREF* colours);

    // Returns the pen selected before, or null (selecting nothing) when pen
    // holds no pen object.
    virtual CPen* SelectObject(CPen* pen) = 0;
    virtual POINT MoveTo(int x, int y) = 0;
    virtual BOOL LineTo(int x, int y) = 0;
    virtual POINT GetCurrentPosition() const = 0;
    // The colour of the selected pen.
    virtual COLORREF GetPenColour() const = 0;

    virtual int SaveDC() = 0;
    virtual BOOL RestoreDC(int savedDC) = 0;

    virtual BOOL BeginPath() = 0;
    virtual BOOL EndPath() = 0;
    virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
    // The rectangle the closed path holds, which SelectClipPath would select;
    // false when there is no closed path or it holds no rectangle.
    virtual bool ClosedPathRectangle(RECT* rect) const = 0;
    virtual BOOL SelectClipPath(int mode) = 0;

    virtual int SetBkMode(int mode) = 0;
    virtual int GetBkMode() const = 0;
    virtual COLORREF SetBkColor(COLORREF colour) = 0;
    virtual COLORREF GetBkColor() const = 0;

    virtual COLORREF GetPixel(int x, int y) = 0;
    virtual COLORREF SetPixel(int x, int y, COLORREF colour) = 0;
    virtual BOOL PtVisible(int x, int y) = 0;
    virtual int GetClipBox(RECT* rect) const = 0;

    // A pixel filter's walk over walked, column by column (x outer, y inner):
    // each pixel is asked PtVisible first when askVisible (and skipped when
    // it is not), read with GetPixel, recoloured through tables and written
    // back with SetPixel. Every pixel depends only on its own old colour. When
    // seen is not null it receives what the walk saw of every pixel, row by
    // row (walked's width per row), for a recorder. By default the calls
    // themselves; a device may carry the walk out any way that leaves the
    // same pixels.
    virtual void RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables,
                                std::vector<COLORREF>* seen);
};

}  // namespace vemora
