// The raster's row loops with SSE2 stores, which every x86-64 processor has,
// and the separable filters' tables as lines computed by 16-bit multiplies
// (SSE2 has no byte shuffle to look tables up with).
#include <emmintrin.h>

#include <algorithm>

#include "../pixel_kernels.h"
#include "../recolour_forms.h"

namespace vemora {

namespace {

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
    for (; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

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

// Below this area working out the lines costs more than it saves.
constexpr std::size_t kLinearArea = 1024;

}  // namespace

void RecolourRowsSse2(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const PixelTables& tables) {
    LinearForm lines[3];
    if (tables.byGrey != nullptr || rows * n < kLinearArea || !DeriveLinearForm(tables.red, &lines[0]) ||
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
                                     FinishStreamingX86};

// Streaming stores are ordered for other threads by a store fence.
void FinishStreamingX86() { _mm_sfence(); }

}  // namespace vemora
