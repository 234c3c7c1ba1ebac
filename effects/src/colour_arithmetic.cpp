// Colour arithmetic. The order of every floating-point operation below is
// deliberate: results are truncated, so reordering changes channel values.
// The build keeps the compiler from fusing or reassociating any of it.
#include "colour_channels.h"
#include "colour_steps.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

COLORREF CPaintEffects::Lighten(COLORREF colour, int percent) const {
    return LightenOf(colour, percent);
}

COLORREF CPaintEffects::Darken(COLORREF colour, int percent) const {
    return DarkenOf(colour, percent);
}

void CPaintEffects::AccumulateUp(ColorDelta& acc, COLORREF base, ColorDelta step) const {
    AccumulateUpOf(acc, base, step);
}

void CPaintEffects::AccumulateDown(ColorDelta& acc, COLORREF base, ColorDelta step) const {
    AccumulateDownOf(acc, base, step);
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
    return OffsetColourOf(mode, colour, offset);
}

}  // namespace vemora
