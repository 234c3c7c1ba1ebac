/*
 * Turns the bytes of an icon group into decoded ARGB images and hands out one shared icon for a
 * module and identifier. LoadIcon finds the group in the module, ParseIconFile checks the
 * directory and decodes the entries through DecodeImage, and PickIconImage chooses an image of the
 * size asked for. Parsing is all or nothing: one bad entry rejects the whole group. Reader's
 * accessors check nothing themselves, so a range must pass Has() before it is read.
 */
#include "vemora/framework/icon.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace vemora {

namespace {

constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

// Little-endian reads inside a span; every read is bounds-checked by the
// caller through Has().
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Comparing length with what is left after offset avoids forming offset + length, which could
    // wrap round for a huge length and pass.
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint32_t U8(std::size_t at) const { return bytes_[at]; }
    std::uint32_t U16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::span<const std::uint8_t> Sub(std::size_t at, std::size_t length) const {
        return bytes_.subspan(at, length);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Rows are padded to whole 32-bit words: 48 pixels of 1 bit give (48 + 31) / 32 = 2 words, so 8
// bytes.
std::size_t RowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// The caller must have checked the 16 bytes from at; the byte at offset 3 is skipped.
IconDirectoryEntry ReadEntry(const Reader& file, std::size_t at) {
    IconDirectoryEntry e;
    e.width = static_cast<int>(file.U8(at));
    e.height = static_cast<int>(file.U8(at + 1));
    e.colourCount = static_cast<int>(file.U8(at + 2));
    e.planes = static_cast<int>(file.U16(at + 4));
    e.bitCount = static_cast<int>(file.U16(at + 6));
    e.bytesInRes = file.U32(at + 8);
    e.imageOffset = file.U32(at + 12);
    return e;
}

// Reads up to offset 35, which DecodeImage guarantees by refusing images shorter than the 40-byte
// header.
IconBitmapHeader ReadHeader(const Reader& image) {
    IconBitmapHeader h;
    h.size = image.U32(0);
    h.width = static_cast<std::int32_t>(image.U32(4));
    h.height = static_cast<std::int32_t>(image.U32(8));
    h.planes = static_cast<int>(image.U16(12));
    h.bitCount = static_cast<int>(image.U16(14));
    h.compression = image.U32(16);
    h.coloursUsed = image.U32(32);
    return h;
}

// A directory byte cannot hold 256, so 0 stands for it. The header's height counts colour rows and
// mask rows together: a 32 by 32 entry needs a header of 32 by 64. The exact match also limits
// both sides to 1..256, which keeps the size arithmetic in DecodeImage small, and refuses negative
// heights.
bool HeaderFitsEntry(const IconBitmapHeader& h, const IconDirectoryEntry& e) {
    const int entryWidth = e.width == 0 ? 256 : e.width;
    const int entryHeight = e.height == 0 ? 256 : e.height;
    const bool supportedDepth =
        h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24 || h.bitCount == 32;
    return h.size == kBitmapHeaderSize && h.compression == kUncompressed && supportedDepth &&
           h.planes == 1 && h.width == entryWidth && h.height == 2 * entryHeight;
}

// The colour of pixel x of a stored row, as 0x00RRGGBB.
// An index past the stored palette reads as black.
std::uint32_t StoredColour(const Reader& image, std::size_t row, int x, int bitCount,
                           std::size_t palette, int paletteSize) {
    auto paletteColour = [&](std::uint32_t index) -> std::uint32_t {
        if (index >= static_cast<std::uint32_t>(paletteSize)) return 0;
        return image.U32(palette + 4 * index) & 0xFFFFFFu;  // blue, green, red, unused
    };
    switch (bitCount) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 7 - 2 = 5.
        case 1: return paletteColour((image.U8(row + x / 8) >> (7 - x % 8)) & 1u);
        // Even pixels are in the high half of the byte: x = 5 reads the low half of byte 2.
        case 4: return paletteColour((image.U8(row + x / 2) >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
        case 8: return paletteColour(image.U8(row + x));
        // Read as two bytes and one, because a 32-bit read would take in a byte past this pixel.
        case 24: {
            const std::size_t at = row + 3 * static_cast<std::size_t>(x);
            return image.U16(at) | (image.U8(at + 2) << 16);
        }
        default: return image.U32(row + 4 * static_cast<std::size_t>(x));  // 32: with alpha
    }
}

std::optional<IconImage> DecodeImage(const Reader& file, const IconDirectoryEntry& entry) {
    if (!file.Has(entry.imageOffset, entry.bytesInRes) || entry.bytesInRes < kBitmapHeaderSize)
        return std::nullopt;
    // Offsets from here on count from the image's own first byte, and Has() stops at bytesInRes
    // rather than at the end of the file.
    const Reader image(file.Sub(entry.imageOffset, entry.bytesInRes));
    IconImage out{entry, ReadHeader(image), 0, 0, 0, {}, {}};
    const IconBitmapHeader& h = out.header;
    if (!HeaderFitsEntry(h, entry)) return std::nullopt;

    out.width = h.width;
    out.height = h.height / 2;
    if (h.bitCount <= 8) {
        // A colour count of 0 means the full palette, 16 entries at 4 bits. At 24 and 32 bits
        // paletteSize stays 0, so the colour rows follow the header directly.
        const std::uint32_t full = 1u << h.bitCount;
        if (h.coloursUsed > full) return std::nullopt;
        out.paletteSize = static_cast<int>(h.coloursUsed != 0 ? h.coloursUsed : full);
    }
    const std::size_t palette = kBitmapHeaderSize;
    const std::size_t colourRows = palette + 4 * static_cast<std::size_t>(out.paletteSize);
    const std::size_t colourStride = RowBytes(out.width, h.bitCount);
    const std::size_t maskRows = colourRows + colourStride * static_cast<std::size_t>(out.height);
    const std::size_t maskStride = RowBytes(out.width, 1);
    // The mask is the last block, so this one test covers the palette and colour rows too. For 32
    // by 32 at 4 bits the colour rows start at 40 + 64 = 104 and take 32 * 16 = 512 bytes; the
    // mask starts at 616 and must reach 744.
    if (!image.Has(maskRows, maskStride * static_cast<std::size_t>(out.height)))
        return std::nullopt;

    const std::size_t pixels = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    out.argb.resize(pixels);
    out.transparent.resize(pixels);
    for (int y = 0; y < out.height; ++y) {
        const std::size_t stored = static_cast<std::size_t>(out.height - 1 - y);  // bottom-up
        const std::size_t colourRow = colourRows + stored * colourStride;
        const std::size_t maskRow = maskRows + stored * maskStride;
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + x;
            const bool clear = ((image.U8(maskRow + x / 8) >> (7 - x % 8)) & 1u) != 0;
            std::uint32_t colour = StoredColour(image, colourRow, x, h.bitCount, palette, out.paletteSize);
            // Below 32 bits no alpha is stored, so the pixel is made opaque before the mask is
            // applied.
            if (h.bitCount != 32) colour |= 0xFF000000u;
            // A set mask bit clears the alpha but keeps the colour bits.
            out.argb[i] = clear ? colour & 0x00FFFFFFu : colour;
            out.transparent[i] = clear;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<IconImage>> ParseIconFile(std::span<const std::uint8_t> bytes) {
    const Reader file(bytes);
    constexpr std::size_t kDirectoryHeader = 6;
    constexpr std::size_t kEntrySize = 16;
    if (!file.Has(0, kDirectoryHeader) || file.U16(0) != 0 || file.U16(2) != 1) return std::nullopt;
    const std::size_t count = file.U16(4);
    // count comes from 16 bits, so the product cannot overflow, and the check keeps the
    // reservation below in proportion to the input.
    if (count == 0 || !file.Has(kDirectoryHeader, count * kEntrySize)) return std::nullopt;

    std::vector<IconImage> images;
    images.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<IconImage> image =
            DecodeImage(file, ReadEntry(file, kDirectoryHeader + i * kEntrySize));
        if (!image) return std::nullopt;
        images.push_back(std::move(*image));
    }
    return images;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        default: return 0;
    }
}

// Only an exact size matches; nothing is scaled. The deepest match wins and the first one keeps a
// tie: depths 4, 32, 32 give index 1. The result is -1 when no image fits.
int PickIconImage(std::span<const IconImage> images, int size) {
    int best = -1;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        if (image.width != size || image.height != size) continue;
        if (best < 0 || image.header.bitCount > images[static_cast<std::size_t>(best)].header.bitCount)
            best = static_cast<int>(i);
    }
    return best;
}

// Takes integer identifiers only; a string name gives null. The cache owns the returned icon, so
// callers must not delete it.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    if (instance == nullptr || !IS_INTRESOURCE(id)) return nullptr;

    // Loaded icons are shared: one per module and identifier, kept until exit.
    static std::map<std::pair<HINSTANCE, std::uintptr_t>, std::unique_ptr<IconImage>> loaded;
    const auto key = std::make_pair(instance, id);
    // Only successes are stored, so an identifier that failed is looked up and parsed again on the
    // next call.
    if (auto found = loaded.find(key); found != loaded.end()) return found->second.get();

    const IconGroupResource* group = instance->FindIconGroup(static_cast<UINT>(id));
    if (group == nullptr) return nullptr;
    std::optional<std::vector<IconImage>> images = ParseIconFile(group->bytes);
    if (!images) return nullptr;
    const int pick = PickIconImage(*images, GetSystemMetrics(SM_CXICON));
    if (pick < 0) return nullptr;
    auto icon = std::make_unique<IconImage>(std::move((*images)[static_cast<std::size_t>(pick)]));
    return loaded.emplace(key, std::move(icon)).first->second.get();
}

}  // namespace vemora
