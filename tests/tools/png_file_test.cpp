// PNG output: 8-bit RGB with red, green and blue in that order, every pixel
// where the surface has it, and failures reported instead of ignored.
#include "png_file.h"
#include "png_read.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "scratch_dir.h"

using namespace vemora;

namespace {

// Writes the surface to path with WritePng.
void WriteSurface(const Surface& surface, const std::filesystem::path& path, int threads = 0) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string problem;
    EXPECT_TRUE(WritePng(file, surface, &problem, threads)) << problem;
    EXPECT_EQ(std::fclose(file), 0);
}

std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Every chunk's CRC holds, and the image data, IDAT after IDAT, is one zlib
// stream that inflates to exactly the filtered rows with its Adler-32
// checksum right (a reader may stop at the last row and never look).
void ExpectOneSoundZlibStream(const std::filesystem::path& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(file.size(), 8u);
    std::vector<unsigned char> data;
    std::size_t at = 8;
    bool ended = false;
    while (at + 12 <= file.size() && !ended) {
        const std::uint32_t length = BigEndian(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const uLong crc = crc32(0, file.data() + at + 4, length + 4);
        EXPECT_EQ(crc, BigEndian(file, at + 8 + length)) << type;
        if (type == "IDAT") data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                        file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        ended = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(at, file.size());
    const uLongf expected = static_cast<uLongf>(height) * (1 + 3 * static_cast<uLongf>(width));
    std::vector<unsigned char> rows(expected + 1);
    uLongf length = static_cast<uLongf>(rows.size());
    EXPECT_EQ(uncompress(rows.data(), &length, data.data(), static_cast<uLong>(data.size())), Z_OK);
    EXPECT_EQ(length, expected);
}

TEST(WritePng, StoresRedGreenBlueBytesInOrder) {
    const auto dir = ScratchDir();
    Surface surface(2, 1);
    surface.Put(0, 0, 0x00332211);  // red 0x11, green 0x22, blue 0x33
    surface.Put(1, 0, 0x00FFFFFF);
    WriteSurface(surface, dir / "a.png");

    // Read with libpng directly, not through ReadPng, so a channel swap in
    // both directions cannot cancel out.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, (dir / "a.png").c_str()), 0);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));  // 8-bit, no alpha
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0);
    EXPECT_EQ(bytes, (std::vector<png_byte>{0x11, 0x22, 0x33, 0xFF, 0xFF, 0xFF}));
}

TEST(WritePng, RoundTripsEveryPixel) {
    const auto dir = ScratchDir();
    Surface surface(37, 23);  // odd sizes: no row padding assumed
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            surface.Put(
                x, y,
                RGB(static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 11), static_cast<BYTE>(x * y)));
    WriteSurface(surface, dir / "b.png");

    PngImage image;
    std::string problem;
    ASSERT_TRUE(ReadPng((dir / "b.png").string(), &image, &problem)) << problem;
    EXPECT_TRUE(image.rgb8);
    EXPECT_EQ(image.width, 37);
    EXPECT_EQ(image.height, 23);
    EXPECT_EQ(image.pixels, surface.Pixels());
}

// A picture large enough for many compressed blocks, of the kinds the
// renderer writes and one no filter predicts (flat runs, gradients across
// and down, noise), reads back pixel for pixel.
TEST(WritePng, RoundTripsALargeMixedPicture) {
    const auto dir = ScratchDir();
    Surface surface(1531, 977, RGB(240, 240, 240));
    std::uint32_t noise = 12345;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const auto b = [](int v) { return static_cast<BYTE>(v); };
            if (x < 500) surface.Put(x, y, RGB(b(255 - y / 4), b(100 + y / 8), b(100 + y / 4)));
            else if (x < 1000) surface.Put(x, y, RGB(b(x), b(x * 3 + y), b(y * 5)));
            else if (y % 97 < 40) surface.Put(x, y, noise >> 8);
        }
    // The rows are compressed in pieces on several threads, a few pieces
    // for each at a time: one thread takes them in two rounds, two in one,
    // seven more threads than pieces.
    for (const int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        WriteSurface(surface, dir / "large.png", threads);
        PngImage image;
        std::string problem;
        ASSERT_TRUE(ReadPng((dir / "large.png").string(), &image, &problem)) << problem;
        EXPECT_EQ(image.width, 1531);
        EXPECT_EQ(image.height, 977);
        EXPECT_TRUE(image.pixels == surface.Pixels());
        ExpectOneSoundZlibStream(dir / "large.png", 1531, 977);
    }
}

TEST(WritePng, ReportsAFailedWrite) {
    // A stream open for reading only refuses every write.
    const auto dir = ScratchDir();
    WriteText(dir / "r.png", "");
    FILE* file = std::fopen((dir / "r.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string problem;
    EXPECT_FALSE(WritePng(file, Surface(300, 300), &problem));
    EXPECT_EQ(problem, "Bad file descriptor");
    std::fclose(file);
}

TEST(ReadPng, RejectsWhatIsNotAPng) {
    const auto dir = ScratchDir();
    WriteText(dir / "text.png", "not a png");
    PngImage image;
    std::string problem;
    EXPECT_FALSE(ReadPng((dir / "text.png").string(), &image, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(ReadPng((dir / "missing.png").string(), &image, &problem));
}

}  // namespace
