// Build-time tool: writes one image of an icon file as a PNG with alpha, for
// the desktop's icon theme, so the theme's pictures come from the same icon
// file the program carries.
//   vemora_icon_png ICON.ico SIZE OUT.png
// The image is the one of that size with the most colours, as LoadIcon picks.
#include <png.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "vemora/framework/icon.h"

using namespace vemora;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "vemora_icon_png: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: vemora_icon_png ICON.ico SIZE OUT.png");
    const std::string_view sizeText(argv[2]);
    int size = 0;
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (error != std::errc() || end != sizeText.data() + sizeText.size() || size <= 0)
        return Fail("not a size: " + std::string(sizeText));

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const std::optional<std::vector<IconImage>> images = ParseIconFile(bytes);
    if (!images) return Fail(std::string(argv[1]) + " is not an icon file this program reads");
    const int pick = PickIconImage(*images, size);
    if (pick < 0) return Fail(std::string(argv[1]) + " has no " + std::string(sizeText) + "-pixel image");
    const IconImage& icon = (*images)[static_cast<std::size_t>(pick)];

    std::vector<png_byte> rgba;
    rgba.reserve(icon.argb.size() * 4);
    for (const std::uint32_t pixel : icon.argb)
        for (const int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<png_byte>(pixel >> shift));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.width);
    image.height = static_cast<png_uint_32>(icon.height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, argv[3], 0, rgba.data(), 0, nullptr) == 0) {
        std::remove(argv[3]);
        return Fail(std::string("cannot write ") + argv[3] + ": " + image.message);
    }
    return 0;
}
