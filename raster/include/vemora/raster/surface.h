// A true-colour software raster: the pixels behind a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemora/raster/wintypes.h"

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
PixelBox IntersectBox(const PixelBox& box, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1);

class Surface {
public:
    static constexpr int kMaxSide = 16384;

    // Sides are clamped to 0 .. kMaxSide.
    Surface(int width, int height, COLORREF fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelBox Bounds() const { return PixelBox{0, 0, width_, height_}; }

    COLORREF* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const COLORREF* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    // Unchecked; (x, y) must lie inside Bounds().
    COLORREF At(int x, int y) const { return Row(y)[x]; }
    void Put(int x, int y, COLORREF c) { Row(y)[x] = c; }

    // Span fills: the box must lie inside Bounds(). Bits 24 to 31 are cleared.
    void FillBox(const PixelBox& box, COLORREF colour);
    void Clear(COLORREF colour) { FillBox(Bounds(), colour); }

    const std::vector<COLORREF>& Pixels() const { return pixels_; }

private:
    std::size_t stride() const { return static_cast<std::size_t>(width_); }

    int width_;
    int height_;
    std::vector<COLORREF> pixels_;
};
