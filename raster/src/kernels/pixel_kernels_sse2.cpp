// The raster's row loops with SSE2 stores, which every x86-64 processor has.
#include <emmintrin.h>

#include "../pixel_kernels.h"

namespace vemora {

namespace {

// The colour goes out as given, with no masking, so the caller clears bits 24 to 31. For n = 10,
// two stores cover pixels 0 to 7 and the last loop writes 8 and 9.
void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
    for (; i < n; ++i) pixels[i] = colour;
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), mask));
    // Same mask as above, so a pixel's value never depends on where the row ends.
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

}  // namespace

const PixelKernels kSse2PixelKernels{Fill, Copy, RecolourPortable, RecolourByGreyPortable,
                                   ColumnsToRowsPortable};

}  // namespace vemora
