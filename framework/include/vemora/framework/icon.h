// Icons: an icon file (a directory of images, each an uncompressed bitmap of
// 4, 8, 24 or 32 bits per pixel followed by its one-bit transparency mask),
// its decoding into plain pixels, and (where the platform has none of its
// own) LoadIcon, which picks the image of the system's large-icon size with
// the most colours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vemora/framework/resources.h"
#include "vemora/framework/window_types.h"

namespace vemora {

// One entry of the file's directory, as stored.
struct IconDirectoryEntry {
    int width;       // 0 in the file stands for 256
    int height;
    int colourCount;  // 0 for 256 colours or more
    int planes;
    int bitCount;
    std::uint32_t bytesInRes;
    std::uint32_t imageOffset;
};

// The bitmap header at the start of an image, as stored.
struct IconBitmapHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;  // twice the image's height: colour bits and mask
    int planes;
    int bitCount;
    std::uint32_t compression;
    std::uint32_t coloursUsed;
};

// One image, decoded: rows top-down, 0xAARRGGBB, alpha 0 where the mask
// marks the pixel transparent and 255 elsewhere (for 32-bit images the
// stored alpha, cleared where the mask is set).
struct IconImage {
    IconDirectoryEntry entry;
    IconBitmapHeader header;
    int paletteSize;  // colours in the stored palette
    int width;
    int height;
    std::vector<std::uint32_t> argb;
    std::vector<bool> transparent;  // the mask, top-down
};

// Parses and decodes a whole icon file. Any malformed or unsupported part
// (compressed images, an image outside the file, a header that disagrees with
// its directory entry) rejects the file.
std::optional<std::vector<IconImage>> ParseIconFile(std::span<const std::uint8_t> bytes);

#ifndef _WIN32
// On Windows icons are the platform's: HICON, GetSystemMetrics and LoadIcon
// come from <windows.h>. Elsewhere:

// What an icon handle refers to: one image. Handles stay valid for the life
// of the process; they are shared and never destroyed by the program.
using HICON = const IconImage*;
using HCURSOR = HICON;

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

// The index of the image of the given size with the most bits per pixel, or
// -1 when no image has that size.
int PickIconImage(std::span<const IconImage> images, int size);

// Loads icon group name (MAKEINTRESOURCE(id)) of module at the large-icon
// size. Null when the module has no such group, the group cannot be decoded
// or holds no image of that size. Repeated loads return the same handle.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);

#endif  // _WIN32

}  // namespace vemora
