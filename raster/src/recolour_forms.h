// Arithmetic forms of the filters' tables that vector code can compute for
// many channels at once, worked out from the tables alone and checked
// against them entry by entry: a table that fits no form keeps the lookups.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "vemora/raster/dc_device.h"

namespace vemora {

// A 256-entry table split by the channel's nibbles, c = 16 * h + l:
//   table[c] == base[h] + step[l] + (rank[l] > bar[h] ? 1 : 0)   (mod 256),
// with rank and bar in 0..16, so that four 16-entry lookups and a signed
// byte comparison give any entry.
struct NibbleForm {
    std::uint8_t base[16], step[16], rank[16], bar[16];
};

// Whether the table has that form, and the form when it has.
bool DeriveNibbleForm(const std::uint8_t* table, NibbleForm* form);

// A separable filter's tables as nibble forms: one for each distinct table
// among red, green and blue, with the pixel bytes it recolours; the bytes of
// channels whose table is the identity are kept as they are.
struct ChannelForms {
    int count = 0;
    NibbleForm form[3];
    std::uint32_t bytes[3] = {};
    std::uint32_t kept = 0;
};

bool DeriveChannelForms(const PixelTables& tables, ChannelForms* forms);

// A 256-entry table as a line, for 16-bit multiplies where there are no byte
// shuffles:
//   table[c] == floor((a * c + b) / d) == ((a * c + b) * multiplier >> 16) >> 6,
// with 64 < d <= 128, so that a * c + b stays below 2^15 and one shift
// serves every channel's line.
struct LinearForm {
    int a = 0, b = 0, d = 0, multiplier = 0;
};

bool DeriveLinearForm(const std::uint8_t* table, LinearForm* form);

// Desaturation as a weighted mean of the channel c and the pixel's grey g:
//   byGrey[g * 256 + c] == floor((a * c + b * g) / (a + b)),
// the division done as ((x * multiplier) >> 16) >> shift. That holds for
// every entry outside the pixels the form leaves to the table: a pixel is
// left to it when its grey is below greyFloor or one of its channels below
// channelFloor (the exact results drift from the mean near black).
struct MeanForm {
    int a = 0, b = 0;
    int multiplier = 0, shift = 0;
    int greyFloor = 0, channelFloor = 0;
};

// The next weights from denominator d on (2 <= d <= 127, so that a and b are
// signed bytes and a * c + b * g stays below 2^15) whose mean equals byGrey
// on a few bright entries, far from where the two may differ; d is left at
// the denominator found. The floors are left for a full check to find.
bool NextMeanWeights(const std::uint8_t* byGrey, int& d, MeanForm* form);

// Whether checking a mean form of byGrey pays on area pixels: from meanArea
// on, or from halvesArea on where the first weights found are equal, whose
// check costs less.
bool MeanFormPays(const std::uint8_t* byGrey, std::size_t area, std::size_t halvesArea, std::size_t meanArea);

// The floors below which form's weights leave pixels to byGrey, from
// differs(grey, c0): a bit for each of the kWidth channels from c0 on whose
// mean, as a level's code computes it, differs from byGrey's entry. A channel
// above the grey that differs leaves that grey to the table; one at or below
// it, every channel up to it. False where a floor would leave every pixel to
// the table. (Instantiated by each level with its own differs, so no two
// levels share a copy.)
template <int kWidth, class Differs>
bool FindMeanFloors(MeanForm* form, Differs differs) {
    static_assert(kWidth >= 2 && kWidth <= 32);
    constexpr std::uint32_t kAll = kWidth == 32 ? ~0u : (1u << kWidth) - 1;
    int greyFloor = 0, channelFloor = 0;
    for (int grey = 0; grey < 256; ++grey)
        for (int c0 = 0; c0 < 256; c0 += kWidth) {
            const std::uint32_t different = differs(grey, c0);
            if (different == 0) continue;
            const int split = grey - c0;  // bits up to here have c <= grey
            const std::uint32_t atOrBelow = split < 0 ? 0u : split >= kWidth - 1 ? kAll : (2u << split) - 1;
            if ((different & ~atOrBelow) != 0) greyFloor = grey + 1;
            if ((different & atOrBelow) != 0)
                channelFloor = std::max(channelFloor, c0 + static_cast<int>(std::bit_width(different & atOrBelow)));
        }
    form->greyFloor = greyFloor;
    form->channelFloor = channelFloor;
    return greyFloor < 256 && channelFloor < 256;
}

// The first candidate weights whose floors floors(form) finds. Each full
// check costs about as much as desaturating thousands of pixels through the
// table: three candidates at most.
template <class Floors>
bool DeriveMeanFormBy(const std::uint8_t* byGrey, MeanForm* form, Floors floors) {
    int d = 2;
    for (int candidate = 0; candidate < 3 && NextMeanWeights(byGrey, d, form); ++candidate, ++d)
        if (floors(form)) return true;
    return false;
}

#if defined(VEMORA_X86_KERNELS)
// The mean form of byGrey with its floors, checked on every entry with the
// AVX2 code that applies it; false when there is none worth using.
bool DeriveMeanFormAvx2(const std::uint8_t* byGrey, MeanForm* form);
// The same with the SSE2 code.
bool DeriveMeanFormSse2(const std::uint8_t* byGrey, MeanForm* form);
#endif
#if defined(VEMORA_WASM_KERNELS)
// The same with the SIMD128 code.
bool DeriveMeanFormSimd128(const std::uint8_t* byGrey, MeanForm* form);
#endif

}  // namespace vemora
