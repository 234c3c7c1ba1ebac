// Colour runs two at a time, in the two double lanes of SSE2, which every
// x86-64 processor has.
#include <emmintrin.h>

#include "colour_runs_check.h"
#include "colour_runs_fixed.h"

namespace vemora {

namespace {

using kernels::BlueOfRun;
using kernels::GreenOfRun;
using kernels::RedOfRun;

// Picks lane by lane without a branch. It relies on each mask lane being all ones or all zeros, as
// the compare leaves it.
__m128d Select(__m128d mask, __m128d taken, __m128d kept) {
    return _mm_or_pd(_mm_and_pd(mask, taken), _mm_andnot_pd(mask, kept));
}

// Two runs whose channel values all truncate within 32 bits. Guarded: every
// step under AccumulateUp's guard; otherwise the guard is known to let every
// step through. Masked: a channel's value may truncate outside 0..255, so
// only its low eight bits are kept; otherwise every one is known to be a
// byte already.
template <bool kGuarded, bool kMasked>
void Two(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
    const __m128d cr = _mm_setr_pd(RedOfRun(runs[0]), RedOfRun(runs[1]));
    const __m128d cg = _mm_setr_pd(GreenOfRun(runs[0]), GreenOfRun(runs[1]));
    const __m128d cb = _mm_setr_pd(BlueOfRun(runs[0]), BlueOfRun(runs[1]));
    const __m128d sr = _mm_setr_pd(runs[0].step.red, runs[1].step.red);
    const __m128d sg = _mm_setr_pd(runs[0].step.green, runs[1].step.green);
    const __m128d sb = _mm_setr_pd(runs[0].step.blue, runs[1].step.blue);
    __m128d ar = _mm_setr_pd(runs[0].acc.red, runs[1].acc.red);
    __m128d ag = _mm_setr_pd(runs[0].acc.green, runs[1].acc.green);
    __m128d ab = _mm_setr_pd(runs[0].acc.blue, runs[1].acc.blue);
    // Green's guard adds the step before the accumulator: (c + s) + a.
    const __m128d csg = _mm_add_pd(cg, sg);
    const __m128d limit = _mm_set1_pd(255.0);
    const __m128i byte = _mm_set1_epi32(0xFF);
    COLORREF* first = out;
    COLORREF* second = out + stride;
    for (std::size_t i = 0; i < count; ++i) {
        const __m128d tr = _mm_add_pd(cr, ar), tg = _mm_add_pd(cg, ag), tb = _mm_add_pd(cb, ab);
        if constexpr (kGuarded) {
            const __m128d mr = _mm_cmple_pd(_mm_add_pd(tr, sr), limit);
            const __m128d mg = _mm_cmple_pd(_mm_add_pd(csg, ag), limit);
            const __m128d mb = _mm_cmple_pd(_mm_add_pd(tb, sb), limit);
            ar = Select(mr, _mm_add_pd(ar, sr), ar);
            ag = Select(mg, _mm_add_pd(ag, sg), ag);
            ab = Select(mb, _mm_add_pd(ab, sb), ab);
        } else {
            ar = _mm_add_pd(ar, sr);
            ag = _mm_add_pd(ag, sg);
            ab = _mm_add_pd(ab, sb);
        }
        __m128i r = _mm_cvttpd_epi32(tr), g = _mm_cvttpd_epi32(tg), b = _mm_cvttpd_epi32(tb);
        if constexpr (kMasked) {
            r = _mm_and_si128(r, byte);
            g = _mm_and_si128(g, byte);
            b = _mm_and_si128(b, byte);
        }
        const __m128i colour = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)), _mm_slli_epi32(b, 16));
        first[i] = static_cast<COLORREF>(_mm_cvtsi128_si32(colour));
        second[i] = static_cast<COLORREF>(_mm_cvtsi128_si32(_mm_srli_si128(colour, 4)));
    }
    alignas(16) double acc[3][2];
    _mm_store_pd(acc[0], ar);
    _mm_store_pd(acc[1], ag);
    _mm_store_pd(acc[2], ab);
    for (int lane = 0; lane < 2; ++lane) runs[lane].acc = ColorDelta{acc[0][lane], acc[1][lane], acc[2][lane]};
}

// A channel of one run in fixed point, four lines at a time: lo holds lines
// i and i + 1, hi lines i + 2 and i + 3. Without byte shuffles the top bytes
// are shifted into place and masked.
struct FourLines {
    static constexpr std::size_t kLines = 4;
    __m128i lo, hi, step4;

    explicit FourLines(const kernels::Stretch& stretch) {
        const std::uint64_t z = stretch.z, s = stretch.step;
        lo = _mm_set_epi64x(static_cast<long long>(z + s), static_cast<long long>(z));
        hi = _mm_add_epi64(lo, _mm_set1_epi64x(static_cast<long long>(2 * s)));
        step4 = _mm_set1_epi64x(static_cast<long long>(4 * s));
    }
    void Advance() { By(step4); }
    void Skip(std::uint64_t lines, std::uint64_t step) { By(_mm_set1_epi64x(static_cast<long long>(lines * step))); }
    void By(__m128i d) {
        lo = _mm_add_epi64(lo, d);
        hi = _mm_add_epi64(hi, d);
    }
    void Take(const FourLines& other, bool yes) {
        const __m128i mask = _mm_set1_epi64x(yes ? -1 : 0);
        const auto pick = [&](__m128i theirs, __m128i mine) {
            return _mm_or_si128(_mm_and_si128(mask, theirs), _mm_andnot_si128(mask, mine));
        };
        lo = pick(other.lo, lo);
        hi = pick(other.hi, hi);
        step4 = pick(other.step4, step4);
    }

    // Channel k's bytes in place in the low 32 bits of each quadword: lines
    // 0 and 1 in first, 2 and 3 in second.
    struct Parts {
        __m128i first, second;
    };
    template <int k>
    static Parts PartOf(const FourLines& l) {
        const auto part = [](__m128i v) {
            if constexpr (k == 0) return _mm_srli_epi64(v, 56);
            else return _mm_and_si128(_mm_srli_epi64(v, 56 - 8 * k), _mm_set1_epi64x(std::int64_t{0xFF} << (8 * k)));
        };
        return Parts{part(l.lo), part(l.hi)};
    }
    static Parts Join(Parts a, Parts b) { return Parts{_mm_or_si128(a.first, b.first), _mm_or_si128(a.second, b.second)}; }
    static Parts None() { return Parts{_mm_setzero_si128(), _mm_setzero_si128()}; }
    // The low 32 bits of each quadword, in order.
    static __m128i PixelsOf(Parts p) {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(p.first), _mm_castsi128_ps(p.second), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    static void StoreParts(COLORREF* line, Parts p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(line), PixelsOf(p)); }

    static __m128i Pixels(const FourLines lanes[3]) { return PixelsOf(kernels::PixelParts(lanes)); }
    static void Store(COLORREF* line, const FourLines lanes[3]) { StoreParts(line, kernels::PixelParts(lanes)); }
    static void StoreFirst(COLORREF* line, const FourLines lanes[3], std::size_t lines) {
        alignas(16) COLORREF pixels[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels), Pixels(lanes));
        for (std::size_t i = 0; i < lines; ++i) line[i] = pixels[i];
    }

    // Lines [0, n) of the three channels, n a multiple of 4, where no step
    // has a bit in its low 32: the low halves of the lanes then stay as they
    // are, nothing carries out of them, and the high halves alone, four
    // lines in 32-bit lanes, give every line's top byte. The lanes move on
    // by n lines.
    static void StoreNarrow(COLORREF* line, FourLines lanes[3], const std::uint64_t step[3], std::size_t n) {
        __m128i high[3], step4[3];
        for (int k = 0; k < 3; ++k) {
            // The high half of the first line's lane (a 32-bit move, as 32-bit x86 has no 64-bit one).
            const auto z = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(lanes[k].lo, 4)));
            const auto s = static_cast<std::uint32_t>(step[k] >> 32);
            high[k] = _mm_setr_epi32(static_cast<int>(z), static_cast<int>(z + s), static_cast<int>(z + 2 * s),
                                     static_cast<int>(z + 3 * s));
            step4[k] = _mm_set1_epi32(static_cast<int>(4 * s));
        }
        const __m128i green = _mm_set1_epi32(0xFF00), blue = _mm_set1_epi32(0xFF0000);
        for (std::size_t i = 0; i < n; i += 4) {
            const __m128i pixels =
                _mm_or_si128(_mm_srli_epi32(high[0], 24), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(high[1], 16), green),
                                                                       _mm_and_si128(_mm_srli_epi32(high[2], 8), blue)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), pixels);
            for (int k = 0; k < 3; ++k) high[k] = _mm_add_epi32(high[k], step4[k]);
        }
        for (int k = 0; k < 3; ++k) lanes[k].Skip(n, step[k]);
    }
};

// The kernel for SideBySide. A stretch costs about as much to plan and start
// as fixed point saves on kLinesPerStretch lines.
struct Sse2 {
    static constexpr std::size_t kRuns = 2, kLinesPerStretch = 40;
    using Lanes = FourLines;
    static void Plan(kernels::GroupPlan<kRuns>& plan) { plan.PlanBatch(); }
    template <bool kGuarded, bool kMasked>
    static void Doubles(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
        Two<kGuarded, kMasked>(runs, count, out, stride);
    }
};

}  // namespace

void ColourRunsSse2(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    kernels::SideBySide<Sse2>(runs, nruns, count, out, stride);
}

}  // namespace vemora
