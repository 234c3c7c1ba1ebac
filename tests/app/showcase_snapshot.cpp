// Test helper: the showcase painted off screen, as the dialog's first paint
// paints it (background erased, then the showcase), written as a binary PPM;
// and the dialog's client size.
//   vemora_showcase_snapshot size [DPI]          prints "WIDTH HEIGHT"
//   vemora_showcase_snapshot paint W H OUT.ppm   writes the picture
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialog_metrics.h"
#include "vemora/showcase/showcase.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

using namespace vemora;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vemora_showcase_snapshot size [DPI]\n"
                 "       vemora_showcase_snapshot paint WIDTH HEIGHT OUT.ppm\n");
    return 2;
}

bool WritePpm(const Surface& surface, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", surface.Width(), surface.Height());
    std::vector<unsigned char> row(static_cast<std::size_t>(surface.Width()) * 3);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const COLORREF c = surface.At(x, y);
            row[3 * x] = GetRValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetBValue(c);
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "size") == 0 && argc <= 3) {
        const SIZE size = DialogClientSize(argc == 3 ? std::atoi(argv[2]) : 96);
        std::printf("%d %d\n", size.cx, size.cy);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "paint") == 0) {
        const int width = std::atoi(argv[2]);
        const int height = std::atoi(argv[3]);
        if (width <= 0 || height <= 0 || width > Surface::kMaxSide || height > Surface::kMaxSide)
            return Usage();
        Surface surface(width, height, kDialogBackground);
        CDC dc(&surface);
        PaintShowcase(&dc, RECT{0, 0, width, height});
        if (!WritePpm(surface, argv[4])) {
            std::perror(argv[4]);
            return 1;
        }
        return 0;
    }
    return Usage();
}
