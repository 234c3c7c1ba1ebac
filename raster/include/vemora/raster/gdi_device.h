/// \file
/// The device over a Windows GDI device context: every operation is the GDI
/// call it names, so the effects paint through the platform's own rules.
/// Windows only, and the one Vemora header that includes `<windows.h>`: a
/// program includes it only when it asks for GDI. Vemora's own value types
/// (RECT, POINT, COLORREF, ...) and the platform's meet here and are
/// converted at this edge.
///
/// Elsewhere the header declares nothing.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/dc_device.h"
#include "vemora/raster/surface.h"

namespace vemora {

// The platform's rectangles and points and Vemora's have the same layout.
/// The platform's rectangle with the same coordinates.
constexpr ::RECT ToWin32(const RECT& r) { return ::RECT{r.left, r.top, r.right, r.bottom}; }
/// Vemora's rectangle with the same coordinates as the platform's.
constexpr RECT FromWin32(const ::RECT& r) {
    return RECT{static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right),
                static_cast<LONG>(r.bottom)};
}
/// Vemora's point with the same coordinates as the platform's.
constexpr POINT FromWin32(const ::POINT& p) {
    return POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
}

/// A device over a Windows GDI device context (Windows only): every
/// operation is the GDI call it names.
///
/// A CDC over it paints through the platform's own rules, which the tests
/// hold the software raster to, pixel for pixel and operation for operation.
class VEMORA_RASTER_API GdiDevice final : public DcDevice {
public:
    /// A device over dc, which it does not own and which must outlive it. The
    /// clip region the context has now bounds everything the device may touch
    /// (it joins the meta region). The context's state (pen, clip,
    /// background, saved states) is saved here and given back when the
    /// device goes.
    explicit GdiDevice(HDC dc);
    /// Not copyable: the device saves and restores its context's state.
    GdiDevice(const GdiDevice&) = delete;
    /// Not copyable: the device saves and restores its context's state.
    GdiDevice& operator=(const GdiDevice&) = delete;
    /// Gives the context its state from before back and frees the pens the
    /// device made.
    ~GdiDevice() override;

    /// The device context drawn on.
    HDC GetHdc() const { return dc_; }

    /// The update rectangle becomes part of the meta region, which later clip
    /// selections (RGN_COPY included) cannot widen.
    void LimitToUpdateRect(const RECT& update) override;

    /// SetBkColor, then ExtTextOutW with ETO_OPAQUE and no text. Colours are
    /// taken as RGB: bits 24 to 31 are ignored, as by the raster.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;

    CPen* SelectObject(CPen* pen) override;
    POINT MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    POINT GetCurrentPosition() const override;
    COLORREF GetPenColour() const override { return pen_.colour; }

    int SaveDC() override;
    BOOL RestoreDC(int savedDC) override;

    BOOL BeginPath() override;
    BOOL EndPath() override;
    /// Only inside an open path, which holds one rectangle: a later one
    /// replaces it. Outside a path nothing is drawn.
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    bool ClosedPathRectangle(RECT* rect) const override;
    /// RGN_AND or RGN_COPY of the path closed last; a path GDI refuses
    /// because it encloses nothing makes the clip empty.
    BOOL SelectClipPath(int mode) override;

    int SetBkMode(int mode) override;
    int GetBkMode() const override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF GetBkColor() const override { return bkColour_; }

    COLORREF GetPixel(int x, int y) override;
    COLORREF SetPixel(int x, int y, COLORREF colour) override;
    BOOL PtVisible(int x, int y) override;
    int GetClipBox(RECT* rect) const override;

private:
    struct Saved {
        CPen* selectedPen;
        GdiObjectData pen;
        COLORREF bkColour;
    };

    // Makes the meta region the context's own, narrowed to limit_, and keeps
    // the clip region as it was.
    void ApplyLimit();
    // The pen to select for a pen object: itself, or for a colour with bits
    // 24 to 31 set a pen of the plain colour, made once and kept.
    ::HGDIOBJ PenFor(HGDIOBJ pen, const GdiObjectData& data);

    HDC dc_;
    int baseLevel_;  // the context's save level holding its state from before
    PixelBox limit_;
    bool limited_ = false;
    CPen stockPen_;
    CPen* selectedPen_ = nullptr;
    GdiObjectData pen_{PS_SOLID, 1, RGB(0, 0, 0)};
    std::vector<Saved> saved_;
    std::vector<std::pair<COLORREF, ::HPEN>> plainPens_;
    COLORREF bkColour_ = RGB(255, 255, 255);  // as set, all 32 bits
    bool pathOpen_ = false;
    bool pathClosed_ = false;
    bool pathHasRect_ = false;
    RECT pathRect_{0, 0, 0, 0};
};

/// A 32-bit top-down DIB section selected into a memory device context of its
/// own: the off-screen picture the renderer and the tests paint through GDI.
/// Windows only.
class VEMORA_RASTER_API DibSection {
public:
    /// A picture of width by height pixels. Sides are clamped to 0 to
    /// Surface::kMaxSide; check Valid().
    DibSection(int width, int height);
    /// Not copyable: the section owns its bitmap and memory context.
    DibSection(const DibSection&) = delete;
    /// Not copyable: the section owns its bitmap and memory context.
    DibSection& operator=(const DibSection&) = delete;
    /// Frees the bitmap and the memory context.
    ~DibSection();

    /// Whether the bitmap was made: false for a side of 0 or when GDI
    /// refused.
    bool Valid() const { return bits_ != nullptr; }
    /// Width in pixels.
    int Width() const { return width_; }
    /// Height in pixels.
    int Height() const { return height_; }
    /// The memory device context the bitmap is selected into, to draw on,
    /// for instance through a GdiDevice.
    HDC GetHdc() const { return dc_; }
    /// Row-major pixels, 0x00RRGGBB each (blue in the lowest byte).
    std::uint32_t* Bits() { return bits_; }

    /// The picture as a Surface of COLORREF pixels. GDI's batched drawing is
    /// flushed first.
    Surface ToSurface() const;
    /// Sets the picture to the surface's pixels, as far as both reach. GDI's
    /// batched drawing is flushed first.
    void CopyFrom(const Surface& surface);

private:
    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    ::HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace vemora

#endif  // _WIN32
