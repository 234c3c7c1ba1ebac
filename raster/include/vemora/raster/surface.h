// A true-colour software raster: the pixels behind a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

// A half-open box of pixels in surface coordinates. Boxes handed to the span
// fills are already clipped to the surface; the fills make no checks.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return left >= right || top >= bottom; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// Intersection of a box with the half-open range [x0, x1) x [y0, y1) given in
// 64-bit coordinates, so 32-bit extremes can never wrap. Empty results are
// normalised to a zero box.
VEMORA_RASTER_API PixelBox IntersectBox(const PixelBox& box, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1);

// Drawing a device has accepted but not yet written to a surface. Every
// access to the surface's pixels writes it out first, so no reader can see a
// picture that is still on its way.
class VEMORA_RASTER_API PendingSurfaceWrites {
public:
    // Writes everything held back and unmarks the surface.
    virtual void WriteOut() = 0;

protected:
    ~PendingSurfaceWrites() = default;
};

class VEMORA_RASTER_API Surface {
public:
    static constexpr int kMaxSide = 16384;

    // Sides are clamped to 0 .. kMaxSide.
    Surface(int width, int height, COLORREF fill = 0);
    // Copies take the pixels as they are once pending drawing is written out;
    // the copy has none of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    // A device still holding drawing for the surface writes it out first, so
    // it has nothing left to write once the surface is gone.
    ~Surface() { Settle(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelBox Bounds() const { return PixelBox{0, 0, width_, height_}; }

    COLORREF* Row(int y) {
        Settle();
        return RawRow(y);
    }
    const COLORREF* Row(int y) const {
        Settle();
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    // Unchecked; (x, y) must lie inside Bounds().
    COLORREF At(int x, int y) const { return Row(y)[x]; }
    void Put(int x, int y, COLORREF c) { Row(y)[x] = c; }

    // Span fills: the box must lie inside Bounds(). Bits 24 to 31 are cleared.
    void FillBox(const PixelBox& box, COLORREF colour);
    void Clear(COLORREF colour) { FillBox(Bounds(), colour); }

    const std::vector<COLORREF>& Pixels() const {
        Settle();
        return pixels_;
    }

    // Writes out what a device holds back for this surface.
    void Settle() const {
        if (pending_ != nullptr) pending_->WriteOut();
    }

private:
    // The software raster writes through these: it keeps its own held-back
    // drawing in order with its direct writes, and marks the surface while
    // it holds any.
    friend class RasterDevice;
    COLORREF* RawRow(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    void RawFill(const PixelBox& box, COLORREF colour);

    std::size_t stride() const { return static_cast<std::size_t>(width_); }

    int width_;
    int height_;
    std::vector<COLORREF> pixels_;
    mutable PendingSurfaceWrites* pending_ = nullptr;
};

}  // namespace vemora
