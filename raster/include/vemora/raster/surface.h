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
VEMORA_RASTER_API PixelBox IntersectBox(const PixelBox& box, std::int64_t x0, std::int64_t y0,
                                        std::int64_t x1, std::int64_t y1);

// Rows of pixels in memory: row y starts at origin + y * stride.
struct PixelRows {
    COLORREF* origin = nullptr;
    std::ptrdiff_t stride = 0;

    COLORREF* Row(int y) const { return origin + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Drawing accepted for a surface but not yet written to its pixels.
class VEMORA_RASTER_API HeldWrites {
public:
    // Writes everything held to the surface's pixels; the holder then lets
    // the surface go (Surface::Release).
    virtual void WriteOut() = 0;

protected:
    ~HeldWrites() = default;
};

class VEMORA_RASTER_API Surface {
public:
    static constexpr int kMaxSide = 16384;

    // Sides are clamped to 0 .. kMaxSide.
    Surface(int width, int height, COLORREF fill = 0);
    // Copies take the pixels as they are once held drawing is written out;
    // the copy has none of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    // A holder still holding drawing for the surface writes it out first, so
    // it has nothing left to write once the surface is gone.
    ~Surface() { Settle(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelBox Bounds() const { return PixelBox{0, 0, width_, height_}; }

    // The one way to the pixels: whatever a holder has not yet written comes
    // first, so no reader sees a picture still on its way and no writer is
    // overtaken by older drawing.
    PixelRows Access() {
        Settle();
        return PixelRows{pixels_.data(), static_cast<std::ptrdiff_t>(width_)};
    }

    COLORREF* Row(int y) { return Access().Row(y); }
    const COLORREF* Row(int y) const { return const_cast<Surface*>(this)->Access().Row(y); }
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

    // Makes holder the one that holds drawing back for this surface; a
    // different holder writes its drawing out first, since it came earlier.
    void Hold(HeldWrites* holder) {
        if (holder_ != holder) {
            Settle();
            holder_ = holder;
        }
    }
    // The holder has nothing left to write.
    void Release(const HeldWrites* holder) {
        if (holder_ == holder) holder_ = nullptr;
    }

private:
    void Settle() const {
        if (holder_ != nullptr) holder_->WriteOut();
    }

    int width_;
    int height_;
    std::vector<COLORREF> pixels_;
    HeldWrites* holder_ = nullptr;
};

}  // namespace vemora
