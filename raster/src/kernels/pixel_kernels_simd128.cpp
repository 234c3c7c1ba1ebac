// The raster's row loops with WebAssembly's SIMD128: four pixels a store,
// the filters' tables as arithmetic forms that byte swizzles and 16-bit dot
// products compute four pixels at a time, and transpositions by 4 x 4
// blocks. Compiled with -msimd128 for WebAssembly builds only.
#include <wasm_simd128.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "../pixel_kernels.h"
#include "../recolour_forms.h"
#include "rows_together.h"

namespace vemora {

namespace {

// Pixels 0 to n - 1 of a row through four(i), which writes pixels i to
// i + 3, sixteen a round: the last few as the row's last four, written again
// where they overlap those before. A row of fewer than four goes through
// one(i), a pixel at a time.
template <typename Four, typename One>
void InFours(std::size_t n, const Four& four, const One& one) {
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) one(i);
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        four(i);
        four(i + 4);
        four(i + 8);
        four(i + 12);
    }
    for (; i + 4 <= n; i += 4) four(i);
    if (i < n) four(n - 4);
}

void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const v128_t v = wasm_i32x4_splat(static_cast<std::int32_t>(colour));
    InFours(n, [&](std::size_t i) { wasm_v128_store(pixels + i, v); }, [&](std::size_t i) { pixels[i] = colour; });
}

// Rewriting the last few pixels again takes their colours from src as
// before: src and pixels do not overlap.
void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const v128_t mask = wasm_i32x4_splat(0x00FFFFFF);
    InFours(
        n, [&](std::size_t i) { wasm_v128_store(pixels + i, wasm_v128_and(wasm_v128_load(src + i), mask)); },
        [&](std::size_t i) { pixels[i] = src[i] & 0x00FFFFFFu; });
}

struct Rows {
    using T = v128_t;
    static constexpr std::size_t kPixels = 4;
    static T Splat(COLORREF colour) { return wasm_i32x4_splat(static_cast<std::int32_t>(colour)); }
    static T Load(const COLORREF* p) { return wasm_v128_and(wasm_v128_load(p), wasm_i32x4_splat(0x00FFFFFF)); }
    static void Store(COLORREF* p, T v) { wasm_v128_store(p, v); }
    static void Fill(COLORREF* p, std::size_t n, COLORREF colour) { vemora::Fill(p, n, colour); }
    static void Copy(COLORREF* p, const COLORREF* src, std::size_t n) { vemora::Copy(p, src, n); }
};

// Every pixel of the rows through recolour(p, lanes), four at p at a time:
// a row's last few are copied out and back, so that they take the same
// path, and lanes has a bit for each of the four in use.
template <typename Recolour>
void FourAtATime(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const Recolour& recolour) {
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) {
        std::size_t x = 0;
        for (; x + 4 <= n; x += 4) recolour(pixels + x, 0xFu);
        if (x < n) {
            COLORREF last[4] = {};
            std::copy_n(pixels + x, n - x, last);
            recolour(last, (1u << (n - x)) - 1);
            std::copy_n(last, n - x, pixels + x);
        }
    }
}

// A nibble form's four tables, one a register, for the byte swizzles, and
// the pixel bytes it recolours.
struct NibbleLookup {
    v128_t base, step, rank, bar, bytes;
    NibbleLookup() = default;
    NibbleLookup(const NibbleForm& f, std::uint32_t recoloured)
        : base(wasm_v128_load(f.base)), step(wasm_v128_load(f.step)), rank(wasm_v128_load(f.rank)),
          bar(wasm_v128_load(f.bar)), bytes(wasm_u32x4_splat(recoloured)) {}
    // The table's entry for each of those bytes, given its high and low
    // nibbles, the others cleared; the comparison's true is -1, so
    // subtracting it adds the carry.
    v128_t Look(v128_t high, v128_t low) const {
        const v128_t carry = wasm_i8x16_gt(wasm_i8x16_swizzle(rank, low), wasm_i8x16_swizzle(bar, high));
        return wasm_v128_and(
            wasm_i8x16_sub(wasm_i8x16_add(wasm_i8x16_swizzle(base, high), wasm_i8x16_swizzle(step, low)), carry),
            bytes);
    }
};

template <int kForms>
void RecolourByNibbles(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                       const ChannelForms& forms) {
    std::array<NibbleLookup, kForms> lookups;
    for (int i = 0; i < kForms; ++i) lookups[i] = NibbleLookup(forms.form[i], forms.bytes[i]);
    const v128_t kept = wasm_u32x4_splat(forms.kept), nibble = wasm_i8x16_splat(0x0F);
    FourAtATime(pixels, stride, rows, n, [&](COLORREF* p, unsigned) {
        const v128_t v = wasm_v128_load(p);
        const v128_t low = wasm_v128_and(v, nibble), high = wasm_u8x16_shr(v, 4);
        v128_t out = wasm_v128_and(v, kept);
        for (const NibbleLookup& lookup : lookups) out = wasm_v128_or(out, lookup.Look(high, low));
        wasm_v128_store(p, out);
    });
}

// The grey of every pixel in each of its bytes: the channels' sum by
// pairwise additions of bytes and a dot product of words, a third of it as
// (sum * 21846) >> 16, exact for sums below 2^15.
v128_t GreyBytes(v128_t v) {
    const v128_t pairs = wasm_u16x8_extadd_pairwise_u8x16(wasm_v128_and(v, wasm_i32x4_splat(0x00FFFFFF)));
    const v128_t sum = wasm_i32x4_dot_i16x8(pairs, wasm_i16x8_splat(1));
    const v128_t grey = wasm_u32x4_shr(wasm_i32x4_mul(sum, wasm_i32x4_splat(21846)), 16);
    return wasm_i8x16_swizzle(grey, wasm_i8x16_const(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
}

// The mean's quotient ((x * multiplier) >> 16) >> shift, shift being at
// most 6, taken as (x * (multiplier << (6 - shift))) >> 22: the same, with
// the product below 2^31 as the quotient is a byte. (clang 14 shifts lanes
// one at a time by a count it does not know.)
constexpr int kMeanShift = 22;

struct MeanLookup {
    v128_t weights, multiplier;
    bool halves;
    explicit MeanLookup(const MeanForm& f)
        : weights(wasm_i32x4_splat(f.a | f.b << 16)),
          multiplier(wasm_i32x4_splat(f.multiplier << (kMeanShift - 16 - f.shift))), halves(f.a == f.b) {}
    // The mean of 16 channel bytes and their greys: each pair side by side
    // in two words, multiplied by its weights and added, divided, packed
    // back. Equal weights, the same function, need no words: the rounded-up
    // average less the odd sum's half.
    v128_t Mean(v128_t c, v128_t grey) const {
        if (halves)
            return wasm_i8x16_sub(wasm_u8x16_avgr(c, grey), wasm_v128_and(wasm_v128_xor(c, grey), wasm_i8x16_splat(1)));
        const auto divided = [&](v128_t pairs) {
            const v128_t sum = wasm_i32x4_dot_i16x8(pairs, weights);
            return wasm_u32x4_shr(wasm_i32x4_mul(sum, multiplier), kMeanShift);
        };
        const auto words = [&](v128_t bytes) {
            return wasm_u16x8_narrow_i32x4(divided(wasm_u16x8_extend_low_u8x16(bytes)),
                                           divided(wasm_u16x8_extend_high_u8x16(bytes)));
        };
        const v128_t low = wasm_i8x16_shuffle(c, grey, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const v128_t high = wasm_i8x16_shuffle(c, grey, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        return wasm_u8x16_narrow_i16x8(words(low), words(high));
    }
};

void RecolourByMean(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const MeanForm& form,
                    const PixelTables& tables) {
    const MeanLookup mean(form);
    // The floors in the channels' bytes, none in the fourth.
    const v128_t channelFloor = wasm_i32x4_splat(form.channelFloor * 0x010101);
    const v128_t greyFloor = wasm_i32x4_splat(form.greyFloor * 0x010101);
    const v128_t channels = wasm_i32x4_splat(0x00FFFFFF);
    FourAtATime(pixels, stride, rows, n, [&](COLORREF* p, unsigned lanes) {
        const v128_t v = wasm_v128_load(p);
        const v128_t grey = GreyBytes(v);
        const v128_t below = wasm_v128_or(wasm_u8x16_sub_sat(channelFloor, v), wasm_u8x16_sub_sat(greyFloor, grey));
        const v128_t meant = wasm_v128_and(mean.Mean(v, grey), channels);
        if (!wasm_v128_any_true(below)) {
            wasm_v128_store(p, meant);
            return;
        }
        // Pixels below a floor go through the table.
        const v128_t clear = wasm_i32x4_eq(below, wasm_i32x4_splat(0));
        wasm_v128_store(p, wasm_v128_bitselect(meant, v, clear));
        for (unsigned left = ~wasm_i32x4_bitmask(clear) & lanes; left != 0; left &= left - 1) {
            COLORREF& pixel = p[std::countr_zero(left)];
            pixel = tables.Apply(pixel);
        }
    });
}

// Below these areas working out a form costs more than it saves: about 1 us
// for the nibbles, what the tables take for some 1500 pixels; 6 us to check
// a mean of equal weights, and 17 us one of others, where the mean saves less
// a pixel, as much as some 3000 and 12000 pixels save.
constexpr std::size_t kNibbleArea = 2048, kHalvesArea = 4096, kMeanArea = 12288;

// By the number of forms, which the loop over them then knows.
constexpr void (*kByNibbles[])(COLORREF*, std::ptrdiff_t, std::size_t, std::size_t, const ChannelForms&) = {
    RecolourByNibbles<0>, RecolourByNibbles<1>, RecolourByNibbles<2>, RecolourByNibbles<3>};

bool MeanPays(const std::uint8_t* byGrey, std::size_t area) {
    return MeanFormPays(byGrey, area, kHalvesArea, kMeanArea);
}

}  // namespace

bool DeriveMeanFormSimd128(const std::uint8_t* byGrey, MeanForm* form) {
    const v128_t iota = wasm_i8x16_const(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return DeriveMeanFormBy(byGrey, form, [&](MeanForm* f) {
        const MeanLookup mean(*f);
        return FindMeanFloors<16>(f, [&](int grey, int c0) {
            const v128_t c = wasm_i8x16_add(wasm_u8x16_splat(static_cast<std::uint8_t>(c0)), iota);
            const v128_t same = wasm_i8x16_eq(mean.Mean(c, wasm_u8x16_splat(static_cast<std::uint8_t>(grey))),
                                              wasm_v128_load(byGrey + grey * 256 + c0));
            return static_cast<std::uint32_t>(wasm_i8x16_bitmask(wasm_v128_not(same)));
        });
    });
}

void RecolourRowsSimd128(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                         const PixelTables& tables) {
    const std::size_t area = rows * n;
    MeanForm mean;
    ChannelForms forms;
    if (tables.byGrey != nullptr && MeanPays(tables.byGrey, area) && DeriveMeanFormSimd128(tables.byGrey, &mean))
        RecolourByMean(pixels, stride, rows, n, mean, tables);
    else if (tables.byGrey == nullptr && area >= kNibbleArea && DeriveChannelForms(tables, &forms))
        kByNibbles[forms.count](pixels, stride, rows, n, forms);
    else
        RecolourRowsFor(SimdLevel::Portable)(pixels, stride, rows, n, tables);
}

namespace {

// Rows first to first + 3 of four columns to four rows of pixels, bits 24 to
// 31 cleared, by two rounds of interleaving shuffles.
void FourByFour(const COLORREF* const* columns, std::size_t first, COLORREF* pixels, std::ptrdiff_t stride) {
    const v128_t colour = wasm_i32x4_splat(0x00FFFFFF);
    const auto column = [&](int i) { return wasm_v128_and(wasm_v128_load(columns[i] + first), colour); };
    const v128_t a = column(0), b = column(1), c = column(2), d = column(3);
    const v128_t ab0 = wasm_i32x4_shuffle(a, b, 0, 4, 1, 5), ab1 = wasm_i32x4_shuffle(a, b, 2, 6, 3, 7);
    const v128_t cd0 = wasm_i32x4_shuffle(c, d, 0, 4, 1, 5), cd1 = wasm_i32x4_shuffle(c, d, 2, 6, 3, 7);
    wasm_v128_store(pixels, wasm_i64x2_shuffle(ab0, cd0, 0, 2));
    wasm_v128_store(pixels + stride, wasm_i64x2_shuffle(ab0, cd0, 1, 3));
    wasm_v128_store(pixels + 2 * stride, wasm_i64x2_shuffle(ab1, cd1, 0, 2));
    wasm_v128_store(pixels + 3 * stride, wasm_i64x2_shuffle(ab1, cd1, 1, 3));
}

template <int kSide>
void ColumnsToRows(const COLORREF* const* columns, COLORREF* pixels, std::ptrdiff_t stride) {
    for (int first = 0; first < kSide; first += 4)
        for (int left = 0; left < kSide; left += 4)
            FourByFour(columns + left, static_cast<std::size_t>(first), pixels + first * stride + left, stride);
}

}  // namespace

// WebAssembly has no stores past the caches, and a build for it no threads
// to order them for: streaming is the plain fill and copy.
const PixelKernels kSimd128PixelKernels{Fill,
                                        Copy,
                                        RecolourPortable,
                                        RecolourByGreyPortable,
                                        ColumnsToRows<16>,
                                        ColumnsToRows<8>,
                                        Fill,
                                        Copy,
                                        FinishStreamingPortable,
                                        FillRowsTogether<Rows>,
                                        CopyRowsTogether<Rows>};

}  // namespace vemora
