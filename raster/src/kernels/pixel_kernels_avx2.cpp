// The raster's row loops with AVX2: wide stores, the filters' tables as
// arithmetic forms that byte shuffles and 16-bit multiplies compute eight
// pixels at a time, and a 16 x 16 transposition in registers. Compiled with
// -mavx2 and used only where the processor has it.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "../pixel_kernels.h"
#include "../recolour_forms.h"
#include "rows_together.h"

namespace vemora {

namespace {

void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    // A 32-byte store across two cache lines costs two: single pixels up to
    // a 32-byte boundary, and no later store crosses one.
    if (n >= 16)
        for (; (reinterpret_cast<std::uintptr_t>(pixels + i) & 31) != 0; ++i) pixels[i] = colour;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), v);
    for (; i < n; ++i) pixels[i] = colour;
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m256i mask = _mm256_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    if (n >= 16)  // as in Fill
        for (; (reinterpret_cast<std::uintptr_t>(pixels + i) & 31) != 0; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), mask));
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

__m256i Load(const COLORREF* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
void Store(COLORREF* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

struct Rows {
    using T = __m256i;
    static constexpr std::size_t kPixels = 8;
    static T Splat(COLORREF colour) { return _mm256_set1_epi32(static_cast<int>(colour)); }
    static T Load(const COLORREF* p) { return _mm256_and_si256(vemora::Load(p), _mm256_set1_epi32(0x00FFFFFF)); }
    static void Store(COLORREF* p, T v) { vemora::Store(p, v); }
    static void Fill(COLORREF* p, std::size_t n, COLORREF colour) { vemora::Fill(p, n, colour); }
    static void Copy(COLORREF* p, const COLORREF* src, std::size_t n) { vemora::Copy(p, src, n); }
};

// Eight pixels a time, read and written whole, or the first few of them
// through a mask at a row's end, so that those take the same path.
// bits has a bit for each lane in use.
struct AllEight {
    static constexpr unsigned bits = 0xFF;
    __m256i Load(const COLORREF* p) const { return vemora::Load(p); }
    void Store(COLORREF* p, __m256i v) const { vemora::Store(p, v); }
};
struct FirstFew {
    unsigned bits;
    __m256i mask;
    explicit FirstFew(std::size_t count)
        : bits((1u << count) - 1),
          mask(_mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))) {}
    __m256i Load(const COLORREF* p) const { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask); }
    void Store(COLORREF* p, __m256i v) const { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v); }
};

struct NoRowEnd {
    void operator()(COLORREF*) const {}
};

// Every pixel of the rows through recolour(row, x, lanes), eight at a time,
// and each row through rowEnd(row) once they are done.
template <typename Recolour, typename RowEnd = NoRowEnd>
void EightAtATime(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const Recolour& recolour,
                  const RowEnd& rowEnd = {}) {
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) {
        std::size_t x = 0;
        for (; x + 8 <= n; x += 8) recolour(pixels, x, AllEight{});
        if (x < n) recolour(pixels, x, FirstFew(n - x));
        rowEnd(pixels);
    }
}

// A nibble form's four tables, in both halves of a register for the byte
// shuffles.
struct NibbleLookup {
    __m256i base, step, rank, bar;
    NibbleLookup() = default;
    explicit NibbleLookup(const NibbleForm& f)
        : base(Both(f.base)), step(Both(f.step)), rank(Both(f.rank)), bar(Both(f.bar)) {}
    static __m256i Both(const std::uint8_t* t) {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
    }
    // The table's entry for every byte, given its high and low nibbles; the
    // comparison's true is -1, so subtracting it adds the carry.
    __m256i Look(__m256i high, __m256i low) const {
        const __m256i carry = _mm256_cmpgt_epi8(_mm256_shuffle_epi8(rank, low), _mm256_shuffle_epi8(bar, high));
        return _mm256_sub_epi8(
            _mm256_add_epi8(_mm256_shuffle_epi8(base, high), _mm256_shuffle_epi8(step, low)), carry);
    }
};

template <int kForms>
void RecolourByNibbles(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                       const ChannelForms& forms) {
    // Each form with the bytes it recolours.
    struct Lookup {
        NibbleLookup table;
        __m256i bytes;
    };
    std::array<Lookup, kForms> lookups;
    for (int i = 0; i < kForms; ++i)
        lookups[i] = Lookup{NibbleLookup(forms.form[i]), _mm256_set1_epi32(static_cast<int>(forms.bytes[i]))};
    const __m256i kept = _mm256_set1_epi32(static_cast<int>(forms.kept)), nibble = _mm256_set1_epi8(0x0F);
    EightAtATime(pixels, stride, rows, n, [&](COLORREF* row, std::size_t x, const auto& lanes) {
        COLORREF* p = row + x;
        const __m256i v = lanes.Load(p);
        const __m256i low = _mm256_and_si256(v, nibble), high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
        __m256i out = _mm256_and_si256(v, kept);
        for (int i = 0; i < kForms; ++i)
            out = _mm256_or_si256(out, _mm256_and_si256(lookups[i].table.Look(high, low), lookups[i].bytes));
        lanes.Store(p, out);
    });
}

// The grey of every pixel in each of its bytes: the channels' sum by byte
// and word multiply-adds, a third of it as (sum * 21846) >> 16, exact for
// sums below 2^15.
__m256i GreyBytes(__m256i v) {
    const __m256i sum =
        _mm256_madd_epi16(_mm256_maddubs_epi16(v, _mm256_set1_epi32(0x00010101)), _mm256_set1_epi16(1));
    const __m256i grey = _mm256_mulhi_epu16(sum, _mm256_set1_epi32(21846));
    return _mm256_shuffle_epi8(grey, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0,
                                                      0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
}

struct MeanLookup {
    __m256i weights, multiplier;
    __m128i shift;
    bool halves;
    explicit MeanLookup(const MeanForm& f)
        : weights(_mm256_set1_epi16(static_cast<short>(f.a | f.b << 8))),
          multiplier(_mm256_set1_epi16(static_cast<short>(f.multiplier))), shift(_mm_cvtsi32_si128(f.shift)),
          halves(f.a == f.b) {}
    // The mean of 32 channel bytes and their greys: each pair side by side in
    // a word, multiplied by its weights and added, divided, packed back. Equal
    // weights, the same function, need no words: the rounded-up average less
    // the odd sum's half.
    __m256i Mean(__m256i c, __m256i grey) const {
        if (halves)
            return _mm256_sub_epi8(_mm256_avg_epu8(c, grey),
                                   _mm256_and_si256(_mm256_xor_si256(c, grey), _mm256_set1_epi8(1)));
        const auto divided = [&](__m256i pairs) {
            return _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_maddubs_epi16(pairs, weights), multiplier), shift);
        };
        return _mm256_packus_epi16(divided(_mm256_unpacklo_epi8(c, grey)), divided(_mm256_unpackhi_epi8(c, grey)));
    }
};

// For each set of the eight lanes, their indices in order, a byte each.
constexpr auto kSetBits = [] {
    std::array<std::uint64_t, 256> indices{};
    for (unsigned set = 0; set < 256; ++set)
        for (unsigned i = 0, k = 0; i < 8; ++i)
            if ((set >> i & 1) != 0) indices[set] |= std::uint64_t{i} << (8 * k++);
    return indices;
}();

void RecolourByMean(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const MeanForm& form,
                    const PixelTables& tables) {
    const MeanLookup mean(form);
    // The floors in the channels' bytes, none in the fourth.
    const __m256i channelFloor = _mm256_set1_epi32(form.channelFloor * 0x010101);
    const __m256i greyFloor = _mm256_set1_epi32(form.greyFloor * 0x010101);
    const __m256i channels = _mm256_set1_epi32(0x00FFFFFF);
    // A row's pixels below a floor keep their old colours, and their places
    // are listed, packed by a permutation, to go through the table a list at
    // a time rather than behind a branch each.
    alignas(32) std::uint32_t listed[64];
    std::size_t count = 0;
    const auto throughTable = [&](COLORREF* row) {
        for (std::size_t k = 0; k < count; ++k) row[listed[k]] = tables.Apply(row[listed[k]]);
        count = 0;
    };
    std::size_t holding = 0;  // vectors of the row that hold such pixels
    const auto recolour = [&](COLORREF* row, std::size_t x, const auto& lanes, auto branched) {
        const __m256i v = lanes.Load(row + x);
        const __m256i grey = GreyBytes(v);
        const __m256i below = _mm256_or_si256(_mm256_subs_epu8(channelFloor, v), _mm256_subs_epu8(greyFloor, grey));
        const __m256i meant = _mm256_and_si256(mean.Mean(v, grey), channels);
        if (branched && _mm256_testz_si256(below, below)) {
            lanes.Store(row + x, meant);
            return;
        }
        const __m256i clear = _mm256_cmpeq_epi32(below, _mm256_setzero_si256());
        lanes.Store(row + x, _mm256_blendv_epi8(v, meant, clear));
        const unsigned left = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(clear))) & lanes.bits;
        const __m256i places = _mm256_add_epi32(
            _mm256_set1_epi32(static_cast<int>(x)),
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kSetBits.data() + left))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(listed + count), places);
        count += static_cast<std::size_t>(std::popcount(left));
        holding += left != 0;
        if (count > 56) throughTable(row);
    };
    // Where such vectors come at random the branch past the list is mostly
    // mispredicted, and costs more than the list: a row whose row before held
    // them in between an eighth and seven eighths of its vectors goes
    // through the list unbranched.
    const std::size_t vectors = (n + 7) / 8;
    bool branched = true;
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) {
        holding = 0;
        if (branched)
            EightAtATime(pixels, 0, 1, n, [&](COLORREF* row, std::size_t x, const auto& lanes) {
                recolour(row, x, lanes, std::true_type{});
            }, throughTable);
        else
            EightAtATime(pixels, 0, 1, n, [&](COLORREF* row, std::size_t x, const auto& lanes) {
                recolour(row, x, lanes, std::false_type{});
            }, throughTable);
        branched = holding * 8 < vectors || holding * 8 > vectors * 7;
    }
}

// Below these areas working out a form costs more than it saves: about 1 us
// for the nibbles and 2 to 5 for the mean, what the tables take for a
// thousand and some three thousand pixels.
constexpr std::size_t kNibbleArea = 1024, kMeanArea = 4096;

}  // namespace

bool DeriveMeanFormAvx2(const std::uint8_t* byGrey, MeanForm* form) {
    const __m256i iota = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                          22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    return DeriveMeanFormBy(byGrey, form, [&](MeanForm* f) {
        const MeanLookup mean(*f);
        return FindMeanFloors<32>(f, [&](int grey, int c0) {
            const __m256i c = _mm256_add_epi8(_mm256_set1_epi8(static_cast<char>(c0)), iota);
            const __m256i same =
                _mm256_cmpeq_epi8(mean.Mean(c, _mm256_set1_epi8(static_cast<char>(grey))),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(byGrey + grey * 256 + c0)));
            return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(same));
        });
    });
}

void RecolourRowsAvx2(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const PixelTables& tables) {
    const std::size_t area = rows * n;
    if (tables.byGrey != nullptr) {
        MeanForm form;
        if (area >= kMeanArea && DeriveMeanFormAvx2(tables.byGrey, &form)) {
            RecolourByMean(pixels, stride, rows, n, form, tables);
            return;
        }
    } else {
        ChannelForms forms;
        if (area >= kNibbleArea && DeriveChannelForms(tables, &forms)) {
            switch (forms.count) {
                case 0: RecolourByNibbles<0>(pixels, stride, rows, n, forms); return;
                case 1: RecolourByNibbles<1>(pixels, stride, rows, n, forms); return;
                case 2: RecolourByNibbles<2>(pixels, stride, rows, n, forms); return;
                default: RecolourByNibbles<3>(pixels, stride, rows, n, forms); return;
            }
        }
    }
    RecolourRowsFor(SimdLevel::Portable)(pixels, stride, rows, n, tables);
}

namespace {

// Rows 0 to 7 of four columns, one a register: out[r] gets row r of the four
// in its low lane and row r + 4 in its high lane, by two rounds of unpacks.
void FourColumns(__m256i a, __m256i b, __m256i c, __m256i d, __m256i out[4]) {
    const __m256i ab0 = _mm256_unpacklo_epi32(a, b), ab1 = _mm256_unpackhi_epi32(a, b);
    const __m256i cd0 = _mm256_unpacklo_epi32(c, d), cd1 = _mm256_unpackhi_epi32(c, d);
    out[0] = _mm256_unpacklo_epi64(ab0, cd0);
    out[1] = _mm256_unpackhi_epi64(ab0, cd0);
    out[2] = _mm256_unpacklo_epi64(ab1, cd1);
    out[3] = _mm256_unpackhi_epi64(ab1, cd1);
}

// Rows first to first + 7 of eight columns to eight rows of pixels, bits 24
// to 31 cleared: two 4-column halves put together by lane swaps. Written
// out, so that the compiler keeps every value in a register.
void EightByEight(const COLORREF* const* columns, std::size_t first, COLORREF* pixels, std::ptrdiff_t stride) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const auto column = [&](int i) { return _mm256_and_si256(Load(columns[i] + first), colour); };
    __m256i left[4], right[4];
    FourColumns(column(0), column(1), column(2), column(3), left);
    FourColumns(column(4), column(5), column(6), column(7), right);
    const auto rows = [&](int r) {
        Store(pixels + r * stride, _mm256_permute2x128_si256(left[r], right[r], 0x20));
        Store(pixels + (r + 4) * stride, _mm256_permute2x128_si256(left[r], right[r], 0x31));
    };
    rows(0);
    rows(1);
    rows(2);
    rows(3);
}

// Rows first to first + 7 of sixteen columns to eight rows of pixels, bits
// 24 to 31 cleared, each row's sixteen pixels (one cache line where the row
// is aligned) stored together: rows a multiple of 4 KiB apart share a set of
// the first-level cache, and a line written half by half may be gone before
// its second half comes. Written out like EightByEight, and not inlined, so
// that its sixteen registers' worth of values need no spilling.
[[gnu::noinline]] void SixteenByEight(const COLORREF* const* columns, std::size_t first, COLORREF* pixels,
                                      std::ptrdiff_t stride) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const auto column = [&](int i) { return _mm256_and_si256(Load(columns[i] + first), colour); };
    __m256i a[4], b[4], c[4], d[4];
    FourColumns(column(0), column(1), column(2), column(3), a);
    FourColumns(column(4), column(5), column(6), column(7), b);
    FourColumns(column(8), column(9), column(10), column(11), c);
    FourColumns(column(12), column(13), column(14), column(15), d);
    const auto rows = [&](int r) {
        COLORREF* upper = pixels + r * stride;
        COLORREF* lower = pixels + (r + 4) * stride;
        Store(upper, _mm256_permute2x128_si256(a[r], b[r], 0x20));
        Store(upper + 8, _mm256_permute2x128_si256(c[r], d[r], 0x20));
        Store(lower, _mm256_permute2x128_si256(a[r], b[r], 0x31));
        Store(lower + 8, _mm256_permute2x128_si256(c[r], d[r], 0x31));
    };
    rows(0);
    rows(1);
    rows(2);
    rows(3);
}

void ColumnsToRows(const COLORREF* const columns[16], COLORREF* pixels, std::ptrdiff_t stride) {
    SixteenByEight(columns, 0, pixels, stride);
    SixteenByEight(columns, 8, pixels + 8 * stride, stride);
}

}  // namespace

void ColumnsToRows8Avx2(const COLORREF* const columns[8], COLORREF* pixels, std::ptrdiff_t stride) {
    EightByEight(columns, 0, pixels, stride);
}

// Whole cache lines only go past the caches: a line partly written so would
// be read and written back in memory. Single pixels up to the first line's
// start and after the last one's end.
void FillStreamingAvx2(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(pixels + i) & 63) != 0; ++i) pixels[i] = colour;
    for (; i + 16 <= n; i += 16) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels + i), v);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels + i + 8), v);
    }
    for (; i < n; ++i) pixels[i] = colour;
}

void CopyStreamingAvx2(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m256i mask = _mm256_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(pixels + i) & 63) != 0; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
    for (; i + 16 <= n; i += 16) {
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels + i), _mm256_and_si256(Load(src + i), mask));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(pixels + i + 8), _mm256_and_si256(Load(src + i + 8), mask));
    }
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

const PixelKernels kAvx2PixelKernels{Fill,
                                     Copy,
                                     RecolourPortable,
                                     RecolourByGreyPortable,
                                     ColumnsToRows,
                                     ColumnsToRows8Avx2,
                                     FillStreamingAvx2,
                                     CopyStreamingAvx2,
                                     FinishStreamingX86,
                                     FillRowsTogether<Rows>,
                                     CopyRowsTogether<Rows>};

}  // namespace vemora
