// The raster's row loops with AVX-512: 16 pixels a store, and the filters'
// tables looked up 64 channel bytes at a time with VBMI's byte permutes.
// Compiled with the AVX-512 options and used only where the processor has
// them.
#include <immintrin.h>

#include <cstdint>

#include "../pixel_kernels.h"
#include "rows_together.h"

namespace vemora {

namespace {

void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    const __m512i v = _mm512_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    // A 64-byte store across two cache lines costs two: a masked store up to
    // the next line's start, and every later one fills a line of its own.
    const std::size_t misaligned = (reinterpret_cast<std::uintptr_t>(pixels) / sizeof(COLORREF)) % 16;
    if (misaligned != 0 && n >= 32) {
        i = 16 - misaligned;
        _mm512_mask_storeu_epi32(pixels, static_cast<__mmask16>((1u << i) - 1), v);
    }
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(pixels + i, v);
    if (i < n) _mm512_mask_storeu_epi32(pixels + i, static_cast<__mmask16>((1u << (n - i)) - 1), v);
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m512i mask = _mm512_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    // As in Fill, stores within one cache line each.
    const std::size_t misaligned = (reinterpret_cast<std::uintptr_t>(pixels) / sizeof(COLORREF)) % 16;
    if (misaligned != 0 && n >= 32) {
        i = 16 - misaligned;
        const auto head = static_cast<__mmask16>((1u << i) - 1);
        _mm512_mask_storeu_epi32(pixels, head, _mm512_and_si512(_mm512_maskz_loadu_epi32(head, src), mask));
    }
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(pixels + i, _mm512_and_si512(_mm512_loadu_si512(src + i), mask));
    if (i < n) {
        const auto tail = static_cast<__mmask16>((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(pixels + i, tail, _mm512_and_si512(_mm512_maskz_loadu_epi32(tail, src + i), mask));
    }
}

struct Rows {
    using T = __m512i;
    static constexpr std::size_t kPixels = 16;
    static T Splat(COLORREF colour) { return _mm512_set1_epi32(static_cast<int>(colour)); }
    static T Load(const COLORREF* p) { return _mm512_and_si512(_mm512_loadu_si512(p), _mm512_set1_epi32(0x00FFFFFF)); }
    static void Store(COLORREF* p, T v) { _mm512_storeu_si512(p, v); }
    static void Fill(COLORREF* p, std::size_t n, COLORREF colour) { vemora::Fill(p, n, colour); }
    static void Copy(COLORREF* p, const COLORREF* src, std::size_t n) { vemora::Copy(p, src, n); }
};

// A 256-entry byte table in four registers.
struct Table {
    __m512i q0, q1, q2, q3;
    explicit Table(const std::uint8_t* t)
        : q0(_mm512_loadu_si512(t)), q1(_mm512_loadu_si512(t + 64)), q2(_mm512_loadu_si512(t + 128)),
          q3(_mm512_loadu_si512(t + 192)) {}
    // Every byte of index through the table: bits 0 to 6 pick within a half,
    // bit 7 picks the half.
    __m512i Look(__m512i index) const {
        const __m512i low = _mm512_permutex2var_epi8(q0, index, q1);
        const __m512i high = _mm512_permutex2var_epi8(q2, index, q3);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
    }
};

void Recolour(COLORREF* pixels, std::size_t n, const std::uint8_t* red, const std::uint8_t* green,
              const std::uint8_t* blue) {
    const Table r(red), g(green), b(blue);
    const bool sameRedGreen = red == green, sameGreenBlue = green == blue;
    // Byte k of a pixel is red (k = 0), green (1), blue (2) or clear (3).
    const __mmask64 redBytes = 0x1111111111111111ull, greenBytes = redBytes << 1, blueBytes = redBytes << 2;
    auto recolour = [&](__m512i v) {
        const __m512i viaRed = r.Look(v);
        const __m512i viaGreen = sameRedGreen ? viaRed : g.Look(v);
        const __m512i viaBlue = sameGreenBlue ? viaGreen : b.Look(v);
        __m512i out = _mm512_maskz_mov_epi8(redBytes, viaRed);
        out = _mm512_mask_mov_epi8(out, greenBytes, viaGreen);
        return _mm512_mask_mov_epi8(out, blueBytes, viaBlue);
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(pixels + i, recolour(_mm512_loadu_si512(pixels + i)));
    if (i < n) {
        const auto tail = static_cast<__mmask16>((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(pixels + i, tail, recolour(_mm512_maskz_loadu_epi32(tail, pixels + i)));
    }
}

// grey = (r + g + b) / 3, exactly, as (sum * 43691) >> 17 for sums up to 765.
__m512i GreyOf(__m512i v) {
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(_mm512_and_si512(v, byte),
                                                          _mm512_and_si512(_mm512_srli_epi32(v, 8), byte)),
                                         _mm512_and_si512(_mm512_srli_epi32(v, 16), byte));
    return _mm512_srli_epi32(_mm512_mullo_epi32(sum, _mm512_set1_epi32(43691)), 17);
}

// Each channel's new byte gathered from byGrey[grey * 256 + c].
__m512i ByGreyGathered(__m512i v, const std::uint8_t* byGrey) {
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i row = _mm512_slli_epi32(GreyOf(v), 8);
    const auto* table = reinterpret_cast<const int*>(byGrey);
    // Each entry is gathered with the aligned word holding it, so no read
    // goes past the table's end, and shifted down.
    auto entry = [&](__m512i index) {
        const __m512i word = _mm512_i32gather_epi32(_mm512_srli_epi32(index, 2), table, 4);
        const __m512i shift = _mm512_slli_epi32(_mm512_and_si512(index, _mm512_set1_epi32(3)), 3);
        return _mm512_and_si512(_mm512_srlv_epi32(word, shift), byte);
    };
    const __m512i nr = entry(_mm512_add_epi32(row, _mm512_and_si512(v, byte)));
    const __m512i ng = entry(_mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(v, 8), byte)));
    const __m512i nb = entry(_mm512_add_epi32(row, _mm512_and_si512(_mm512_srli_epi32(v, 16), byte)));
    return _mm512_or_si512(_mm512_or_si512(nr, _mm512_slli_epi32(ng, 8)), _mm512_slli_epi32(nb, 16));
}

// With greyShift: every channel byte c becomes grey + shift (+ 1 where c is
// above the distance's step), mod 256, shift and step looked up by c's
// distance above grey (c - grey in 0..255) or below it (grey - c in 1..255)
// in 256-entry byte tables.
struct ByDistance {
    Table shiftAbove, shiftBelow, stepAbove, stepBelow;
    explicit ByDistance(const std::uint8_t* shift)
        : shiftAbove(shift + 255), shiftBelow(Mirrored(shift, 0)), stepAbove(shift + 511 + 255),
          stepBelow(Mirrored(shift + 511, 1)) {}
    // below[k] = table[255 - k]: the entry for c = grey - k.
    static const std::uint8_t* Mirrored(const std::uint8_t* table, int which) {
        static thread_local std::uint8_t mirrored[2][256];
        for (int k = 0; k < 256; ++k) mirrored[which][k] = table[255 - k];
        return mirrored[which];
    }
    __m512i Recolour(__m512i v) const {
        // grey in each of the pixel's bytes (the fourth ends up cleared).
        const __m512i grey = _mm512_mullo_epi32(GreyOf(v), _mm512_set1_epi32(0x00010101));
        const __m512i up = _mm512_subs_epu8(v, grey), down = _mm512_subs_epu8(grey, v);
        const __mmask64 isAbove = _mm512_cmpge_epu8_mask(v, grey);
        const __m512i shift = _mm512_mask_blend_epi8(isAbove, shiftBelow.Look(down), shiftAbove.Look(up));
        const __m512i step = _mm512_mask_blend_epi8(isAbove, stepBelow.Look(down), stepAbove.Look(up));
        const __mmask64 beyond = _mm512_cmpgt_epu8_mask(v, step);
        const __m512i moved = _mm512_mask_add_epi8(shift, beyond, shift, _mm512_set1_epi8(1));
        return _mm512_and_si512(_mm512_add_epi8(grey, moved), _mm512_set1_epi32(0x00FFFFFF));
    }
};

void RecolourByGrey(COLORREF* pixels, std::size_t n, const std::uint8_t* byGrey, const std::uint8_t* greyShift) {
    std::size_t i = 0;
    if (greyShift != nullptr) {
        const ByDistance distance(greyShift);
        for (; i + 16 <= n; i += 16)
            _mm512_storeu_si512(pixels + i, distance.Recolour(_mm512_loadu_si512(pixels + i)));
    } else {
        for (; i + 16 <= n; i += 16)
            _mm512_storeu_si512(pixels + i, ByGreyGathered(_mm512_loadu_si512(pixels + i), byGrey));
    }
    if (i < n) RecolourByGreyPortable(pixels + i, n - i, byGrey, greyShift);
}

// A 16 x 16 transposition of 32-bit values in four rounds of shuffles.
void ColumnsToRows(const COLORREF* const columns[16], COLORREF* pixels, std::ptrdiff_t stride) {
    const __m512i colour = _mm512_set1_epi32(0x00FFFFFF);
    __m512i a[16], b[16];
    for (int i = 0; i < 16; ++i) a[i] = _mm512_and_si512(_mm512_loadu_si512(columns[i]), colour);
    for (int i = 0; i < 16; i += 2) {
        b[i] = _mm512_unpacklo_epi32(a[i], a[i + 1]);
        b[i + 1] = _mm512_unpackhi_epi32(a[i], a[i + 1]);
    }
    for (int i = 0; i < 16; i += 4) {
        a[i] = _mm512_unpacklo_epi64(b[i], b[i + 2]);
        a[i + 1] = _mm512_unpackhi_epi64(b[i], b[i + 2]);
        a[i + 2] = _mm512_unpacklo_epi64(b[i + 1], b[i + 3]);
        a[i + 3] = _mm512_unpackhi_epi64(b[i + 1], b[i + 3]);
    }
    // Each 128-bit lane of a[i] now holds four values of one row; the lanes
    // are gathered across registers in two rounds.
    for (int i = 0; i < 4; ++i) {
        b[i] = _mm512_shuffle_i32x4(a[i], a[i + 4], 0x88);
        b[i + 4] = _mm512_shuffle_i32x4(a[i], a[i + 4], 0xDD);
        b[i + 8] = _mm512_shuffle_i32x4(a[i + 8], a[i + 12], 0x88);
        b[i + 12] = _mm512_shuffle_i32x4(a[i + 8], a[i + 12], 0xDD);
    }
    for (int i = 0; i < 8; ++i) {
        a[i] = _mm512_shuffle_i32x4(b[i], b[i + 8], 0x88);
        a[i + 8] = _mm512_shuffle_i32x4(b[i], b[i + 8], 0xDD);
    }
    for (int r = 0; r < 16; ++r) _mm512_storeu_si512(pixels + r * stride, a[r]);
}

}  // namespace

const PixelKernels kAvx512PixelKernels{Fill,          Copy,
                                       Recolour,      RecolourByGrey,
                                       ColumnsToRows, ColumnsToRows8Avx2,
                                       FillStreamingAvx2, CopyStreamingAvx2,
                                       FinishStreamingX86,
                                       FillRowsTogether<Rows>, CopyRowsTogether<Rows>};

}  // namespace vemora
