// Colour runs eight at a time, in the eight double lanes of AVX-512.
// Compiled with the AVX-512 options and called only where the processor has
// them. Truncation to 64 bits is exact for every value a channel can take;
// NaN, infinities and values beyond 64 bits convert to the integer
// 0x8000000000000000, whose low eight bits are 0, as the arithmetic asks.
#include <immintrin.h>

#include "colour_runs_check.h"

namespace vemora {

namespace {

using kernels::BlueOfRun;
using kernels::GreenOfRun;
using kernels::RedOfRun;

__m512d Lanes(const ColourRun* runs, double (*channel)(const ColourRun&)) {
    return _mm512_setr_pd(channel(runs[0]), channel(runs[1]), channel(runs[2]), channel(runs[3]),
                          channel(runs[4]), channel(runs[5]), channel(runs[6]), channel(runs[7]));
}

// The eight 32-bit values of rows[0..7] transposed: row k gets column k.
void Transpose8(__m256i rows[8]) {
    const __m256i t0 = _mm256_unpacklo_epi32(rows[0], rows[1]), t1 = _mm256_unpackhi_epi32(rows[0], rows[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(rows[2], rows[3]), t3 = _mm256_unpackhi_epi32(rows[2], rows[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(rows[4], rows[5]), t5 = _mm256_unpackhi_epi32(rows[4], rows[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(rows[6], rows[7]), t7 = _mm256_unpackhi_epi32(rows[6], rows[7]);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    rows[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    rows[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    rows[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    rows[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    rows[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    rows[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    rows[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    rows[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

// Eight runs, one per lane. Guarded: every step under AccumulateUp's guard;
// otherwise the guard is known to let every step through.
template <bool kGuarded>
void Eight(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
    const __m512d cr = Lanes(runs, RedOfRun), cg = Lanes(runs, GreenOfRun), cb = Lanes(runs, BlueOfRun);
    const __m512d sr = Lanes(runs, [](const ColourRun& r) { return r.step.red; });
    const __m512d sg = Lanes(runs, [](const ColourRun& r) { return r.step.green; });
    const __m512d sb = Lanes(runs, [](const ColourRun& r) { return r.step.blue; });
    __m512d ar = Lanes(runs, [](const ColourRun& r) { return r.acc.red; });
    __m512d ag = Lanes(runs, [](const ColourRun& r) { return r.acc.green; });
    __m512d ab = Lanes(runs, [](const ColourRun& r) { return r.acc.blue; });
    // Green's guard adds the step before the accumulator: (c + s) + a.
    const __m512d csg = _mm512_add_pd(cg, sg);
    const __m512d limit = _mm512_set1_pd(255.0);
    // Byte 4d of the result is byte 8d of red, byte 4d + 1 byte 8d of green
    // (the second source, from index 64 on); then byte 4d + 2 is byte 8d of
    // blue, and bytes 4d and 4d + 1 stay.
    alignas(64) std::uint8_t redGreen[64], blue[64];
    for (int k = 0; k < 64; ++k) {
        const int d = (k / 4) % 8;
        redGreen[k] = static_cast<std::uint8_t>(k % 4 == 0 ? 8 * d : 64 + 8 * d);
        blue[k] = static_cast<std::uint8_t>(k % 4 == 2 ? 64 + 8 * d : k);
    }
    const __m512i takeRedGreen = _mm512_load_si512(redGreen), takeBlue = _mm512_load_si512(blue);

    __m256i block[8];
    std::size_t i = 0;
    for (; i < count; ++i) {
        const __m512d tr = _mm512_add_pd(cr, ar), tg = _mm512_add_pd(cg, ag), tb = _mm512_add_pd(cb, ab);
        if constexpr (kGuarded) {
            const __mmask8 mr = _mm512_cmp_pd_mask(_mm512_add_pd(tr, sr), limit, _CMP_LE_OQ);
            const __mmask8 mg = _mm512_cmp_pd_mask(_mm512_add_pd(csg, ag), limit, _CMP_LE_OQ);
            const __mmask8 mb = _mm512_cmp_pd_mask(_mm512_add_pd(tb, sb), limit, _CMP_LE_OQ);
            ar = _mm512_mask_add_pd(ar, mr, ar, sr);
            ag = _mm512_mask_add_pd(ag, mg, ag, sg);
            ab = _mm512_mask_add_pd(ab, mb, ab, sb);
        } else {
            ar = _mm512_add_pd(ar, sr);
            ag = _mm512_add_pd(ag, sg);
            ab = _mm512_add_pd(ab, sb);
        }
        // The low byte of each truncated channel, put in place by two byte
        // permutes: red and green first, then blue, the fourth byte cleared.
        const __m512i rg = _mm512_permutex2var_epi8(_mm512_cvttpd_epi64(tr), takeRedGreen, _mm512_cvttpd_epi64(tg));
        block[i & 7] = _mm512_castsi512_si256(
            _mm512_maskz_permutex2var_epi8(0x7777777777777777ull, rg, takeBlue, _mm512_cvttpd_epi64(tb)));
        if ((i & 7) == 7) {
            Transpose8(block);
            const std::size_t at = i - 7;
            for (int lane = 0; lane < 8; ++lane)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + lane * stride + at), block[lane]);
        }
    }
    for (std::size_t at = i & ~std::size_t{7}; at < i; ++at) {
        alignas(32) COLORREF lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), block[at & 7]);
        for (int lane = 0; lane < 8; ++lane) out[lane * stride + at] = lanes[lane];
    }
    alignas(64) double acc[3][8];
    _mm512_store_pd(acc[0], ar);
    _mm512_store_pd(acc[1], ag);
    _mm512_store_pd(acc[2], ab);
    for (int lane = 0; lane < 8; ++lane) runs[lane].acc = ColorDelta{acc[0][lane], acc[1][lane], acc[2][lane]};
}

}  // namespace

void ColourRunsAvx512(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                      std::size_t stride) {
    std::size_t r = 0;
    for (; r + 8 <= nruns; r += 8) {
        const std::size_t lines = kernels::GroupLines(runs + r, 8, count);  // as in SideBySide
        // A gradient's last step is the one that reaches its end colour, and
        // the one a guard may refuse: every step before it often goes free.
        bool free = lines > 1;
        for (std::size_t k = r; k < r + 8 && free; ++k) free = kernels::GoesFreeButTheLastStep(runs[k], lines);
        if (free) {
            Eight<false>(runs + r, lines - 1, out + r * stride, stride);
            Eight<true>(runs + r, 1, out + r * stride + (lines - 1), stride);
        } else {
            Eight<true>(runs + r, lines, out + r * stride, stride);
        }
    }
    if (r + 4 <= nruns) {
        ColourRunsAvx2(runs + r, 4, count, out + r * stride, stride);
        r += 4;
    }
    if (r < nruns) ColourRunsPortable(runs + r, nruns - r, count, out + r * stride, stride);
}

}  // namespace vemora
