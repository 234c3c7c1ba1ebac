/// \file
/// The device over a software Surface: our own implementation of the drawing
/// rules the effects rely on. Every operation is bounded by the surface for any
/// argument.
#pragma once

#include <memory>

#include "vemora/export.h"
#include "vemora/raster/dc_device.h"
#include "vemora/raster/surface.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

/// The software raster: a device that draws on a Surface, or on pixels the
/// caller owns, by the same rules on every platform.
///
/// The clip region is always a rectangle (the surface, narrowed by the update
/// rectangle and by clip paths), so every clip test is O(1), and no argument,
/// INT_MIN and INT_MAX included, reaches memory outside the pixels.
class VEMORA_RASTER_API RasterDevice final : public DcDevice {
public:
    /// How operations reach the pixels.
    enum class Drawing {
        /// Thin fills and 45-degree lines may be held back and written out
        /// later in row order; the surface's pixels are written out before
        /// anyone reads or writes them, so everyone sees what drawing each
        /// operation at once gives. The default.
        Held,
        /// Every operation is applied at once: the reference the held way is
        /// tested against.
        Immediate,
    };

    /// A device over the whole surface, which must outlive it.
    explicit RasterDevice(Surface* surface, Drawing drawing = Drawing::Held);
    /// A device over pixels the caller owns: pixel (x, y) of bounds is
    /// pixels.Row(y)[x]. The caller keeps them alive and leaves them alone
    /// while the device lives; everything held is written out by Flush and
    /// when the device goes.
    RasterDevice(PixelRows pixels, PixelBox bounds, Drawing drawing = Drawing::Held);
    /// Not copyable: the device holds drawing for its pixels.
    RasterDevice(const RasterDevice&) = delete;
    /// Not copyable: the device holds drawing for its pixels.
    RasterDevice& operator=(const RasterDevice&) = delete;
    /// Writes out everything still held.
    ~RasterDevice() override;

    Surface* GetSurface() override;
    void Flush() override;

    void LimitToUpdateRect(const RECT& update) override;

    /// Paints the normalised rectangle between x and x + cx, y and y + cy (a
    /// negative extent paints towards smaller coordinates); sets the
    /// background colour to the colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;
    void FillSolidRects(const FillRun& run, const COLORREF* colours) override;
    void FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count) override;

    CPen* SelectObject(CPen* pen) override;
    POINT MoveTo(int x, int y) override;
    /// Draws from the current position to (x, y), end point excluded, with the
    /// selected pen, and makes (x, y) the current position.
    BOOL LineTo(int x, int y) override;
    POINT GetCurrentPosition() const override;
    COLORREF GetPenColour() const override;

    int SaveDC() override;
    /// A positive level restores that saved state and drops every state saved
    /// after it; a negative one counts back from the latest save.
    BOOL RestoreDC(int savedDC) override;

    BOOL BeginPath() override;
    BOOL EndPath() override;
    /// Inside an open path adds the rectangle to it and draws nothing; paths
    /// hold one rectangle, a later one replaces it. Outside a path nothing is
    /// drawn either: no caller fills shapes with a brush.
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    bool ClosedPathRectangle(RECT* rect) const override;
    /// Selects the closed path as clip region: RGN_AND intersects it with the
    /// clip, RGN_COPY makes it the clip (within the update rectangle); other
    /// modes fail. A Rectangle path admits l <= x <= r - 2, t <= y <= b - 2.
    BOOL SelectClipPath(int mode) override;

    int SetBkMode(int mode) override;
    int GetBkMode() const override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF GetBkColor() const override;

    /// The colour of pixel (x, y); CLR_INVALID outside the clip region.
    COLORREF GetPixel(int x, int y) override;
    COLORREF SetPixel(int x, int y, COLORREF colour) override;
    BOOL PtVisible(int x, int y) override;
    /// The smallest rectangle around the clip region; NULLREGION when empty.
    int GetClipBox(RECT* rect) const override;
    void RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables,
                        std::vector<COLORREF>* seen) override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
