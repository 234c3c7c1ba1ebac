// Desaturation's table eight channel values at a time, in the double lanes
// of AVX-512. Truncation to 64 bits is exact for every value; NaN and values
// beyond 64 bits convert to 0x8000000000000000, whose low byte is 0.
#include <immintrin.h>

#include "../desaturate_table.h"

namespace vemora {

void DesaturateTableAvx512(double percent, std::uint8_t* table) {
    const __m512d p = _mm512_set1_pd(percent), hundredth = _mm512_set1_pd(0.01);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int grey = 0; grey < 256; ++grey) {
        const __m256i g = _mm256_set1_epi32(grey);
        for (int c0 = 0; c0 < 256; c0 += 8) {
            const __m256i c = _mm256_add_epi32(_mm256_set1_epi32(c0), lanes);
            const __m512d cd = _mm512_cvtepi32_pd(c);
            const __m512d d = _mm512_cvtepi32_pd(_mm256_sub_epi32(g, c));
            const __m512d v = _mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(d, hundredth), p), cd);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(table + grey * 256 + c0),
                             _mm512_cvtepi64_epi8(_mm512_cvttpd_epi64(v)));
        }
    }
}

}  // namespace vemora
