// The showcase the Vemora dialog paints, shared by the dialog's paint handler
// and the headless renderer so the two can never differ.
#pragma once

#include "vemora/export.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/wintypes.h"
#include "vemora/showcase/dialog_size.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

// The dialog background the platform erases with before each paint; it shows
// in the gaps between the columns, inside the frame and, filtered, in the
// swatches.
constexpr COLORREF kDialogBackground = RGB(240, 240, 240);

// The showcase's colours.
constexpr COLORREF kShowcaseRose = RGB(255, 100, 100);
constexpr COLORREF kShowcaseBlue = RGB(100, 100, 255);
constexpr COLORREF kShowcasePaleRose = RGB(255, 200, 200);
constexpr COLORREF kShowcasePaleBlue = RGB(200, 200, 255);

// The dialog's size in dialog units, and the base units of its font (8-point
// Verdana) at 96 dots per inch: pixels per 4 units across and per 8 down.
constexpr int kShowcaseDialogUnitsWide = VEMORA_SHOWCASE_DIALOG_WIDTH;
constexpr int kShowcaseDialogUnitsHigh = VEMORA_SHOWCASE_DIALOG_HEIGHT;
constexpr int kShowcaseFontBaseUnitX = 7;
constexpr int kShowcaseFontBaseUnitY = 13;

struct ShowcaseSize {
    int width;
    int height;
    bool operator==(const ShowcaseSize&) const = default;
};

// The dialog's client area at 96 dots per inch, each axis rounded to the
// nearest pixel as dialog units are: 831 by 536, on every machine.
constexpr ShowcaseSize ShowcaseClientSize() {
    return ShowcaseSize{(kShowcaseDialogUnitsWide * kShowcaseFontBaseUnitX + 2) / 4,
                        (kShowcaseDialogUnitsHigh * kShowcaseFontBaseUnitY + 4) / 8};
}
static_assert(ShowcaseClientSize() == ShowcaseSize{831, 536});

// Draws the four columns and the three filtered swatches on dc. client is the
// dialog's client rectangle (left and top 0).
VEMORA_SHOWCASE_API void PaintShowcase(CDC* dc, RECT client);

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
