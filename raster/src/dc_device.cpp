#include "vemora/raster/dc_device.h"

namespace vemora {

void DcDevice::FillSolidRects(const FillRun& run, const COLORREF* colours) {
    for (std::size_t i = 0; i < run.count; ++i) FillSolidRect(run.X(i), run.Y(i), run.cx, run.cy, colours[i]);
}

void DcDevice::FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count) {
    for (std::size_t r = 0; r < count; ++r) FillSolidRects(runs[r], colours[r]);
}

void DcDevice::RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables,
                              std::vector<COLORREF>* seen) {
    const std::int64_t width = std::int64_t{walked.right} - walked.left;
    const std::int64_t height = std::int64_t{walked.bottom} - walked.top;
    // An empty rectangle returns before seen is touched, so its old contents stay.
    if (width <= 0 || height <= 0) return;
    // Every entry starts as skipped; pixels that fail the visibility test keep that mark.
    if (seen != nullptr) seen->assign(static_cast<std::size_t>(width * height), kSkippedPixel);
    // Columns form the outer loop, so each is walked top to bottom, the order CDC records in.
    for (std::int64_t x = walked.left; x < walked.right; ++x) {
        for (std::int64_t y = walked.top; y < walked.bottom; ++y) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            if (askVisible && !PtVisible(px, py)) continue;
            const COLORREF old = GetPixel(px, py);
            if (seen != nullptr)
                (*seen)[static_cast<std::size_t>((y - walked.top) * width + (x - walked.left))] = old;
            SetPixel(px, py, tables.Apply(old));
        }
    }
}

}  // namespace vemora
