// Desaturation's table four channel values at a time, in the double lanes of
// AVX2. A 32-bit truncation gives the right low byte while every value lies
// well inside 32 bits, which holds unless the percentage is beyond some
// eight hundred million; then the portable loop does it.
#include <immintrin.h>

#include "../desaturate_table.h"

namespace vemora {

void DesaturateTableAvx2(double percent, std::uint8_t* table) {
    if (!(percent < 8e8 && percent > -8e8)) {
        DesaturateTablePortable(percent, table);
        return;
    }
    const __m256d p = _mm256_set1_pd(percent), hundredth = _mm256_set1_pd(0.01);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i bytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    for (int grey = 0; grey < 256; ++grey) {
        const __m128i g = _mm_set1_epi32(grey);
        for (int c0 = 0; c0 < 256; c0 += 4) {
            const __m128i c = _mm_add_epi32(_mm_set1_epi32(c0), lanes);
            const __m256d cd = _mm256_cvtepi32_pd(c);
            const __m256d d = _mm256_cvtepi32_pd(_mm_sub_epi32(g, c));
            const __m256d v = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(d, hundredth), p), cd);
            const __m128i packed = _mm_shuffle_epi8(_mm256_cvttpd_epi32(v), bytes);
            const int word = _mm_cvtsi128_si32(packed);
            __builtin_memcpy(table + grey * 256 + c0, &word, 4);
        }
    }
}

}  // namespace vemora
