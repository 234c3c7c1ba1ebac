// Dialog units: a dialog template measures its window in units of its font,
// a quarter of the font's average character width across and an eighth of
// its height down, so the dialog grows with the font and the screen's
// resolution. Needs fontconfig and FreeType, no window system.
#pragma once

#include "vemora/framework/window_types.h"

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

// Measures the installed font that best matches font at dpi dots per inch:
// horizontal = (sum of the advance widths of A-Z and a-z + 26) / 52,
// vertical = the font's cell height (ascent + descent) in pixels.
DialogBaseUnits MeasureDialogBaseUnits(const DialogFont& font, int dpi);

// The base units used when no font can be read: those of the usual match for
// the framework's dialog font at 96 dots per inch, scaled to dpi.
DialogBaseUnits FallbackDialogBaseUnits(int dpi);

// Converts a size in dialog units to pixels, rounding each axis to nearest.
SIZE DialogUnitsToPixels(SIZE dialogUnits, DialogBaseUnits base);

// The pixel size of a point size at dpi, as fonts are created for screens.
int PointsToPixels(int pointSize, int dpi);
