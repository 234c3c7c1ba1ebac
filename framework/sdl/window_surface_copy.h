// The client surface copied to an SDL window surface.
#pragma once

#include "vemora/raster/surface.h"

struct SDL_Surface;
struct SDL_Rect;

namespace vemora {


// The window surface of an X11 or Wayland window is 32-bit XRGB or ARGB,
// which is COLORREF with red and blue swapped. Swapping them row by row
// costs a fraction of SDL's general blit, which works a pixel at a time
// through its format descriptions. Copies the part of *rect inside both
// surfaces, opaque, and narrows *rect to it (SDL's blit gives the same
// pixels and rectangle); false, with nothing copied, for any other format.
bool CopyToXrgb(const Surface& client, SDL_Surface* screen, SDL_Rect* rect);

}  // namespace vemora
