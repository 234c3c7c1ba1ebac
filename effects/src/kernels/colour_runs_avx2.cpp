// Colour runs four at a time, in the four double lanes of AVX2. Compiled
// with -mavx2 and called only where the processor has it.
#include <immintrin.h>

#include <cstdint>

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
    // One line of the four runs: its colour from the accumulator as it is,
    // then the advance under each channel's guard: red and blue
    // (c + a) + s, green (c + s) + a.
    const auto line = [&]() {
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
        return _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)), _mm_slli_epi32(b, 16));
    };
    // Four lines at a time, held in registers: four lines of four runs,
    // transposed, each run's four in a row.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i l0 = line(), l1 = line(), l2 = line(), l3 = line();
        const __m128i t0 = _mm_unpacklo_epi32(l0, l1), t1 = _mm_unpackhi_epi32(l0, l1);
        const __m128i t2 = _mm_unpacklo_epi32(l2, l3), t3 = _mm_unpackhi_epi32(l2, l3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[0] + i), _mm_unpacklo_epi64(t0, t2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[1] + i), _mm_unpackhi_epi64(t0, t2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[2] + i), _mm_unpacklo_epi64(t1, t3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[3] + i), _mm_unpackhi_epi64(t1, t3));
    }
    for (; i < count; ++i) {
        alignas(16) COLORREF lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), line());
        for (int lane = 0; lane < 4; ++lane) rows[lane][i] = lanes[lane];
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
        const __m256i z = _mm256_set1_epi64x(static_cast<long long>(stretch.z));
        const __m256i step = _mm256_set1_epi64x(static_cast<long long>(stretch.step));
        // z plus the step times lines 0, 1, 4, 5, and times 2, 3, 6, 7.
        const __m256i low = _mm256_add_epi64(_mm256_and_si256(step, _mm256_setr_epi64x(0, -1, 0, -1)),
                                             _mm256_and_si256(_mm256_slli_epi64(step, 2), _mm256_setr_epi64x(0, 0, -1, -1)));
        lo = _mm256_add_epi64(z, low);
        hi = _mm256_add_epi64(lo, _mm256_slli_epi64(step, 1));
        step8 = _mm256_slli_epi64(step, 3);
    }
    void Advance() { By(step8); }
    void Skip(std::uint64_t lines, std::uint64_t step) { By(_mm256_set1_epi64x(static_cast<long long>(lines * step))); }
    void By(__m256i d) {
        lo = _mm256_add_epi64(lo, d);
        hi = _mm256_add_epi64(hi, d);
    }
    void Take(const EightLines& other, bool yes) {
        const __m256i mask = _mm256_set1_epi64x(yes ? -1 : 0);
        lo = _mm256_blendv_epi8(lo, other.lo, mask);
        hi = _mm256_blendv_epi8(hi, other.hi, mask);
        step8 = _mm256_blendv_epi8(step8, other.step8, mask);
    }

    // Channel k's bytes for the eight lines, in place.
    using Parts = __m256i;
    template <int k>
    static __m256i PartOf(const EightLines& l) {
        return _mm256_or_si256(_mm256_shuffle_epi8(l.lo, Placing(k, 0)), _mm256_shuffle_epi8(l.hi, Placing(k, 1)));
    }
    static __m256i Join(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
    static __m256i None() { return _mm256_setzero_si256(); }
    static void StoreParts(COLORREF* line, __m256i pixels) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line), pixels);
    }

    static __m256i Pixels(const EightLines lanes[3]) { return kernels::PixelParts(lanes); }
    static void Store(COLORREF* line, const EightLines lanes[3]) { StoreParts(line, Pixels(lanes)); }
    static void StoreFirst(COLORREF* line, const EightLines lanes[3], std::size_t lines) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(lines)),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(line), mask, Pixels(lanes));
    }

    // Lines [0, n) of the three channels, n a multiple of 8, where no step
    // has a bit in its low 32: the low halves of the lanes then stay as they
    // are, nothing carries out of them, and the high halves alone, eight
    // lines in 32-bit lanes, give every line's top byte. The lanes move on
    // by n lines.
    static void StoreNarrow(COLORREF* line, EightLines lanes[3], const std::uint64_t step[3], std::size_t n) {
        __m256i high[3], step8[3];
        for (int k = 0; k < 3; ++k) {
            // The high half of the first line's lane (a 32-bit move, as 32-bit x86 has no 64-bit one).
            const auto z = static_cast<std::uint32_t>(
                _mm_cvtsi128_si32(_mm_srli_si128(_mm256_castsi256_si128(lanes[k].lo), 4)));
            const auto s = static_cast<std::uint32_t>(step[k] >> 32);
            high[k] = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(z)),
                                       _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s)),
                                                          _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
            step8[k] = _mm256_set1_epi32(static_cast<int>(8 * s));
        }
        const __m256i green = _mm256_set1_epi32(0xFF00), blue = _mm256_set1_epi32(0xFF0000);
        for (std::size_t i = 0; i < n; i += 8) {
            const __m256i pixels = _mm256_or_si256(
                _mm256_srli_epi32(high[0], 24), _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(high[1], 16), green),
                                                                _mm256_and_si256(_mm256_srli_epi32(high[2], 8), blue)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + i), pixels);
            for (int k = 0; k < 3; ++k) high[k] = _mm256_add_epi32(high[k], step8[k]);
        }
        for (int k = 0; k < 3; ++k) lanes[k].Skip(n, step[k]);
    }
};

// 64-bit lanes below 2^52 as doubles and back, exactly.
__m256d DoublesOf(__m256i v) {
    const __m256i magic = _mm256_set1_epi64x(0x4330000000000000);  // 2^52
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(v, magic)), _mm256_castsi256_pd(magic));
}
__m256i IntegersOf(__m256d v) {
    const __m256d magic = _mm256_castsi256_pd(_mm256_set1_epi64x(0x4330000000000000));
    return _mm256_xor_si256(_mm256_castpd_si256(_mm256_add_pd(v, magic)), _mm256_castpd_si256(magic));
}

// Unsigned 64-bit lanes as doubles, each rounded once.
__m256d RoundedDoublesOf(__m256i v) {
    const __m256d high = DoublesOf(_mm256_srli_epi64(v, 32)), low = DoublesOf(_mm256_srli_epi64(_mm256_slli_epi64(v, 32), 32));
    return _mm256_add_pd(_mm256_mul_pd(high, _mm256_set1_pd(0x1p32)), low);
}

// a < b for unsigned 64-bit lanes.
__m256i Below(__m256i a, __m256i b) {
    const __m256i sign = _mm256_set1_epi64x(INT64_MIN);
    return _mm256_cmpgt_epi64(_mm256_xor_si256(b, sign), _mm256_xor_si256(a, sign));
}

__m256i Select(__m256i mask, __m256i taken, __m256i kept) { return _mm256_blendv_epi8(kept, taken, mask); }

// Channel k of the four runs of a group, stretch by stretch, as
// kernels::PlanStretch plans the binade stretches and the one-line and
// still ones, with the same bounds: a lane's stretch is one of those, but
// where x leaves its binade it ends where a bound with a margin far beyond
// the roundings of its quotient says, and so may end a line earlier.
class FourChains {
public:
    FourChains(const kernels::GroupPlan<4>& plan, std::size_t k) : first_(4 * k) {
        const kernels::Channel* ch = plan.ch + first_;
        c_ = _mm256_setr_pd(ch[0].c, ch[1].c, ch[2].c, ch[3].c);
        s_ = _mm256_setr_pd(ch[0].s, ch[1].s, ch[2].s, ch[3].s);
        fixedBase_ = _mm256_slli_epi64(_mm256_castpd_si256(_mm256_add_pd(c_, _mm256_set1_pd(0x1p52))), 56);
        const auto flag = [](bool b) { return b ? -1LL : 0LL; };
        moves_ = _mm256_setr_epi64x(flag(ch[0].moves), flag(ch[1].moves), flag(ch[2].moves), flag(ch[3].moves));
        // The biased exponent of a's binade in which each step is a tie.
        tie_ = _mm256_add_epi64(_mm256_setr_epi64x(ch[0].lowestBit, ch[1].lowestBit, ch[2].lowestBit, ch[3].lowestBit),
                                _mm256_set1_epi64x(1076));
        a_ = _mm256_loadu_pd(plan.acc + first_);
        left_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.left + first_));
        planned_ = _mm256_setzero_si256();
    }

    // Plans stretch n of every lane with lines left; false when none has.
    bool Plan(kernels::GroupPlan<4>& plan, unsigned n) {
        const __m256i fraction = _mm256_set1_epi64x(static_cast<long long>(kFraction)), one = _mm256_set1_epi64x(1);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i active = _mm256_cmpgt_epi64(left_, zero);
        if (_mm256_testz_si256(active, active)) return false;
        planned_ = _mm256_sub_epi64(planned_, active);
        const __m256d a = a_, b = _mm256_add_pd(a, s_), t = _mm256_add_pd(c_, a);
        const __m256i bitsA = _mm256_castpd_si256(a), bitsB = _mm256_castpd_si256(b);
        const __m256i still = _mm256_castpd_si256(_mm256_cmp_pd(b, a, _CMP_EQ_OQ));
        // A binade stretch: the conditions of BinadeSteps, and t inside
        // [0.25, 255.75), so |a| < 256.
        const __m256i exponent = _mm256_srli_epi64(bitsA, 52);  // with the sign
        const __m256i grow = _mm256_sub_epi64(bitsB, bitsA), up = _mm256_cmpgt_epi64(grow, zero);
        const __m256i frac = _mm256_and_si256(bitsA, fraction);
        const __m256i room = Select(up, _mm256_sub_epi64(fraction, frac), _mm256_sub_epi64(frac, one));
        const __m256i sized = _mm256_castpd_si256(_mm256_and_pd(
            _mm256_cmp_pd(t, _mm256_set1_pd(0.25), _CMP_GE_OQ), _mm256_cmp_pd(t, _mm256_set1_pd(255.75), _CMP_LT_OQ)));
        const __m256i biased = _mm256_and_si256(exponent, _mm256_set1_epi64x(0x7FF));
        const __m256i oddTie = _mm256_and_si256(_mm256_cmpeq_epi64(biased, tie_),
                                                _mm256_cmpeq_epi64(_mm256_and_si256(bitsA, one), one));
        __m256i binade = _mm256_and_si256(_mm256_and_si256(moves_, sized),
                                          _mm256_cmpeq_epi64(exponent, _mm256_srli_epi64(bitsB, 52)));
        binade = _mm256_and_si256(binade, _mm256_cmpgt_epi64(biased, _mm256_set1_epi64x(1018)));  // |a| >= 2^-4
        binade = _mm256_andnot_si256(_mm256_or_si256(oddTie, _mm256_cmpeq_epi64(grow, zero)), binade);
        binade = _mm256_andnot_si256(_mm256_cmpgt_epi64(zero, room), binade);
        // Steps inside a's binade: room over the mantissa's move, both below
        // 2^52, so the quotient is exact but for its rounding, and the
        // product that checks it is exact.
        const __m256i growSign = _mm256_cmpgt_epi64(zero, grow);
        const __m256i size = _mm256_sub_epi64(_mm256_xor_si256(grow, growSign), growSign);  // |grow|
        const __m256d roomD = DoublesOf(room), sizeD = DoublesOf(size);
        __m256d steps = _mm256_floor_pd(_mm256_div_pd(roomD, sizeD));
        steps = _mm256_sub_pd(steps, _mm256_and_pd(_mm256_cmp_pd(_mm256_mul_pd(steps, sizeD), roomD, _CMP_GT_OQ),
                                                   _mm256_set1_pd(1.0)));
        steps = _mm256_min_pd(steps, _mm256_sub_pd(DoublesOf(left_), _mm256_set1_pd(1.0)));
        // x = c + a in units of 2^-56, now and after those steps.
        const __m256i shift = _mm256_sub_epi64(biased, _mm256_set1_epi64x(1019));
        const __m256i negative = _mm256_cmpgt_epi64(zero, bitsA);
        const auto fixed = [&](__m256i mantissa) {
            const __m256i magnitude = _mm256_sllv_epi64(mantissa, shift);
            return _mm256_add_epi64(fixedBase_, _mm256_sub_epi64(_mm256_xor_si256(magnitude, negative), negative));
        };
        const __m256i mantissa = _mm256_or_si256(frac, _mm256_set1_epi64x(std::int64_t{1} << 52));
        const __m256i moved = IntegersOf(_mm256_mul_pd(steps, sizeD));
        const __m256i x = fixed(mantissa);
        const __m256i last = fixed(Select(up, _mm256_add_epi64(mantissa, moved), _mm256_sub_epi64(mantissa, moved)));
        // x's binade, as ValueBinade finds it, and whether x stays in it (as
        // in PlanStretch, x moves by less than 128).
        __m256i valueBinade = _mm256_sllv_epi64(one, _mm256_sub_epi64(_mm256_srli_epi64(_mm256_castpd_si256(t), 52),
                                                                       _mm256_set1_epi64x(967)));
        valueBinade = Select(Below(x, valueBinade), _mm256_srli_epi64(valueBinade, 1), valueBinade);
        const __m256i inside = Below(_mm256_sub_epi64(last, valueBinade), valueBinade);
        const __m256i rising = _mm256_xor_si256(up, negative);  // x grows
        const __m256i dxSize = _mm256_sllv_epi64(size, shift);
        const __m256i dx = Select(rising, dxSize, _mm256_sub_epi64(zero, dxSize));
        // Where x leaves its binade: a quotient of rounded values, held down
        // by far more than their roundings can lift it.
        const __m256i roomX = Select(rising, _mm256_sub_epi64(_mm256_sub_epi64(_mm256_slli_epi64(valueBinade, 1), one), x),
                                     _mm256_sub_epi64(x, valueBinade));
        const __m256d within = _mm256_floor_pd(_mm256_mul_pd(
            _mm256_div_pd(RoundedDoublesOf(roomX), RoundedDoublesOf(dxSize)), _mm256_set1_pd(1.0 - 0x1p-49)));
        steps = _mm256_blendv_pd(_mm256_min_pd(steps, within), steps, _mm256_castsi256_pd(inside));
        const __m256i taken = IntegersOf(steps), move = IntegersOf(_mm256_mul_pd(steps, sizeD));
        const __m256d next =
            _mm256_add_pd(_mm256_castsi256_pd(Select(up, _mm256_add_epi64(bitsA, move), _mm256_sub_epi64(bitsA, move))), s_);
        // The others: a line's own channel, for one line or, still, all; t
        // truncates within 32 bits, and the shift keeps its low eight.
        const __m256i byte = _mm256_slli_epi64(_mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(t)), 56);
        const __m256i z = Select(binade, _mm256_add_epi64(x, _mm256_srli_epi64(valueBinade, 53)), byte);
        const __m256i lines = Select(binade, _mm256_add_epi64(taken, one), Select(still, left_, one));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.z[n] + first_), z);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.step[n] + first_), _mm256_and_si256(binade, dx));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.lines[n] + first_), lines);
        a_ = _mm256_blendv_pd(a, _mm256_blendv_pd(b, next, _mm256_castsi256_pd(binade)), _mm256_castsi256_pd(active));
        left_ = _mm256_sub_epi64(left_, _mm256_and_si256(active, lines));
        return true;
    }

    // Where the lanes have got to.
    void Finish(kernels::GroupPlan<4>& plan) const {
        _mm256_storeu_pd(plan.acc + first_, a_);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.left + first_), left_);
        alignas(32) std::int64_t counts[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(counts), planned_);
        for (std::size_t r = 0; r < 4; ++r) plan.planned[first_ + r] = static_cast<unsigned>(counts[r]);
    }

private:
    std::size_t first_;
    __m256d c_, s_, a_;
    __m256i fixedBase_, moves_, tie_, left_, planned_;
};

// The first batch of a group's stretches: the three channels' chains of
// four side by side, so that their planning overlaps. Channels with few
// bits take the exact stretches of the scalar planner.
void PlanGroup(kernels::GroupPlan<4>& plan) {
    FourChains chains[3] = {{plan, 0}, {plan, 1}, {plan, 2}};
    bool vector[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const kernels::Channel* ch = plan.ch + 4 * k;
        vector[k] = !(ch[0].fewBits || ch[1].fewBits || ch[2].fewBits || ch[3].fewBits);
        if (!vector[k]) plan.PlanBatch(4 * k, 4 * k + 4);
    }
    for (unsigned n = 0; n < plan.kBatch; ++n) {
        bool any = false;
#pragma GCC unroll 3
        for (std::size_t k = 0; k < 3; ++k)
            if (vector[k]) any = chains[k].Plan(plan, n) || any;
        if (!any) break;
    }
    for (std::size_t k = 0; k < 3; ++k)
        if (vector[k]) chains[k].Finish(plan);
}

// The kernel for SideBySide. A stretch costs about as much to plan and start
// as fixed point saves on kLinesPerStretch lines.
struct Avx2 {
    static constexpr std::size_t kRuns = 4, kLinesPerStretch = 50;
    using Lanes = EightLines;
    static void Plan(kernels::GroupPlan<kRuns>& plan) { PlanGroup(plan); }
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
