/// \file
/// The instruction sets Vemora's drawing can use. Every level does the same
/// IEEE double operations in the same order in every lane, so every level
/// paints the same pixels, bit for bit; they differ only in speed.
#pragma once

#include "vemora/export.h"

namespace vemora {

/// An instruction set the drawing can use: the portable code everywhere, the
/// x86 levels from the slowest to the fastest, and WebAssembly's.
enum class SimdLevel {
    Portable,  ///< plain C++, one value at a time
    Sse2,      ///< x86: two doubles at a time
    Avx2,      ///< x86: four
    Avx512,    ///< x86: eight (AVX-512 F, BW, DQ, VL and VBMI)
    Simd128,   ///< WebAssembly: two doubles at a time (SIMD128)
};

/// The level the library uses, chosen once, at the first call: the best this
/// processor has, or another it has named by the environment variable
/// VEMORA_SIMD (portable, sse2, avx2, avx512 or simd128). A level the
/// processor or the build lacks, or a name not listed, gives the best.
VEMORA_RASTER_API SimdLevel ActiveSimdLevel();

/// The best level this processor has: on x86 the widest of SSE2, AVX2 and
/// AVX-512 it has, in a WebAssembly build made for SIMD128 that one, else
/// the portable code.
VEMORA_RASTER_API SimdLevel BestSimdLevel();

/// The level's name, as VEMORA_SIMD takes it: "portable", "sse2", "avx2",
/// "avx512" or "simd128".
VEMORA_RASTER_API const char* SimdLevelName(SimdLevel level);

}  // namespace vemora
