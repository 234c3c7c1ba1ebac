#include "vemora/raster/surface.h"

#include <algorithm>

PixelBox IntersectBox(const PixelBox& box, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                      std::int64_t y1) {
    const std::int64_t l = std::max<std::int64_t>(box.left, x0);
    const std::int64_t t = std::max<std::int64_t>(box.top, y0);
    const std::int64_t r = std::min<std::int64_t>(box.right, x1);
    const std::int64_t b = std::min<std::int64_t>(box.bottom, y1);
    if (l >= r || t >= b) return PixelBox{};
    return PixelBox{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                    static_cast<int>(b)};
}

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              fill & 0x00FFFFFFu) {}

void Surface::FillBox(const PixelBox& box, COLORREF colour) {
    if (box.Empty()) return;
    const COLORREF c = colour & 0x00FFFFFFu;
    const auto n = static_cast<std::size_t>(box.right - box.left);
    for (int y = box.top; y < box.bottom; ++y) std::fill_n(Row(y) + box.left, n, c);
}
