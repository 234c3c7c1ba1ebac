// Colour arithmetic. The order of every floating-point operation below is
// deliberate: results are truncated, so reordering changes channel values.
// The build keeps the compiler from fusing or reassociating any of it.
#include "accumulator_guards.h"
#include "colour_channels.h"
#include "vemora/effects/paint_effects.h"

COLORREF CPaintEffects::Lighten(COLORREF colour, int percent) const {
    const double p = percent;
    auto lighten = [p](int c) { return ((255.0 - c) * p) * 0.01 + c; };
    return PackChannels(lighten(RedOf(colour)), lighten(GreenOf(colour)), lighten(BlueOf(colour)));
}

COLORREF CPaintEffects::Darken(COLORREF colour, int percent) const {
    const double p = percent;
    auto darken = [p](int c) { return c - ((p * c) * 0.01); };
    return PackChannels(darken(RedOf(colour)), darken(GreenOf(colour)), darken(BlueOf(colour)));
}

// Advances each channel unless base + accumulator would pass 255. Green adds
// the step before the accumulator, red and blue after it; next to 255 the two
// orders round differently, and that difference is part of the result.
void CPaintEffects::AccumulateUp(ColorDelta& acc, COLORREF base, ColorDelta step) const {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    if (UpGuardAccumulatorFirst(r, acc.red, step.red)) acc.red = acc.red + step.red;
    if (UpGuardStepFirst(g, acc.green, step.green)) acc.green = acc.green + step.green;
    if (UpGuardAccumulatorFirst(b, acc.blue, step.blue)) acc.blue = acc.blue + step.blue;
}

// Advances each channel unless base - accumulator would fall below 0.
void CPaintEffects::AccumulateDown(ColorDelta& acc, COLORREF base, ColorDelta step) const {
    const double r = RedOf(base), g = GreenOf(base), b = BlueOf(base);
    if (DownGuard(r, acc.red, step.red)) acc.red = acc.red + step.red;
    if (DownGuard(g, acc.green, step.green)) acc.green = acc.green + step.green;
    if (DownGuard(b, acc.blue, step.blue)) acc.blue = acc.blue + step.blue;
}

// A step count of 0 is allowed: the divisions give IEEE infinities or NaN,
// which the guards and the channel conversion absorb.
ColorDelta CPaintEffects::ShadeStep(int kind, COLORREF colour, int steps) const {
    const double n = steps;
    auto shade = [kind, n](int c) {
        if (kind == SHADE_TO_WHITE) return static_cast<double>(255 - c) / n;
        return (c / n) * 0.5;
    };
    return ColorDelta{shade(RedOf(colour)), shade(GreenOf(colour)), shade(BlueOf(colour))};
}

ColorDelta CPaintEffects::GradientStep(COLORREF from, COLORREF to, int steps) const {
    const double n = steps;
    return ColorDelta{static_cast<double>(RedOf(to) - RedOf(from)) / n,
                      static_cast<double>(GreenOf(to) - GreenOf(from)) / n,
                      static_cast<double>(BlueOf(to) - BlueOf(from)) / n};
}

COLORREF CPaintEffects::OffsetColor(int mode, COLORREF colour, ColorDelta offset) const {
    const double r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    if (mode == OFFSET_ADD) return PackChannels(r + offset.red, g + offset.green, b + offset.blue);
    return PackChannels(r - offset.red, g - offset.green, b - offset.blue);
}
