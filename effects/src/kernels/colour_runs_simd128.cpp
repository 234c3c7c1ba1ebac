// Colour runs two at a time, in the two double lanes of WebAssembly's
// SIMD128, the same operations as the SSE2 kernel, and in fixed point four
// lines at a time. Only runs whose values all lie well inside 32 bits take the
// double lanes.
#include <wasm_simd128.h>

#include "colour_runs_check.h"
#include "colour_runs_fixed.h"

namespace vemora {

namespace {

using kernels::BlueOfRun;
using kernels::GreenOfRun;
using kernels::RedOfRun;

// Each lane's value truncated, modulo 2^32, in the low half of the lane: for
// |v| < 2^51, trunc(v) + 1.5 * 2^52 is exact and lies in [2^52, 2^53), where
// a double's low mantissa bits are the integer itself. (Two instructions where
// a saturating conversion takes four.)
v128_t Truncated(v128_t v) { return wasm_f64x2_add(wasm_f64x2_trunc(v), wasm_f64x2_splat(0x1.8p52)); }

// Two runs whose channel values all truncate within 32 bits. Guarded: every
// step under AccumulateUp's guard; otherwise the guard is known to let every
// step through. Masked: a channel's value may truncate outside 0..255, so
// only its low eight bits are kept; otherwise every one is known to be a
// byte already.
template <bool kGuarded, bool kMasked>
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
        v128_t r = Truncated(tr), g = Truncated(tg), b = Truncated(tb);
        if constexpr (kMasked) {
            r = wasm_v128_and(r, byte);
            g = wasm_v128_and(g, byte);
            b = wasm_v128_and(b, byte);
        }
        const v128_t colour = wasm_v128_or(wasm_v128_or(r, wasm_i32x4_shl(g, 8)), wasm_i32x4_shl(b, 16));
        first[i] = static_cast<COLORREF>(wasm_i32x4_extract_lane(colour, 0));
        second[i] = static_cast<COLORREF>(wasm_i32x4_extract_lane(colour, 2));
    }
    double acc[3][2];
    wasm_v128_store(acc[0], ar);
    wasm_v128_store(acc[1], ag);
    wasm_v128_store(acc[2], ab);
    for (int lane = 0; lane < 2; ++lane) runs[lane].acc = ColorDelta{acc[0][lane], acc[1][lane], acc[2][lane]};
}

// A channel of one run in fixed point, four lines at a time: lo holds lines
// i and i + 1, hi lines i + 2 and i + 3. Each line's channel byte is the top
// byte of its 64-bit lane, which a byte swizzle puts in place.
struct FourLines {
    static constexpr std::size_t kLines = 4;
    v128_t lo, hi, step4;

    explicit FourLines(const kernels::Stretch& stretch) {
        const std::uint64_t z = stretch.z, s = stretch.step;
        lo = wasm_u64x2_make(z, z + s);
        hi = wasm_u64x2_make(z + 2 * s, z + 3 * s);
        step4 = wasm_u64x2_splat(4 * s);
    }
    void Advance() { By(step4); }
    void Skip(std::uint64_t lines, std::uint64_t step) { By(wasm_u64x2_splat(lines * step)); }
    void By(v128_t d) {
        lo = wasm_i64x2_add(lo, d);
        hi = wasm_i64x2_add(hi, d);
    }
    void Take(const FourLines& other, bool yes) {
        const v128_t mask = wasm_i64x2_splat(yes ? -1 : 0);
        lo = wasm_v128_bitselect(other.lo, lo, mask);
        hi = wasm_v128_bitselect(other.hi, hi, mask);
        step4 = wasm_v128_bitselect(other.step4, step4, mask);
    }

    // The top bytes of both lanes of a channel's two lines to byte kAt of
    // their pixels, kFirst being the first of them; every other byte
    // cleared, as an index past 15 gives zero (0x80, which a swizzle of
    // constant indices can take as it is).
    template <int kAt, int kFirst>
    static v128_t Place(v128_t lanes) {
        constexpr auto index = [](int byte) {
            const int pixel = byte / 4;
            return byte % 4 == kAt && (pixel == kFirst || pixel == kFirst + 1) ? 7 + 8 * (pixel - kFirst) : -128;
        };
        return wasm_i8x16_swizzle(
            lanes, wasm_i8x16_const(index(0), index(1), index(2), index(3), index(4), index(5), index(6), index(7),
                                    index(8), index(9), index(10), index(11), index(12), index(13), index(14),
                                    index(15)));
    }
    // Channel k's bytes for the four lines, in place.
    using Parts = v128_t;
    template <int k>
    static v128_t PartOf(const FourLines& l) {
        return wasm_v128_or(Place<k, 0>(l.lo), Place<k, 2>(l.hi));
    }
    static v128_t Join(v128_t a, v128_t b) { return wasm_v128_or(a, b); }
    static v128_t None() { return wasm_i64x2_splat(0); }
    static void StoreParts(COLORREF* line, v128_t pixels) { wasm_v128_store(line, pixels); }

    static v128_t Pixels(const FourLines lanes[3]) { return kernels::PixelParts(lanes); }
    static void Store(COLORREF* line, const FourLines lanes[3]) { StoreParts(line, Pixels(lanes)); }
    static void StoreFirst(COLORREF* line, const FourLines lanes[3], std::size_t lines) {
        COLORREF pixels[4];
        wasm_v128_store(pixels, Pixels(lanes));
        for (std::size_t i = 0; i < lines; ++i) line[i] = pixels[i];
    }

    // Lines [0, n) of the three channels, n a multiple of 4, where no step
    // has a bit in its low 32: the low halves of the lanes then stay as they
    // are, nothing carries out of them, and the high halves alone, four
    // lines in 32-bit lanes, give every line's top byte. The lanes move on
    // by n lines.
    static void StoreNarrow(COLORREF* line, FourLines lanes[3], const std::uint64_t step[3], std::size_t n) {
        v128_t high[3], step4[3];
        for (int k = 0; k < 3; ++k) {
            const auto z = static_cast<std::uint32_t>(wasm_u64x2_extract_lane(lanes[k].lo, 0) >> 32);
            const auto s = static_cast<std::uint32_t>(step[k] >> 32);
            high[k] = wasm_u32x4_make(z, z + s, z + 2 * s, z + 3 * s);
            step4[k] = wasm_u32x4_splat(4 * s);
        }
        const v128_t green = wasm_u32x4_splat(0xFF00), blue = wasm_u32x4_splat(0xFF0000);
        for (std::size_t i = 0; i < n; i += 4) {
            const v128_t pixels = wasm_v128_or(
                wasm_u32x4_shr(high[0], 24),
                wasm_v128_or(wasm_v128_and(wasm_u32x4_shr(high[1], 16), green),
                             wasm_v128_and(wasm_u32x4_shr(high[2], 8), blue)));
            wasm_v128_store(line + i, pixels);
            for (int k = 0; k < 3; ++k) high[k] = wasm_i32x4_add(high[k], step4[k]);
        }
        for (int k = 0; k < 3; ++k) lanes[k].Skip(n, step[k]);
    }
};

// The kernel for SideBySide. A stretch costs about as much to plan and start
// as fixed point saves on kLinesPerStretch lines.
struct Simd128 {
    static constexpr std::size_t kRuns = 2, kLinesPerStretch = 30;
    using Lanes = FourLines;
    static void Plan(kernels::GroupPlan<kRuns>& plan) { plan.PlanBatch(); }
    template <bool kGuarded, bool kMasked>
    static void Doubles(ColourRun* runs, std::size_t count, COLORREF* out, std::size_t stride) {
        Two<kGuarded, kMasked>(runs, count, out, stride);
    }
};

}  // namespace

void ColourRunsSimd128(ColourRun* runs, std::size_t nruns, std::size_t count, COLORREF* out,
                       std::size_t stride) {
    kernels::SideBySide<Simd128>(runs, nruns, count, out, stride);
}

}  // namespace vemora
