// The per-line and per-pixel colour steps of the painters, inline so the
// band walks and the pixel filters run them without a call each. CPaintEffects's members of
// the same names are these; the order of every operation is the one the
// colour arithmetic defines.
#pragma once

#include "accumulator_guards.h"
#include "colour_channels.h"
#include "vemora/effects/color_delta.h"
#include "vemora/effects/effect_codes.h"

namespace vemora {

inline COLORREF LightenOf(COLORREF colour, int percent) {
    const double p = percent;
    auto lighten = [p](int c) { return ((255.0 - c) * p) * 0.01 + c; };
    return PackChannels(lighten(RedOf(colour)), lighten(GreenOf(colour)), lighten(BlueOf(colour)));
}

inline COLORREF DarkenOf(COLORREF colour, int percent) {
    const double p = percent;
    auto darken = [p](int c) { return c - ((p * c) * 0.01); };
    return PackChannels(darken(RedOf(colour)), darken(GreenOf(colour)), darken(BlueOf(colour)));
}

inline COLORREF OffsetColourOf(int mode, COLORREF colour, const ColorDelta& offset) {
    const double r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    if (mode == OFFSET_ADD) return PackChannels(r + offset.red, g + offset.green, b + offset.blue);
    return PackChannels(r - offset.red, g - offset.green, b - offset.blue);
}

// Advances each channel unless base + accumulator would pass 255. Green adds
// the step before the accumulator, red and blue after it; next to 255 the two
// orders round differently, and that difference is part of the result.
inline void AccumulateUpOf(ColorDelta& acc, COLORREF base, const ColorDelta& step) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    if (UpGuardAccumulatorFirst(r, acc.red, step.red)) acc.red = acc.red + step.red;
    if (UpGuardStepFirst(g, acc.green, step.green)) acc.green = acc.green + step.green;
    if (UpGuardAccumulatorFirst(b, acc.blue, step.blue)) acc.blue = acc.blue + step.blue;
}

// Advances each channel unless base - accumulator would fall below 0.
inline void AccumulateDownOf(ColorDelta& acc, COLORREF base, const ColorDelta& step) {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    if (DownGuard(r, acc.red, step.red)) acc.red = acc.red + step.red;
    if (DownGuard(g, acc.green, step.green)) acc.green = acc.green + step.green;
    if (DownGuard(b, acc.blue, step.blue)) acc.blue = acc.blue + step.blue;
}

}  // namespace vemora
