#pragma once

namespace vemora {

// A per-channel amount: a per-step increment or a running accumulator.
struct ColorDelta {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

}  // namespace vemora
