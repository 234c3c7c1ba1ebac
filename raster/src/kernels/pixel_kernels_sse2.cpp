// The raster's row loops with SSE2 stores, which every x86-64 processor has,
// the separable filters' tables as lines and desaturation as a weighted mean,
// both computed by 16-bit multiplies (SSE2 has no byte shuffle to look tables
// up with).
#include <emmintrin.h>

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

// The colour goes out as given, with no masking, so the caller clears bits 24 to 31. For n = 10,
// two stores cover pixels 0 to 7 and the last loop writes 8 and 9.
void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
    for (; i < n; ++i) pixels[i] = colour;
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), mask));
    // Same mask as above, so a pixel's value never depends on where the row ends.
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

struct Rows {
    using T = __m128i;
    static constexpr std::size_t kPixels = 4;
    static T Splat(COLORREF colour) { return _mm_set1_epi32(static_cast<int>(colour)); }
    static T Load(const COLORREF* p) {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32(0x00FFFFFF));
    }
    static void Store(COLORREF* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static void Fill(COLORREF* p, std::size_t n, COLORREF colour) { vemora::Fill(p, n, colour); }
    static void Copy(COLORREF* p, const COLORREF* src, std::size_t n) { vemora::Copy(p, src, n); }
};

// Each channel's line in the 16-bit lanes of two pixels: red, green, blue,
// and nothing for the fourth byte, which so comes out clear.
struct LinearLookup {
    __m128i a, b, multiplier;
    explicit LinearLookup(const LinearForm (&line)[3])
        : a(Lanes(line, &LinearForm::a)), b(Lanes(line, &LinearForm::b)),
          multiplier(Lanes(line, &LinearForm::multiplier)) {}
    static __m128i Lanes(const LinearForm (&line)[3], int LinearForm::*field) {
        const auto lane = [&](int k) { return static_cast<short>(line[k].*field); };
        return _mm_setr_epi16(lane(0), lane(1), lane(2), 0, lane(0), lane(1), lane(2), 0);
    }
    __m128i Recolour(__m128i v) const {
        const auto line = [&](__m128i c) {
            return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c, a), b), multiplier), 6);
        };
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(line(_mm_unpacklo_epi8(v, zero)), line(_mm_unpackhi_epi8(v, zero)));
    }
};

// The grey of four pixels, each in the low word of its 32-bit lane and the
// rest clear: red and blue added by a word multiply-add, green shifted down
// to them, a third of the sum as (sum * 21846) >> 16, exact for sums below
// 2^15.
__m128i Greys(__m128i v) {
    const __m128i redBlue = _mm_madd_epi16(_mm_and_si128(v, _mm_set1_epi32(0x00FF00FF)), _mm_set1_epi16(1));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(v, 8), _mm_set1_epi32(0xFF));
    return _mm_mulhi_epu16(_mm_add_epi32(redBlue, green), _mm_set1_epi32(21846));
}

// kHalves for equal weights, which the loops then know.
template <bool kHalves>
struct MeanLookup {
    __m128i a, b, multiplier, shift;
    explicit MeanLookup(const MeanForm& f)
        : a(_mm_set1_epi16(static_cast<short>(f.a))), b(_mm_set1_epi16(static_cast<short>(f.b))),
          multiplier(_mm_set1_epi16(static_cast<short>(f.multiplier))), shift(_mm_cvtsi32_si128(f.shift)) {}
    // The mean of 16 channel bytes, each with its pixel's grey from Greys:
    // the channels and greys widened to words, multiplied by their weights
    // and added, divided, packed back. Equal weights, the same function,
    // need no words: the rounded-up average less the odd sum's half.
    __m128i Mean(__m128i c, __m128i greys) const {
        // The grey in both words of its lane, then in all four bytes.
        const __m128i words = _mm_or_si128(greys, _mm_slli_epi32(greys, 16));
        if constexpr (kHalves) {
            const __m128i grey = _mm_mullo_epi16(words, _mm_set1_epi16(0x0101));
            return _mm_sub_epi8(_mm_avg_epu8(c, grey), _mm_and_si128(_mm_xor_si128(c, grey), _mm_set1_epi8(1)));
        }
        const __m128i zero = _mm_setzero_si128();
        const auto divided = [&](__m128i channels, __m128i grey) {
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(channels, a), _mm_mullo_epi16(grey, b));
            return _mm_srl_epi16(_mm_mulhi_epu16(sum, multiplier), shift);
        };
        return _mm_packus_epi16(divided(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi32(words, words)),
                                divided(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi32(words, words)));
    }
};

// use(lookup) with the form's lookup, of equal weights or not.
template <typename Use>
auto WithMean(const MeanForm& f, const Use& use) {
    return f.a == f.b ? use(MeanLookup<true>(f)) : use(MeanLookup<false>(f));
}

// For each set of the four lanes, their indices in order and how many.
struct SetLanes {
    alignas(16) std::uint32_t index[4];
    std::uint32_t count;
};
constexpr auto kSetLanes = [] {
    std::array<SetLanes, 16> lanes{};
    for (unsigned set = 0; set < 16; ++set)
        for (unsigned i = 0; i < 4; ++i)
            if ((set >> i & 1) != 0) lanes[set].index[lanes[set].count++] = i;
    return lanes;
}();

template <typename Mean>
void RecolourByMean(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const MeanForm& form,
                    const PixelTables& tables, const Mean mean) {
    // The channel floor in the channels' bytes, none in the fourth; the grey
    // floor in the greys' words.
    const __m128i channelFloor = _mm_set1_epi32(form.channelFloor * 0x010101);
    const __m128i greyFloor = _mm_set1_epi32(form.greyFloor);
    const __m128i channels = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
    // A row's pixels below a floor keep their old colours, and their places
    // are listed, to go through the table a list at a time rather than
    // behind a branch each.
    alignas(16) std::uint32_t listed[64];
    std::size_t count = 0;
    COLORREF* row = pixels;
    const auto throughTable = [&] {
        for (std::size_t k = 0; k < count; ++k) row[listed[k]] = tables.Apply(row[listed[k]]);
        count = 0;
    };
    std::size_t holding = 0;  // vectors of the row that hold such pixels
    // Four pixels read from p: as they were, their means, and non-zero bytes
    // in those below a floor.
    struct Looked {
        __m128i v, meant, below;
    };
    const auto look = [&](const COLORREF* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i greys = Greys(v);
        return Looked{v, _mm_and_si128(mean.Mean(v, greys), channels),
                      _mm_or_si128(_mm_subs_epu8(channelFloor, v), _mm_subs_epu16(greyFloor, greys))};
    };
    const auto none = [&](__m128i below) { return _mm_movemask_epi8(_mm_cmpeq_epi8(below, zero)) == 0xFFFF; };
    const auto store = [](COLORREF* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    // Pixels x to x + 3 of the row, looked at and written to p, those below a
    // floor listed; lanes has a bit for each of them in the row.
    const auto list = [&](COLORREF* p, std::size_t x, unsigned lanes, const Looked& l) {
        // Before the listing, so that every place listed is already written
        // where the table pass reads it, the row's last few too.
        if (count > 60) throughTable();
        const __m128i clear = _mm_cmpeq_epi32(l.below, zero);
        store(p, _mm_or_si128(_mm_and_si128(clear, l.meant), _mm_andnot_si128(clear, l.v)));
        const SetLanes& left = kSetLanes[~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(clear))) & lanes];
        store(reinterpret_cast<COLORREF*>(listed + count),
              _mm_add_epi32(_mm_set1_epi32(static_cast<int>(x)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(left.index))));
        count += left.count;
        holding += left.count != 0;
    };
    // Eight pixels a branch where it pays, four a time at the row's end; the
    // last few through four of their own, so that they take the same path.
    const auto walk = [&](auto branched) {
        std::size_t x = 0;
        for (; x + 8 <= n; x += 8) {
            const Looked l0 = look(row + x), l1 = look(row + x + 4);
            if (branched && none(_mm_or_si128(l0.below, l1.below))) {
                store(row + x, l0.meant);
                store(row + x + 4, l1.meant);
                continue;
            }
            list(row + x, x, 0xFu, l0);
            list(row + x + 4, x + 4, 0xFu, l1);
        }
        const auto four = [&](COLORREF* p, std::size_t at, unsigned lanes) {
            const Looked l = look(p);
            if (branched && none(l.below))
                store(p, l.meant);
            else
                list(p, at, lanes, l);
        };
        if (x + 4 <= n) {
            four(row + x, x, 0xFu);
            x += 4;
        }
        if (x < n) {
            COLORREF last[4] = {};
            std::copy_n(row + x, n - x, last);
            four(last, x, (1u << (n - x)) - 1);
            std::copy_n(last, n - x, row + x);
        }
        throughTable();
    };
    // Where such vectors come at random the branch past the list is mostly
    // mispredicted, and costs more than the list: a row whose row before held
    // them in between an eighth and seven eighths of its vectors goes
    // through the list unbranched.
    const std::size_t vectors = (n + 3) / 4;
    bool branched = true;
    for (std::size_t y = 0; y < rows; ++y, row += stride) {
        holding = 0;
        if (branched)
            walk(std::true_type{});
        else
            walk(std::false_type{});
        branched = holding * 8 < vectors || holding * 8 > vectors * 7;
    }
}

// Below these areas working out the forms costs more than they save: the
// lines about 1 us; some 6 us to check a mean of equal weights and 8 one of
// others, where the mean saves less a pixel, as much as some 3000 and 12000
// pixels save.
constexpr std::size_t kLinearArea = 1024, kHalvesArea = 4096, kMeanArea = 12288;

bool MeanPays(const std::uint8_t* byGrey, std::size_t area) {
    return MeanFormPays(byGrey, area, kHalvesArea, kMeanArea);
}

}  // namespace

bool DeriveMeanFormSse2(const std::uint8_t* byGrey, MeanForm* form) {
    // Every entry compared with what RecolourByMean computes, with the greys
    // as Greys gives them.
    const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return DeriveMeanFormBy(byGrey, form, [&](MeanForm* f) {
        return WithMean(*f, [&](const auto& mean) {
            return FindMeanFloors<16>(f, [&](int grey, int c0) {
                const __m128i c = _mm_add_epi8(_mm_set1_epi8(static_cast<char>(c0)), iota);
                const __m128i same =
                    _mm_cmpeq_epi8(mean.Mean(c, _mm_set1_epi32(grey)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(byGrey + grey * 256 + c0)));
                return ~static_cast<std::uint32_t>(_mm_movemask_epi8(same)) & 0xFFFFu;
            });
        });
    });
}

void RecolourRowsSse2(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const PixelTables& tables) {
    if (tables.byGrey != nullptr) {
        MeanForm form;
        if (MeanPays(tables.byGrey, rows * n) && DeriveMeanFormSse2(tables.byGrey, &form))
            WithMean(form, [&](const auto& mean) { RecolourByMean(pixels, stride, rows, n, form, tables, mean); });
        else
            RecolourRowsFor(SimdLevel::Portable)(pixels, stride, rows, n, tables);
        return;
    }
    LinearForm lines[3];
    if (rows * n < kLinearArea || !DeriveLinearForm(tables.red, &lines[0]) ||
        !DeriveLinearForm(tables.green, &lines[1]) || !DeriveLinearForm(tables.blue, &lines[2])) {
        RecolourRowsFor(SimdLevel::Portable)(pixels, stride, rows, n, tables);
        return;
    }
    const LinearLookup lookup(lines);
    const auto recolour = [&](COLORREF* p) {
        auto* at = reinterpret_cast<__m128i*>(p);
        _mm_storeu_si128(at, lookup.Recolour(_mm_loadu_si128(at)));
    };
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) {
        std::size_t x = 0;
        for (; x + 4 <= n; x += 4) recolour(pixels + x);
        // The last few through four of their own, so they take the same path.
        if (x < n) {
            COLORREF last[4] = {};
            std::copy_n(pixels + x, n - x, last);
            recolour(last);
            std::copy_n(last, n - x, pixels + x);
        }
    }
}

namespace {

// Rows first to first + 3 of four columns to four rows of pixels, bits 24 to
// 31 cleared, by two rounds of unpacks.
void FourByFour(const COLORREF* const* columns, std::size_t first, COLORREF* pixels, std::ptrdiff_t stride) {
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const auto column = [&](int i) {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[i] + first)), colour);
    };
    const __m128i a = column(0), b = column(1), c = column(2), d = column(3);
    const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
    const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
    const auto row = [&](int r, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + r * stride), v); };
    row(0, _mm_unpacklo_epi64(ab0, cd0));
    row(1, _mm_unpackhi_epi64(ab0, cd0));
    row(2, _mm_unpacklo_epi64(ab1, cd1));
    row(3, _mm_unpackhi_epi64(ab1, cd1));
}

template <int kSide>
void ColumnsToRowsOf(const COLORREF* const* columns, COLORREF* pixels, std::ptrdiff_t stride) {
    for (int first = 0; first < kSide; first += 4)
        for (int left = 0; left < kSide; left += 4)
            FourByFour(columns + left, static_cast<std::size_t>(first), pixels + first * stride + left, stride);
}

// Whole cache lines only go past the caches: a line partly written so would
// be read and written back in memory. Single pixels up to the first line's
// start and after the last one's end.
void FillStreaming(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(pixels + i) & 63) != 0; ++i) pixels[i] = colour;
    for (; i + 16 <= n; i += 16)
        for (std::size_t k = 0; k < 16; k += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i + k), v);
    for (; i < n; ++i) pixels[i] = colour;
}

void CopyStreaming(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i < n && (reinterpret_cast<std::uintptr_t>(pixels + i) & 63) != 0; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
    for (; i + 16 <= n; i += 16)
        for (std::size_t k = 0; k < 16; k += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i + k),
                             _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + k)), mask));
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

}  // namespace

const PixelKernels kSse2PixelKernels{Fill,
                                     Copy,
                                     RecolourPortable,
                                     RecolourByGreyPortable,
                                     ColumnsToRowsOf<16>,
                                     ColumnsToRowsOf<8>,
                                     FillStreaming,
                                     CopyStreaming,
                                     FinishStreamingX86,
                                     FillRowsTogether<Rows>,
                                     CopyRowsTogether<Rows>};

// Streaming stores are ordered for other threads by a store fence.
void FinishStreamingX86() { _mm_sfence(); }

}  // namespace vemora
