// The desktop icon theme's pictures made at build time: each the icon
// file's image of that size with the most colours, pixel for pixel,
// transparency included.
#include <png.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources.h"
#include "vemora/framework/icon.h"

using namespace vemora;

namespace {

// Reads the theme's PNG files back through libpng and compares them with the images decoded from
// the icon file. ReadRgba unpacks a picture into the bytes of an RgbaImage, and the test turns
// each ARGB value of the chosen IconImage into the same byte order before comparing.
// VEMORA_ICON_THEME_DIR has to be defined by the build, and the pictures must exist before the
// test runs.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

bool ReadRgba(const std::string& path, RgbaImage* out) {
    png_image image{};
    // libpng's simplified API wants a zeroed structure with the version filled in before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 48 by 48 needs 9216 bytes.
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

TEST(IconTheme, EachSizeIsTheIconFilesRichestImageOfThatSize) {
    const std::optional<std::vector<IconImage>> images = ParseIconFile(VemoraIconFile());
    ASSERT_TRUE(images);
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const std::string path = std::string(VEMORA_ICON_THEME_DIR) + "/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/vemora.png";
        RgbaImage png;
        ASSERT_TRUE(ReadRgba(path, &png)) << path;
        ASSERT_EQ(png.width, size);
        ASSERT_EQ(png.height, size);
        const int pick = PickIconImage(*images, size);
        // Checked before the cast below, where a negative index would turn into a huge one.
        ASSERT_GE(pick, 0);
        const IconImage& icon = (*images)[static_cast<std::size_t>(pick)];
        EXPECT_EQ(icon.header.bitCount, 24);

        int differing = 0, transparent = 0;
        for (std::size_t i = 0; i < icon.argb.size(); ++i) {
            const std::uint32_t p = icon.argb[i];
            // Reorders 0xAARRGGBB into R, G, B, A: 0xFF302004 becomes 30 20 04 FF.
            const std::uint8_t expected[4] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                              static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
            // Counts differing bytes, not pixels, and includes the colour under transparent
            // pixels.
            for (int c = 0; c < 4; ++c) differing += png.rgba[4 * i + static_cast<std::size_t>(c)] != expected[c];
            transparent += expected[3] == 0;
        }
        EXPECT_EQ(differing, 0);
        // The rounded corners are see-through in the theme too.
        EXPECT_GT(transparent, 0);
        EXPECT_EQ(png.rgba[3], 0);
    }
}

}  // namespace
