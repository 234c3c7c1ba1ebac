#include "vemora/raster/surface.h"

#include "pixel_kernels.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vemora {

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

namespace {

// Large surfaces ask for huge pages: column-wise drawing and the pixel
// filters' column walks then stay within a few translation entries instead of
// missing one per row. Only an advice; the kernel may decline it.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.reserve(count);  // allocated, not yet touched: the advice applies to the first touch
    if (count * sizeof(COLORREF) >= (std::size_t{4} << 20))
        AdviseHugePages(pixels_.data(), count * sizeof(COLORREF));
    pixels_.assign(count, fill & 0x00FFFFFFu);
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), pixels_(other.Pixels()) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        Settle();
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.Pixels();
    }
    return *this;
}

void Surface::FillBox(const PixelBox& box, COLORREF colour) {
    if (box.Empty()) return;
    const PixelRows rows = Access();
    const COLORREF c = colour & 0x00FFFFFFu;
    const auto n = static_cast<std::size_t>(box.right - box.left);
    ActivePixelKernels().fillRows(rows.Row(box.top) + box.left, rows.stride, static_cast<std::size_t>(box.bottom - box.top),
                                  n, &c, 0);
}

}  // namespace vemora
