// The raster's row loops with AVX2 stores. Compiled with -mavx2 and used only
// where the processor has it.
#include <immintrin.h>

#include <cstdint>

#include "../pixel_kernels.h"

namespace vemora {

namespace {

void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    // A 32-byte store across two cache lines costs two: single pixels up to
    // a 32-byte boundary, and no later store crosses one.
    if (n >= 16)
        for (; (reinterpret_cast<std::uintptr_t>(pixels + i) & 31) != 0; ++i) pixels[i] = colour;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), v);
    for (; i < n; ++i) pixels[i] = colour;
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m256i mask = _mm256_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    if (n >= 16)  // as in Fill
        for (; (reinterpret_cast<std::uintptr_t>(pixels + i) & 31) != 0; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), mask));
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

}  // namespace

const PixelKernels kAvx2PixelKernels{Fill, Copy, RecolourPortable, RecolourByGreyPortable,
                                   ColumnsToRowsPortable};

}  // namespace vemora
