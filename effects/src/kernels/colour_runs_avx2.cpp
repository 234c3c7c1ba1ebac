// Colour runs four at a time, in the four double lanes of AVX2. Compiled
// with -mavx2 and called only where the processor has it.
#include <immintrin.h>

#include "colour_runs_check.h"
#include "colour_runs_fixed.h"

namespace vemora {

namespace {

using kernels::BlueOfRun;
using kernels::GreenOfRun;
using kernels::RedOfRun;

// Four runs whose channel values all truncate within 32 bits. Guarded:
// every step under AccumulateUp's guard; otherwise the guard is known to let
// every step through. Masked: a channel's value may truncate outside 0..255,
// so only its low eight bits are kept; otherwise every one is known to be a
// byte already.
template <bool kGuarded, bool kMasked>
void Four(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
    const __m256d cr = _mm256_setr_pd(RedOfRun(runs[0]), RedOfRun(runs[1]), RedOfRun(runs[2]), RedOfRun(runs[3]));
    const __m256d cg = _mm256_setr_pd(GreenOfRun(runs[0]), GreenOfRun(runs[1]), GreenOfRun(runs[2]), GreenOfRun(runs[3]));
    const __m256d cb = _mm256_setr_pd(BlueOfRun(runs[0]), BlueOfRun(runs[1]), BlueOfRun(runs[2]), BlueOfRun(runs[3]));
    const __m256d sr = _mm256_setr_pd(runs[0].step.red, runs[1].step.red, runs[2].step.red, runs[3].step.red);
    const __m256d sg = _mm256_setr_pd(runs[0].step.green, runs[1].step.green, runs[2].step.green, runs[3].step.green);
    const __m256d sb = _mm256_setr_pd(runs[0].step.blue, runs[1].step.blue, runs[2].step.blue, runs[3].step.blue);
    __m256d ar = _mm256_setr_pd(runs[0].acc.red, runs[1].acc.red, runs[2].acc.red, runs[3].acc.red);
    __m256d ag = _mm256_setr_pd(runs[0].acc.green, runs[1].acc.green, runs[2].acc.green, runs[3].acc.green);
    __m256d ab = _mm256_setr_pd(runs[0].acc.blue, runs[1].acc.blue, runs[2].acc.blue, runs[3].acc.blue);
    // Green's guard adds the step before the accumulator: (c + s) + a.
    const __m256d csg = _mm256_add_pd(cg, sg);
    const __m256d limit = _mm256_set1_pd(255.0);
    const __m128i byte = _mm_set1_epi32(0xFF);

    COLORREF* rows[4] = {out, out + stride, out + 2 * stride, out + 3 * stride};
    __m128i block[4];
    std::size_t i = 0;
    for (; i < count; ++i) {
        // The line's colour from the accumulator as it is, then the advance
        // under each channel's guard: red and blue (c + a) + s, green (c + s) + a.
        const __m256d tr = _mm256_add_pd(cr, ar), tg = _mm256_add_pd(cg, ag), tb = _mm256_add_pd(cb, ab);
        if constexpr (kGuarded) {
            const __m256d mr = _mm256_cmp_pd(_mm256_add_pd(tr, sr), limit, _CMP_LE_OQ);
            const __m256d mg = _mm256_cmp_pd(_mm256_add_pd(csg, ag), limit, _CMP_LE_OQ);
            const __m256d mb = _mm256_cmp_pd(_mm256_add_pd(tb, sb), limit, _CMP_LE_OQ);
            ar = _mm256_blendv_pd(ar, _mm256_add_pd(ar, sr), mr);
            ag = _mm256_blendv_pd(ag, _mm256_add_pd(ag, sg), mg);
            ab = _mm256_blendv_pd(ab, _mm256_add_pd(ab, sb), mb);
        } else {
            ar = _mm256_add_pd(ar, sr);
            ag = _mm256_add_pd(ag, sg);
            ab = _mm256_add_pd(ab, sb);
        }
        __m128i r = _mm256_cvttpd_epi32(tr), g = _mm256_cvttpd_epi32(tg), b = _mm256_cvttpd_epi32(tb);
        if constexpr (kMasked) {
            r = _mm_and_si128(r, byte);
            g = _mm_and_si128(g, byte);
            b = _mm_and_si128(b, byte);
        }
        block[i & 3] = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)), _mm_slli_epi32(b, 16));
        if ((i & 3) == 3) {
            // Four lines of four runs: transposed, each run's four in a row.
            const __m128i t0 = _mm_unpacklo_epi32(block[0], block[1]), t1 = _mm_unpackhi_epi32(block[0], block[1]);
            const __m128i t2 = _mm_unpacklo_epi32(block[2], block[3]), t3 = _mm_unpackhi_epi32(block[2], block[3]);
            const std::size_t at = i - 3;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[0] + at), _mm_unpacklo_epi64(t0, t2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[1] + at), _mm_unpackhi_epi64(t0, t2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2] + at), _mm_unpacklo_epi64(t1, t3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[3] + at), _mm_unpackhi_epi64(t1, t3));
        }
    }
    for (std::size_t at = i & ~std::size_t{3}; at < i; ++at) {
        alignas(16) COLORREF lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), block[at & 3]);
        for (int lane = 0; lane < 4; ++lane) rows[lane][at] = lanes[lane];
    }
    alignas(32) double acc[3][4];
    _mm256_store_pd(acc[0], ar);
    _mm256_store_pd(acc[1], ag);
    _mm256_store_pd(acc[2], ab);
    for (int lane = 0; lane < 4; ++lane) runs[lane].acc = ColorDelta{acc[0][lane], acc[1][lane], acc[2][lane]};
}

// The byte shuffles of channel k, lo and hi: the top byte of the low (even)
// or high (odd) quadword of each 128-bit half to byte k of pixel 0 and 1
// (lo) or 2 and 3 (hi); everything else cleared.
struct Placings {
    alignas(32) std::uint8_t bytes[3][2][32];
};

constexpr Placings MakePlacings() {
    Placings p{};
    for (int k = 0; k < 3; ++k)
        for (int hi = 0; hi < 2; ++hi)
            for (int j = 0; j < 32; ++j) {
                const int pixel = (j % 16) / 4;
                p.bytes[k][hi][j] = j % 4 == k && pixel / 2 == hi ? (pixel % 2 == 0 ? 7 : 15) : 0x80;
            }
    return p;
}

constexpr Placings kPlacings = MakePlacings();

__m256i Placing(int k, int hi) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(kPlacings.bytes[k][hi])); }

// A channel of one run in fixed point, eight lines at a time: lo holds
// lines i, i + 1, i + 4 and i + 5, hi lines i + 2, i + 3, i + 6 and i + 7, so
// that within each 128-bit half one byte shuffle of each puts their top
// bytes in place for four pixels in a row.
struct EightLines {
    static constexpr std::size_t kLines = 8;
    __m256i lo, hi, step8;

    explicit EightLines(const kernels::Stretch& stretch) {
        const std::uint64_t z = stretch.z, s = stretch.step;
        const auto at = [z, s](std::uint64_t k) { return static_cast<long long>(z + k * s); };
        lo = _mm256_set_epi64x(at(5), at(4), at(1), at(0));
        hi = _mm256_set_epi64x(at(7), at(6), at(3), at(2));
        step8 = _mm256_set1_epi64x(static_cast<long long>(8 * s));
    }
    void Advance() { By(step8); }
    void Skip(std::uint64_t lines, std::uint64_t step) { By(_mm256_set1_epi64x(static_cast<long long>(lines * step))); }
    void By(__m256i d) {
        lo = _mm256_add_epi64(lo, d);
        hi = _mm256_add_epi64(hi, d);
    }

    static __m256i Pixels(const EightLines lanes[3]) {
        __m256i v = _mm256_setzero_si256();
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
            v = _mm256_or_si256(v, _mm256_or_si256(_mm256_shuffle_epi8(lanes[k].lo, Placing(k, 0)),
                                                   _mm256_shuffle_epi8(lanes[k].hi, Placing(k, 1))));
        return v;
    }
    static void Store(COLORREF* line, const EightLines lanes[3]) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line), Pixels(lanes));
    }
    static void StoreFirst(COLORREF* line, const EightLines lanes[3], std::size_t lines) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(lines)),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(line), mask, Pixels(lanes));
    }
};

// The kernel for SideBySide. A stretch costs about as much to plan and start
// as fixed point saves on kLinesPerStretch lines.
struct Avx2 {
    static constexpr std::size_t kRuns = 4, kLinesPerStretch = 100;
    using Lanes = EightLines;
    template <bool kGuarded, bool kMasked>
    static void Doubles(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
        Four<kGuarded, kMasked>(runs, count, out, stride);
    }
};

}  // namespace

void ColourRunsAvx2(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    kernels::SideBySide<Avx2>(runs, nruns, count, out, stride);
}

}  // namespace vemora
