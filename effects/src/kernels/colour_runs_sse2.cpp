// Colour runs two at a time, in the two double lanes of SSE2, which every
// x86-64 processor has.
#include <emmintrin.h>

#include "colour_runs_check.h"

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

// Two runs whose channel values all truncate within 32 bits.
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
        // With base 250, accumulator 0 and step 2 the lines give 250, 252, 254; the next sum, 256,
        // fails, so the accumulator stays at 4 and the channel holds 254. Nothing bounds a falling
        // channel from below.
        const __m128d mr = _mm_cmple_pd(_mm_add_pd(tr, sr), limit);
        const __m128d mg = _mm_cmple_pd(_mm_add_pd(csg, ag), limit);
        const __m128d mb = _mm_cmple_pd(_mm_add_pd(tb, sb), limit);
        ar = Select(mr, _mm_add_pd(ar, sr), ar);
        ag = Select(mg, _mm_add_pd(ag, sg), ag);
        ab = Select(mb, _mm_add_pd(ab, sb), ab);
        // A negative channel must lose its sign bits here, or they would spill into its neighbours
        // once combined: -1 becomes 255.
        const __m128i r = _mm_and_si128(_mm_cvttpd_epi32(tr), byte);
        const __m128i g = _mm_and_si128(_mm_cvttpd_epi32(tg), byte);
        const __m128i b = _mm_and_si128(_mm_cvttpd_epi32(tb), byte);
        const __m128i colour = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)), _mm_slli_epi32(b, 16));
        first[i] = static_cast<COLORREF>(_mm_cvtsi128_si32(colour));
        // Moves the second run's colour down into the low 32 bits, the only ones the extraction
        // reads.
        second[i] = static_cast<COLORREF>(_mm_cvtsi128_si32(_mm_srli_si128(colour, 4)));
    }
    alignas(16) double acc[3][2];
    _mm_store_pd(acc[0], ar);
    _mm_store_pd(acc[1], ag);
    _mm_store_pd(acc[2], ab);
    // Writing the accumulators back lets a further call carry on from the line after the last one
    // painted.
    for (int lane = 0; lane < 2; ++lane) runs[lane].acc = ColorDelta{acc[0][lane], acc[1][lane], acc[2][lane]};
}

}  // namespace

// Run r writes its count colours from out + r * stride, whichever path its pair takes.
void ColourRunsSse2(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out, std::size_t stride) {
    std::size_t r = 0;
    for (; r + 2 <= nruns; r += 2) {
        // One unfit run sends both to the portable loop, because the conversion turns a value
        // outside 32 bits into 0x80000000, losing its low byte.
        if (kernels::RunFitsInt32(runs[r], count) && kernels::RunFitsInt32(runs[r + 1], count))
            Two(runs + r, count, out + r * stride, stride);
        else
            ColourRunsPortable(runs + r, 2, count, out + r * stride, stride);
    }
    // At most one run is left, when nruns is odd.
    if (r < nruns) ColourRunsPortable(runs + r, nruns - r, count, out + r * stride, stride);
}

}  // namespace vemora
