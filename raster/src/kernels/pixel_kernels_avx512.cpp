// The raster's row loops with AVX-512: 16 pixels a store, and the filters'
// tables looked up 64 channel bytes at a time with VBMI's byte permutes.
// Compiled with the AVX-512 options and used only where the processor has
// them.
#include <immintrin.h>

#include "../pixel_kernels.h"

namespace vemora {

namespace {

void Fill(COLORREF* pixels, std::size_t n, COLORREF colour) {
    if (n >= 512) {
        asm volatile("rep stosl" : "+D"(pixels), "+c"(n) : "a"(colour) : "memory");
        return;
    }
    const __m512i v = _mm512_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(pixels + i, v);
    if (i < n) _mm512_mask_storeu_epi32(pixels + i, static_cast<__mmask16>((1u << (n - i)) - 1), v);
}

void Copy(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    const __m512i mask = _mm512_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(pixels + i, _mm512_and_si512(_mm512_loadu_si512(src + i), mask));
    if (i < n) {
        const auto tail = static_cast<__mmask16>((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(pixels + i, tail, _mm512_and_si512(_mm512_maskz_loadu_epi32(tail, src + i), mask));
    }
}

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

// grey = (r + g + b) / 3, exactly, as (sum * 43691) >> 17 for sums up to 765;
// each channel's new byte gathered from byGrey[grey * 256 + c].
void RecolourByGrey(COLORREF* pixels, std::size_t n, const std::uint8_t* byGrey) {
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i third = _mm512_set1_epi32(43691);
    const auto* table = reinterpret_cast<const int*>(byGrey);
    auto recolour = [&](__m512i v) {
        const __m512i r = _mm512_and_si512(v, byte);
        const __m512i g = _mm512_and_si512(_mm512_srli_epi32(v, 8), byte);
        const __m512i b = _mm512_and_si512(_mm512_srli_epi32(v, 16), byte);
        const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(r, g), b);
        const __m512i row = _mm512_slli_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(sum, third), 17), 8);
        // Each entry is gathered with the aligned word holding it, so no read
        // goes past the table's end, and shifted down.
        auto entry = [&](__m512i index) {
            const __m512i word = _mm512_i32gather_epi32(_mm512_srli_epi32(index, 2), table, 4);
            const __m512i shift = _mm512_slli_epi32(_mm512_and_si512(index, _mm512_set1_epi32(3)), 3);
            return _mm512_and_si512(_mm512_srlv_epi32(word, shift), byte);
        };
        const __m512i nr = entry(_mm512_add_epi32(row, r));
        const __m512i ng = entry(_mm512_add_epi32(row, g));
        const __m512i nb = entry(_mm512_add_epi32(row, b));
        return _mm512_or_si512(_mm512_or_si512(nr, _mm512_slli_epi32(ng, 8)), _mm512_slli_epi32(nb, 16));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(pixels + i, recolour(_mm512_loadu_si512(pixels + i)));
    if (i < n) RecolourByGreyPortable(pixels + i, n - i, byGrey);
}

}  // namespace

const PixelKernels kAvx512PixelKernels{Fill, Copy, Recolour, RecolourByGrey};

}  // namespace vemora
