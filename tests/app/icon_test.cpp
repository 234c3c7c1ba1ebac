// The application icon as built into the program, the icon file decoder and
// LoadIcon.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources.h"
#include "vemora/framework/icon.h"

using namespace vemora;

namespace {

// Checks the built-in icon field by field, then the decoder against a tiny icon assembled byte by
// byte, and LoadIcon in between. ParseIconFile yields one IconImage per directory entry, which
// keeps the entry and the bitmap header beside the decoded pixels, so the tests can hold the three
// against each other. The malformed cases start from the same tiny icon and spoil one thing at a
// time. Row sizes round up to whole 32-bit words: 16 pixels at 4 bits take 8 bytes, and their mask
// at 1 bit takes 4.
std::size_t RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

TEST(ApplicationIcon, HoldsNineUncompressedImagesWithMasksInOrder) {
    const auto images = ParseIconFile(VemoraIconFile());
    ASSERT_TRUE(images.has_value());
    struct Expected {
        int size;
        int bitCount;
        int colourCount;  // as the directory states it
    };
    // Grouped by colour depth, with sizes falling inside each group. The directory holds the
    // colour count in one byte, where 256 does not fit, so the 8-bit images state 0 as the 24-bit
    // ones do.
    const Expected expected[] = {{48, 4, 16}, {32, 4, 16}, {16, 4, 16},  //
                                 {48, 8, 0},  {32, 8, 0},  {16, 8, 0},   //
                                 {48, 24, 0}, {32, 24, 0}, {16, 24, 0}};
    ASSERT_EQ(images->size(), std::size(expected));
    for (std::size_t i = 0; i < images->size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i + 1));
        const IconImage& image = (*images)[i];
        const Expected& e = expected[i];
        EXPECT_EQ(image.width, e.size);
        EXPECT_EQ(image.height, e.size);
        EXPECT_EQ(image.entry.width, e.size);
        EXPECT_EQ(image.entry.bitCount, e.bitCount);
        EXPECT_EQ(image.entry.colourCount, e.colourCount);
        EXPECT_EQ(image.header.bitCount, e.bitCount);
        EXPECT_EQ(image.header.compression, 0u);
        // The bitmap header counts the colour rows and the mask rows together, hence twice the
        // height of the picture.
        EXPECT_EQ(image.header.height, 2 * e.size);
        EXPECT_EQ(image.paletteSize, e.bitCount <= 8 ? 1 << e.bitCount : 0);
        // Header, palette, colour rows and mask rows, and nothing else.
        const std::size_t size = 40 + 4 * static_cast<std::size_t>(image.paletteSize) +
                                 (RowBytes(e.size, e.bitCount) + RowBytes(e.size, 1)) * e.size;
        // For 16 pixels at 4 bits: 40 for the header, 4 * 16 = 64 for the palette and (8 + 4) * 16
        // = 192 for the rows, 296 bytes in all.
        EXPECT_EQ(image.entry.bytesInRes, size);
        // The mask is a real one: the rounded corners are transparent, the
        // middle is not.
        const auto at = [&](int x, int y) { return image.transparent[y * e.size + x]; };
        EXPECT_TRUE(at(0, 0) && at(e.size - 1, 0) && at(0, e.size - 1) && at(e.size - 1, e.size - 1));
        EXPECT_FALSE(at(e.size / 2, e.size / 2));
        // The top byte of argb is the alpha made from the mask: 0xFF where the picture shows, 0
        // where it is transparent.
        EXPECT_EQ(image.argb[e.size / 2 * e.size + e.size / 2] >> 24, 0xFFu);
        EXPECT_EQ(image.argb[0] >> 24, 0u);
    }
}

TEST(ApplicationIcon, ImagesFollowEachOtherInTheFile) {
    const auto images = ParseIconFile(VemoraIconFile());
    ASSERT_TRUE(images.has_value());
    // Image data starts after the 6-byte directory header and nine entries of 16 bytes, at 150.
    // Ending exactly at the file size rules out gaps, overlaps and trailing bytes.
    std::uint32_t offset = 6 + 16 * 9;
    for (const IconImage& image : *images) {
        EXPECT_EQ(image.entry.imageOffset, offset);
        offset += image.entry.bytesInRes;
    }
    EXPECT_EQ(offset, VemoraIconFile().size());
}

TEST(ApplicationIcon, LoadIconPicksTheLargeTrueColourImageOnce) {
    const HICON icon = LoadIcon(VemoraResources(), MAKEINTRESOURCE(IDI_APP_ICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(icon->height, GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(icon->header.bitCount, 24);
    // Compares handles, not pictures: a second load has to return the same object.
    EXPECT_EQ(LoadIcon(VemoraResources(), MAKEINTRESOURCE(IDI_APP_ICON)), icon);
}

TEST(ApplicationIcon, MissingGroupOrModuleLoadsNoIcon) {
    EXPECT_EQ(LoadIcon(VemoraResources(), MAKEINTRESOURCE(129)), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APP_ICON)), nullptr);
    const ResourceModule empty{};
    EXPECT_EQ(LoadIcon(&empty, MAKEINTRESOURCE(IDI_APP_ICON)), nullptr);
}

// A 2 by 2 icon of 4 bits per pixel, built by hand: palette entries 0 and 1,
// pixel colours and the mask stored bottom-up.
std::vector<std::uint8_t> TinyIcon() {
    std::vector<std::uint8_t> f = {0, 0, 1, 0, 1, 0,                   // directory: one image
                                   2, 2, 16, 0, 1, 0, 4, 0,            // 2x2, 16 colours, 4 bpp
                                   0, 0, 0, 0, 22, 0, 0, 0};           // size (patched), offset 22
    // The height is 4 for a picture of 2 rows, as the mask is counted in. Bytes not listed are
    // zero, among them the compression field at offset 16.
    const std::uint8_t header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 4, 0};
    f.insert(f.end(), header, header + 40);
    for (int i = 0; i < 16; ++i) {  // palette: blue, green, red, unused
        // The palette index sits in the blue byte, so a decoded pixel names its entry: 0xFF302004
        // came from entry 4.
        const std::uint8_t entry[4] = {static_cast<std::uint8_t>(i), 0x20, 0x30, 0};
        f.insert(f.end(), entry, entry + 4);
    }
    // The high half of a byte is the left pixel, so 0x12 gives 1, then 2. Each row is padded to 4
    // bytes.
    const std::uint8_t colours[8] = {0x12, 0, 0, 0, 0x34, 0, 0, 0};  // bottom row 1 2, top row 3 4
    // The highest bit is the left pixel: 0x80 masks the left one, 0x40 the right one.
    const std::uint8_t mask[8] = {0x40, 0, 0, 0, 0x80, 0, 0, 0};     // bottom right, top left clear
    f.insert(f.end(), colours, colours + 8);
    f.insert(f.end(), mask, mask + 8);
    // Has to come last, when the length is final: 142 bytes less the 22 of the directory give 120,
    // which fits in this single byte.
    f[14] = static_cast<std::uint8_t>(f.size() - 22);
    return f;
}

TEST(IconFile, DecodesPaletteColoursAndMaskTopDown) {
    const auto images = ParseIconFile(TinyIcon());
    ASSERT_TRUE(images.has_value());
    ASSERT_EQ(images->size(), 1u);
    const IconImage& image = (*images)[0];
    // Top row: palette 3 (masked), 4; bottom row: palette 1, 2 (masked).
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0x00302003u, 0xFF302004u, 0xFF302001u,
                                                      0x00302002u}));
    // Masked pixels keep their palette colour in argb and lose just the alpha, so 0x00302003 is
    // still recognisable as entry 3.
    EXPECT_EQ(image.transparent, (std::vector<bool>{true, false, false, true}));
}

TEST(IconFile, RejectsMalformedFiles) {
    struct Case {
        const char* what;
        std::size_t at;  // byte to change, or the new length when truncating
        std::uint8_t value;
        bool truncate;
    };
    // The offsets follow TinyIcon's layout, with the bitmap header at 22. Setting byte 15 to 1
    // adds 256 to the size, making it 376 in a file of 142 bytes; 200 at byte 18 moves the image
    // past the end.
    const Case cases[] = {
        {"not an icon (type 2)", 2, 2, false},
        {"no images", 4, 0, false},
        {"image past the end", 18, 200, false},
        {"image bigger than the file", 15, 1, false},
        {"compressed", 22 + 16, 1, false},
        {"header height is not twice the height", 22 + 8, 2, false},
        {"header width disagrees", 22 + 4, 3, false},
        {"bits per pixel not supported", 22 + 14, 5, false},
        {"header size wrong", 22, 12, false},
        {"mask cut off", 0, 0, true},
        {"directory cut off", 10, 0, true},
    };
    const std::vector<std::uint8_t> good = TinyIcon();
    // Proves the unspoilt icon is accepted, so a rejection below can only come from the one
    // change.
    ASSERT_TRUE(ParseIconFile(good).has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bad = good;
        // When truncating, 0 means drop the last byte, which cuts the mask; 10 stops inside the
        // first directory entry.
        if (c.truncate)
            bad.resize(c.at != 0 ? c.at : bad.size() - 1);
        else
            bad[c.at] = c.value;
        EXPECT_FALSE(ParseIconFile(bad).has_value());
    }
}

}  // namespace
