/// \file
/// The showcase the Vemora dialog paints, shared by the dialog's paint handler
/// and the headless renderer so the two can never differ.
#pragma once

#include "vemora/export.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/wintypes.h"
#include "vemora/showcase/dialog_size.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

/// The dialog background the platform erases with before each paint; it shows
/// in the gaps between the columns, inside the frame and, filtered, in the
/// swatches.
constexpr COLORREF kDialogBackground = RGB(240, 240, 240);

/// \name The showcase's colours
///@{

/// Rose: one of the two colours of every column.
constexpr COLORREF kShowcaseRose = RGB(255, 100, 100);
/// Blue: the other colour of every column.
constexpr COLORREF kShowcaseBlue = RGB(100, 100, 255);
/// Pale rose: with pale blue, the interlaced gradient's second set of lines.
constexpr COLORREF kShowcasePaleRose = RGB(255, 200, 200);
/// Pale blue: with pale rose, the interlaced gradient's second set of lines.
constexpr COLORREF kShowcasePaleBlue = RGB(200, 200, 255);
///@}

/// \name The dialog's size
/// The dialog's size in dialog units, and the base units of its font (8-point
/// Verdana) at 96 dots per inch: pixels per 4 units across and per 8 down.
///@{

/// Width in dialog units.
constexpr int kShowcaseDialogUnitsWide = VEMORA_SHOWCASE_DIALOG_WIDTH;
/// Height in dialog units.
constexpr int kShowcaseDialogUnitsHigh = VEMORA_SHOWCASE_DIALOG_HEIGHT;
/// Pixels per 4 dialog units across.
constexpr int kShowcaseFontBaseUnitX = 7;
/// Pixels per 8 dialog units down.
constexpr int kShowcaseFontBaseUnitY = 13;
///@}

/// A size in pixels.
struct ShowcaseSize {
    /// Width in pixels.
    int width;
    /// Height in pixels.
    int height;
    /// Same width and height.
    bool operator==(const ShowcaseSize&) const = default;
};

/// The dialog's client area at 96 dots per inch, each axis rounded to the
/// nearest pixel as dialog units are: 831 by 536, on every machine.
constexpr ShowcaseSize ShowcaseClientSize() {
    return ShowcaseSize{(kShowcaseDialogUnitsWide * kShowcaseFontBaseUnitX + 2) / 4,
                        (kShowcaseDialogUnitsHigh * kShowcaseFontBaseUnitY + 4) / 8};
}
static_assert(ShowcaseClientSize() == ShowcaseSize{831, 536});

/// Draws the four columns and the three filtered swatches on dc. client is the
/// dialog's client rectangle (left and top 0).
///
/// The columns are a vertical gradient, a four-corner gradient, an
/// interlaced gradient and a raised frame, at fixed pixel positions whatever
/// the client size; the swatches are pixel filters over what the columns
/// left. Painting only part of the client area (CDC::LimitToUpdateRect)
/// gives exactly the full paint's pixels there.
VEMORA_SHOWCASE_API void PaintShowcase(CDC* dc, RECT client);

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
