// Dialog units: a dialog template measures its window in units of its font,
// a quarter of the font's average character width across and an eighth of
// its height down, so the dialog grows with the font and the screen's
// resolution. Needs fontconfig and FreeType, no window system.
#pragma once

#include "vemora/framework/window_types.h"

namespace vemora {

// The font a dialog template names.
struct DialogFont {
    const char* typeface;
    int pointSize;
    int weight;   // 400 normal, 700 bold
    bool italic;
    int charset;  // 204 Cyrillic; others leave the language open
};

// Pixels per four horizontal and per eight vertical dialog units.
struct DialogBaseUnits {
    int horizontal;
    int vertical;
};

// Measures font at dpi dots per inch:
// horizontal = (sum of the advance widths of A-Z and a-z + 26) / 52,
// vertical = the font's cell height (ascent + descent) in pixels.
// The font's own family is measured when it is installed; otherwise DejaVu
// Sans, which has the base units of the framework's dialog font at 96 dots
// per inch, with the font's weight and slant. Never the family fontconfig
// would substitute: a dialog keeps its size whatever other fonts a machine
// has. When neither family can be read, FallbackDialogBaseUnits(dpi).
DialogBaseUnits MeasureDialogBaseUnits(const DialogFont& font, int dpi);

// The base units used when no font can be read: 7 by 13 at 96 dots per
// inch, scaled to dpi.
DialogBaseUnits FallbackDialogBaseUnits(int dpi);

// Converts a size in dialog units to pixels, rounding each axis to nearest.
SIZE DialogUnitsToPixels(SIZE dialogUnits, DialogBaseUnits base);

// The pixel size of a point size at dpi, as fonts are created for screens.
int PointsToPixels(int pointSize, int dpi);

}  // namespace vemora
