#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace vemora {

namespace {

// libpng reports errors by calling back and never returning; the callback
// jumps back to the setjmp in WriteRows with the message and, for a failed
// write, the errno of that write.
struct PngFailure {
    std::jmp_buf jump;
    char message[256] = "";
    int savedErrno = 0;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->savedErrno = errno;
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void PackRgbRow(const COLORREF* pixels, int width, png_byte* row) {
    for (int x = 0; x < width; ++x) {
        row[3 * x] = GetRValue(pixels[x]);
        row[3 * x + 1] = GetGValue(pixels[x]);
        row[3 * x + 2] = GetBValue(pixels[x]);
    }
}

// Everything with a destructor lives in the caller: a longjmp out of libpng
// must not skip one.
bool WriteRows(FILE* file, const Surface& surface, png_byte* row, PngFailure* failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, IgnorePngWarning);
    if (png == nullptr) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (setjmp(failure->jump) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (info == nullptr) png_error(png, "out of memory");
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Speed before the last bytes of size: an 8192x8192 canvas is 192 MiB of
    // pixels, and libpng's defaults (every filter tried on every row, zlib
    // level 6) took longer to write them than the bands took to paint. The
    // Up filter alone and zlib's fastest level write them 3 to 4 times as
    // fast, in files 2 to 3 times as large (still a few hundredths of the
    // pixels' size): our pictures are gradients, whose rows differ little
    // from the rows above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    // Rows are packed one at a time: no second full-size image is held.
    for (int y = 0; y < surface.Height(); ++y) {
        PackRgbRow(surface.Row(y), surface.Width(), row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(FILE* file, const Surface& surface, std::string* problem) {
    std::vector<png_byte> row(static_cast<std::size_t>(surface.Width()) * 3);
    PngFailure failure;
    if (WriteRows(file, surface, row.data(), &failure)) return true;
    // A failed write of the file is worth its system reason more than
    // libpng's generic message.
    *problem = std::ferror(file) && failure.savedErrno != 0 ? std::strerror(failure.savedErrno)
                                                            : failure.message;
    return false;
}

}  // namespace vemora
