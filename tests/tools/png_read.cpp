/*
 * Decodes a PNG with libpng's simplified API: the begin call reads the header, the finish call
 * converts the pixels to packed 8-bit RGB, and each byte triple becomes one COLORREF in row order.
 */
#include "png_read.h"

#include <png.h>

#include <cstring>

namespace vemora {

bool ReadPng(const std::string& path, PngImage* image, std::string* problem) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        *problem = png.message;
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    // The file's own format is known only until the next line replaces it with the one wanted.
    image->rgb8 = png.format == PNG_FORMAT_RGB;
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        *problem = png.message;
        png_image_free(&png);
        return false;
    }
    image->pixels.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return true;
}

}  // namespace vemora
