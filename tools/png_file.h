// PNG files of a surface: 8-bit RGB, pixel (x, y) holding the red, green and
// blue channels of the COLORREF there.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/wintypes.h"

// Writes the surface to an open file. Returns false and the reason in
// *problem if libpng or the file fails; the file is then incomplete.
bool WritePng(FILE* file, const Surface& surface, std::string* problem);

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
