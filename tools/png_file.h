// PNG files of a surface: 8-bit RGB, pixel (x, y) holding the red, green and
// blue channels of the COLORREF there. Written with libpng and zlib, the
// rows compressed on several threads (png_file.cpp), or
// on Windows by the platform's imaging component (png_file_wic.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

// Writes the surface to an open file, compressing on up to `threads`
// threads (as PaintThreads reads it: 0 for one per processor) where the
// encoder can. Returns false and the reason in *problem if the encoder or
// the file fails; the file is then incomplete.
bool WritePng(FILE* file, const Surface& surface, std::string* problem, int threads = 0);

}  // namespace vemora
