/// \file
/// ColorDelta, the per-channel amounts of the colour arithmetic.
#pragma once

namespace vemora {

/// A per-channel amount: a per-step increment or a running accumulator.
///
/// Kept in doubles and never rounded: a gradient's colours come from adding
/// it up exactly as the arithmetic prescribes and truncating only the sum.
struct ColorDelta {
    /// The red channel's amount.
    double red = 0.0;
    /// The green channel's amount.
    double green = 0.0;
    /// The blue channel's amount.
    double blue = 0.0;
};

}  // namespace vemora
