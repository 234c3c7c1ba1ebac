/*
 * Picks the SIMD level for the process: the best one the processor or build offers, unless
 * VEMORA_SIMD names another it can run. The override is matched against SimdLevelName, so those
 * strings are also the accepted settings.
 */
#include "vemora/raster/simd.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vemora {

SimdLevel BestSimdLevel() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    // All five features are required together; a processor with avx512f but no avx512vbmi drops to
    // the AVX2 test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vbmi"))
        return SimdLevel::Avx512;
    if (__builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
    if (__builtin_cpu_supports("sse2")) return SimdLevel::Sse2;
#elif defined(VEMORA_WASM_KERNELS)
    return SimdLevel::Simd128;
#endif
    return SimdLevel::Portable;
}

namespace {

// Whether the processor has level, given the best it has: the x86 levels
// come one on top of the other.
bool Has(SimdLevel level, SimdLevel best) {
    if (level == SimdLevel::Portable || level == best) return true;
    const bool x86 = level != SimdLevel::Simd128 && best != SimdLevel::Simd128;
    // Relies on the x86 enumerators ascending: with best Avx2, Sse2 passes and Avx512 does not.
    return x86 && level < best;
}

}  // namespace

SimdLevel ActiveSimdLevel() {
    // Settled once, on the first call; later changes to the environment have no effect.
    static const SimdLevel level = [] {
        const SimdLevel best = BestSimdLevel();
        const char* asked = std::getenv("VEMORA_SIMD");
        if (asked == nullptr) return best;
        for (SimdLevel l : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512,
                            SimdLevel::Simd128})
            if (std::strcmp(asked, SimdLevelName(l)) == 0 && Has(l, best)) return l;
        // An unknown name or a level beyond the processor is ignored silently.
        return best;
    }();
    return level;
}

const char* SimdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Portable: return "portable";
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Avx2: return "avx2";
        case SimdLevel::Avx512: return "avx512";
        case SimdLevel::Simd128: return "simd128";
    }
    return "portable";
}

}  // namespace vemora
