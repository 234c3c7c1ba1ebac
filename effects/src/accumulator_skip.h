// Advancing an accumulator over many lines at once, exactly as that many
// single advances would, for lines that lie outside the clip region.
#pragma once

#include <cstdint>

#include "vemora/effects/color_delta.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

// The same result as `count` calls of CPaintEffects::AccumulateUp (or
// AccumulateDown) with this base colour and step, bit for bit, in time that
// grows with the logarithm of count.
void SkipAccumulateUp(ColorDelta& accumulator, COLORREF base, ColorDelta step, std::uint64_t count);
void SkipAccumulateDown(ColorDelta& accumulator, COLORREF base, ColorDelta step,
                        std::uint64_t count);

}  // namespace vemora
