/*
 * Clips a rectangle to both surfaces and writes its pixels straight into the screen's memory with
 * red and blue swapped.
 */
#include "window_surface_copy.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vemora {

bool CopyToXrgb(const Surface& client, SDL_Surface* screen, SDL_Rect* rect) {
    // Direct writes need pixels that can be reached without locking; on this refusal *rect is
    // still as the caller passed it.
    if ((screen->format->format != SDL_PIXELFORMAT_XRGB8888 &&
         screen->format->format != SDL_PIXELFORMAT_ARGB8888) ||
        SDL_MUSTLOCK(screen))
        return false;
    // In 64 bits: a rectangle near the ends of the int range cannot wrap.
    const auto left = std::max<std::int64_t>(rect->x, 0);
    const auto top = std::max<std::int64_t>(rect->y, 0);
    // A rectangle at x -5 and 20 wide ends at 15, or sooner at the narrower surface's edge.
    const std::int64_t right = std::min<std::int64_t>(
        {std::int64_t{rect->x} + std::max(rect->w, 0), client.Width(), screen->w});
    const std::int64_t bottom = std::min<std::int64_t>(
        {std::int64_t{rect->y} + std::max(rect->h, 0), client.Height(), screen->h});
    // Nothing to copy still counts as success, with an empty rectangle.
    if (left >= right || top >= bottom) {
        *rect = SDL_Rect{0, 0, 0, 0};
        return true;
    }
    *rect = SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
    for (auto y = static_cast<int>(top); y < bottom; ++y) {
        const COLORREF* from = client.Row(y);
        // pitch counts bytes, so the row is found before the cast to pixels.
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(screen->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * screen->pitch);
        for (auto x = static_cast<int>(left); x < right; ++x) {
            const std::uint32_t c = from[x];
            // 0x00112233 becomes 0xFF332211.
            to[x] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        }
    }
    return true;
}

}  // namespace vemora
