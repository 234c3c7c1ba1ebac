// The instruction-set levels besides the portable code that this build and
// processor have, for the kernels' tests to compare with the portable code:
// the x86 levels up to the best one, or WebAssembly's SIMD128.
#pragma once

#include <vector>

#include "vemora/raster/simd.h"

inline std::vector<vemora::SimdLevel> LevelsHere() {
    using vemora::SimdLevel;
    const SimdLevel best = vemora::BestSimdLevel();
    if (best == SimdLevel::Simd128) return {best};
    std::vector<SimdLevel> levels;
    for (SimdLevel l : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512})
        if (l <= best) levels.push_back(l);
    return levels;
}
