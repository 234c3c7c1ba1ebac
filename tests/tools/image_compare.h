// Whole-image comparison of a rendered PNG with a surface painted directly.
// On a mismatch it names the first differing pixel and the count, and writes
// the expected image next to the actual one for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "vemora/raster/surface.h"
#include "png_file.h"
#include "png_read.h"

namespace vemora {

// Problems are recorded as non-fatal failures and the image is returned regardless. A caller must
// check the size before reading pixels, as SameImage does.
inline PngImage LoadPng(const std::filesystem::path& path) {
    PngImage image;
    std::string problem;
    EXPECT_TRUE(ReadPng(path.string(), &image, &problem)) << path << ": " << problem;
    EXPECT_TRUE(image.rgb8) << path << " is not 8-bit RGB";
    return image;
}

inline ::testing::AssertionResult SameImage(const std::filesystem::path& actualPath,
                                            const Surface& expected) {
    const PngImage actual = LoadPng(actualPath);
    // Must come before the loops: they walk the expected size and would otherwise ask a smaller
    // image for pixels it does not have.
    if (actual.width != expected.Width() || actual.height != expected.Height())
        return ::testing::AssertionFailure()
               << actualPath << " is " << actual.width << "x" << actual.height << ", expected "
               << expected.Width() << "x" << expected.Height();
    long differing = 0;
    int firstX = -1, firstY = -1;
    // Rows run from the top and x from the left, so the first difference is the topmost one and
    // the leftmost in its row. The counter is raised only for unequal pixels, and its old value is
    // 0 just once.
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (actual.At(x, y) != expected.At(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing == 0) return ::testing::AssertionSuccess();

    std::filesystem::path expectedPath = actualPath;
    // For out.png this gives out.expected.png in the same folder.
    expectedPath.replace_extension(".expected.png");
    if (FILE* file = std::fopen(expectedPath.c_str(), "wb")) {
        std::string ignored;
        WritePng(file, expected, &ignored);
        std::fclose(file);
    }
    char colours[64];
    // Printed as COLORREF values, with red in the lowest byte: RGB(255, 100, 100) shows as
    // 0x6464FF, the notation scripts use. Even two full 8-digit values need only 32 characters
    // with the terminator.
    std::snprintf(colours, sizeof colours, "0x%06X, expected 0x%06X",
                  static_cast<unsigned>(actual.At(firstX, firstY)),
                  static_cast<unsigned>(expected.At(firstX, firstY)));
    return ::testing::AssertionFailure()
           << differing << " pixels differ; first (" << firstX << ", " << firstY << ") is "
           << colours << "; expected image written to " << expectedPath;
}

}  // namespace vemora
