// Reading PNG files back, for tests that check what the renderer wrote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vemora/raster/wintypes.h"

namespace vemora {

// A PNG read back: its pixels as COLORREFs, row by row.
struct PngImage {
    int width = 0;
    int height = 0;
    bool rgb8 = false;  // whether the file itself is 8-bit RGB without alpha
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Reads any PNG, converting it to 8-bit RGB. Returns false and the reason in
// *problem if the file is missing or not a PNG.
bool ReadPng(const std::string& path, PngImage* image, std::string* problem);

}  // namespace vemora
