/// \file
/// The instruction sets Vemora's drawing can use. Every level does the same
/// IEEE double operations in the same order in every lane, so every level
/// paints the same pixels, bit for bit; they differ only in speed.
#pragma once

#include "vemora/export.h"

namespace vemora {

/// An instruction set the drawing can use, from the slowest to the fastest.
enum class SimdLevel {
    Portable,  ///< plain C++, one value at a time
    Sse2,      ///< x86: two doubles at a time
    Avx2,      ///< x86: four
    Avx512,    ///< x86: eight (AVX-512 F, BW, DQ, VL and VBMI)
};

/// The level the library uses, chosen once, at the first call: the best this
/// processor has, or a lower one named by the environment variable VEMORA_SIMD
/// (portable, sse2, avx2 or avx512). A level the processor lacks, or a name
/// not listed, gives the best the processor has.
VEMORA_RASTER_API SimdLevel ActiveSimdLevel();

/// The best level this processor has.
VEMORA_RASTER_API SimdLevel BestSimdLevel();

/// The level's name, as VEMORA_SIMD takes it: "portable", "sse2", "avx2" or
/// "avx512".
VEMORA_RASTER_API const char* SimdLevelName(SimdLevel level);

}  // namespace vemora
