// What a device context draws on. CDC takes the effects' operations, records
// them when asked, and hands each to its device: RasterDevice draws on a
// software Surface; other devices hand the same operations to a platform's
// own drawing API. A device keeps the drawing state (clip, pen, current
// position, background mode and colour, saved states) itself.
#pragma once

#include "vemora/export.h"
#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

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
};

}  // namespace vemora
