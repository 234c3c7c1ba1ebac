// The client area's copy to a 32-bit window surface against SDL's own blit,
// which it stands in for: same pixels, same rectangle, for areas inside,
// across and outside both surfaces.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <random>

#include "window_surface_copy.h"

using namespace vemora;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint32_t PixelAt(const SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface->pitch)[x];
}

// A window surface of the given format, every pixel a value no copy writes.
SurfacePtr Screen(int width, int height, Uint32 format) {
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (screen != nullptr) SDL_FillRect(screen.get(), nullptr, 0x5A123456u);
    return screen;
}

struct Case {
    SDL_Rect area;
    int screenWidth;
    int screenHeight;
};

TEST(WindowSurfaceCopy, GivesSdlBlitsPixelsAndRectangle) {
    constexpr int kWidth = 61, kHeight = 47;
    Surface client(kWidth, kHeight);
    std::mt19937 random(10);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) client.Put(x, y, random() & 0x00FFFFFFu);

    const Case cases[] = {
        {{0, 0, kWidth, kHeight}, kWidth, kHeight},     // the whole area
        {{7, 5, 20, 30}, kWidth, kHeight},              // inside
        {{-9, -4, 30, 20}, kWidth, kHeight},            // across the top left
        {{50, 40, 40, 40}, kWidth, kHeight},            // across the bottom right
        {{-100, -100, 1000, 1000}, kWidth, kHeight},    // around both
        {{0, 0, kWidth, kHeight}, 40, 30},              // a smaller window surface
        {{20, 10, 100, 100}, 90, 80},                   // a larger one
        {{kWidth, 0, 10, 10}, kWidth, kHeight},         // just outside
        {{-10, -10, 10, 10}, kWidth, kHeight},          // just outside, before
        {{5, 5, 0, 8}, kWidth, kHeight},                // empty
        {{5, 5, -3, 8}, kWidth, kHeight},               // inverted
    };
    for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
        // The padding byte of XRGB is not shown; ARGB's alpha must be opaque.
        const std::uint32_t shown = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " area " << c.area.x
                                            << "," << c.area.y << " " << c.area.w << "x" << c.area.h
                                            << " screen " << c.screenWidth << "x" << c.screenHeight);
            SurfacePtr copied = Screen(c.screenWidth, c.screenHeight, format);
            SurfacePtr blitted = Screen(c.screenWidth, c.screenHeight, format);
            SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<COLORREF*>(client.Row(0)), kWidth, kHeight, 32, kWidth * 4,
                SDL_PIXELFORMAT_XBGR8888));
            ASSERT_TRUE(copied && blitted && source);

            SDL_Rect copiedArea = c.area;
            ASSERT_TRUE(CopyToXrgb(client, copied.get(), &copiedArea));
            SDL_Rect sourceArea = c.area;
            SDL_Rect blittedArea = c.area;
            SDL_BlitSurface(source.get(), &sourceArea, blitted.get(), &blittedArea);

            if (blittedArea.w > 0 && blittedArea.h > 0) {
                EXPECT_EQ(copiedArea.x, blittedArea.x);
                EXPECT_EQ(copiedArea.y, blittedArea.y);
                EXPECT_EQ(copiedArea.w, blittedArea.w);
                EXPECT_EQ(copiedArea.h, blittedArea.h);
            } else {
                EXPECT_TRUE(copiedArea.w == 0 || copiedArea.h == 0);
            }
            int differing = 0;
            for (int y = 0; y < c.screenHeight; ++y) {
                for (int x = 0; x < c.screenWidth; ++x) {
                    const std::uint32_t want = PixelAt(blitted.get(), x, y);
                    const std::uint32_t got = PixelAt(copied.get(), x, y);
                    // Untouched pixels keep every bit; copied ones the shown bits.
                    const std::uint32_t mask = want == 0x5A123456u ? 0xFFFFFFFFu : shown;
                    if ((want & mask) != (got & mask) && ++differing <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got
                                      << " where SDL's blit gives " << want;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(WindowSurfaceCopy, LeavesOtherFormatsToSdl) {
    Surface client(8, 8, RGB(1, 2, 3));
    for (const Uint32 format : {SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGB565}) {
        SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, format));
        ASSERT_NE(screen, nullptr);
        SDL_FillRect(screen.get(), nullptr, 0);
        SDL_Rect area{0, 0, 8, 8};
        EXPECT_FALSE(CopyToXrgb(client, screen.get(), &area)) << SDL_GetPixelFormatName(format);
        EXPECT_EQ(area.w, 8);
        EXPECT_EQ(PixelAt(screen.get(), 3, 3) & 0xFFFFu, 0u);
    }
}

}  // namespace
