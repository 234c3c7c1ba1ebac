// Colour runs two at a time, in the two double lanes of WebAssembly's
// SIMD128, the same operations as the SSE2 kernel. Truncation saturates
// there, so only runs whose values all lie well inside 32 bits come here.
#include <wasm_simd128.h>

#include "colour_runs_check.h"

namespace vemora {

namespace {

using kernels::BlueOfRun;
using kernels::GreenOfRun;
using kernels::RedOfRun;

// Two runs whose channel values all truncate within 32 bits. Guarded: every
// step under AccumulateUp's guard; otherwise the guard is known to let every
// step through.
template <bool kGuarded>
void Two(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
    const v128_t cr = wasm_f64x2_make(RedOfRun(runs[0]), RedOfRun(runs[1]));
    const v128_t cg = wasm_f64x2_make(GreenOfRun(runs[0]), GreenOfRun(runs[1]));
    const v128_t cb = wasm_f64x2_make(BlueOfRun(runs[0]), BlueOfRun(runs[1]));
    const v128_t sr = wasm_f64x2_make(runs[0].step.red, runs[1].step.red);
    const v128_t sg = wasm_f64x2_make(runs[0].step.green, runs[1].step.green);
    const v128_t sb = wasm_f64x2_make(runs[0].step.blue, runs[1].step.blue);
    v128_t ar = wasm_f64x2_make(runs[0].acc.red, runs[1].acc.red);
    v128_t ag = wasm_f64x2_make(runs[0].acc.green, runs[1].acc.green);
    v128_t ab = wasm_f64x2_make(runs[0].acc.blue, runs[1].acc.blue);
    // Green's guard adds the step before the accumulator: (c + s) + a.
    const v128_t csg = wasm_f64x2_add(cg, sg);
    const v128_t limit = wasm_f64x2_splat(255.0);
    const v128_t byte = wasm_i32x4_splat(0xFF);
    COLORREF* first = out;
    COLORREF* second = out + stride;
    for (std::size_t i = 0; i < count; ++i) {
        const v128_t tr = wasm_f64x2_add(cr, ar), tg = wasm_f64x2_add(cg, ag), tb = wasm_f64x2_add(cb, ab);
        if constexpr (kGuarded) {
            const v128_t mr = wasm_f64x2_le(wasm_f64x2_add(tr, sr), limit);
            const v128_t mg = wasm_f64x2_le(wasm_f64x2_add(csg, ag), limit);
            const v128_t mb = wasm_f64x2_le(wasm_f64x2_add(tb, sb), limit);
            ar = wasm_v128_bitselect(wasm_f64x2_add(ar, sr), ar, mr);
            ag = wasm_v128_bitselect(wasm_f64x2_add(ag, sg), ag, mg);
            ab = wasm_v128_bitselect(wasm_f64x2_add(ab, sb), ab, mb);
        } else {
            ar = wasm_f64x2_add(ar, sr);
            ag = wasm_f64x2_add(ag, sg);
            ab = wasm_f64x2_add(ab, sb);
        }
        const v128_t r = wasm_v128_and(wasm_i32x4_trunc_sat_f64x2_zero(tr), byte);
        const v128_t g = wasm_v128_and(wasm_i32x4_trunc_sat_f64x2_zero(tg), byte);
        const v128_t b = wasm_v128_and(wasm_i32x4_trunc_sat_f64x2_zero(tb), byte);
        const v128_t colour = wasm_v128_or(wasm_v128_or(r, wasm_i32x4_shl(g, 8)), wasm_i32x4_shl(b, 16));
        first[i] = static_cast<COLORREF>(wasm_i32x4_extract_lane(colour, 0));
        second[i] = static_cast<COLORREF>(wasm_i32x4_extract_lane(colour, 1));
    }
    runs[0].acc = ColorDelta{wasm_f64x2_extract_lane(ar, 0), wasm_f64x2_extract_lane(ag, 0), wasm_f64x2_extract_lane(ab, 0)};
    runs[1].acc = ColorDelta{wasm_f64x2_extract_lane(ar, 1), wasm_f64x2_extract_lane(ag, 1), wasm_f64x2_extract_lane(ab, 1)};
}

}  // namespace

void ColourRunsSimd128(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                       std::size_t stride) {
    std::size_t r = 0;
    for (; r + 2 <= nruns; r += 2) {
        const bool fits = kernels::RunFitsInt32(runs[r], count) && kernels::RunFitsInt32(runs[r + 1], count);
        const bool free = kernels::GuardAlwaysPasses(runs[r], count) && kernels::GuardAlwaysPasses(runs[r + 1], count);
        if (fits && free)
            Two<false>(runs + r, count, out + r * stride, stride);
        else if (fits)
            Two<true>(runs + r, count, out + r * stride, stride);
        else
            ColourRunsPortable(runs + r, 2, count, out + r * stride, stride);
    }
    if (r < nruns) ColourRunsPortable(runs + r, nruns - r, count, out + r * stride, stride);
}

}  // namespace vemora
