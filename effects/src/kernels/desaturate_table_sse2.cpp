// Desaturation's table two channel values at a time, in the double lanes of
// SSE2. A 32-bit truncation gives the right low byte while every value lies
// well inside 32 bits, which holds unless the percentage is beyond some
// eight hundred million; then the portable loop does it.
#include <emmintrin.h>

#include "../desaturate_table.h"

namespace vemora {

void DesaturateTableSse2(double percent, std::uint8_t* table) {
    if (!(percent < 8e8 && percent > -8e8)) {
        DesaturateTablePortable(percent, table);
        return;
    }
    const __m128d p = _mm_set1_pd(percent), hundredth = _mm_set1_pd(0.01);
    for (int grey = 0; grey < 256; ++grey) {
        for (int c0 = 0; c0 < 256; c0 += 2) {
            const __m128d cd = _mm_setr_pd(c0, c0 + 1);
            const __m128d d = _mm_setr_pd(grey - c0, grey - c0 - 1);
            const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(d, hundredth), p), cd);
            const __m128i t = _mm_cvttpd_epi32(v);
            table[grey * 256 + c0] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(t));
            table[grey * 256 + c0 + 1] = static_cast<std::uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(t, 4)));
        }
    }
}

}  // namespace vemora
