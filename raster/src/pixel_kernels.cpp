#include "pixel_kernels.h"

#include <algorithm>

namespace vemora {

void FillPortable(COLORREF* pixels, std::size_t n, COLORREF colour) { std::fill_n(pixels, n, colour); }

void CopyPortable(COLORREF* pixels, const COLORREF* src, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) pixels[i] = src[i] & 0x00FFFFFFu;
}

void RecolourPortable(COLORREF* pixels, std::size_t n, const std::uint8_t* red, const std::uint8_t* green,
              const std::uint8_t* blue) {
    for (std::size_t i = 0; i < n; ++i) {
        const COLORREF p = pixels[i];
        pixels[i] = COLORREF{red[p & 0xFFu]} | (COLORREF{green[(p >> 8) & 0xFFu]} << 8) |
                    (COLORREF{blue[(p >> 16) & 0xFFu]} << 16);
    }
}

// The last parameter is ignored: byGrey alone decides the result, so it must be valid even when a
// shift table is passed.
void RecolourByGreyPortable(COLORREF* pixels, std::size_t n, const std::uint8_t* byGrey, const std::uint8_t*) {
    for (std::size_t i = 0; i < n; ++i) {
        const COLORREF p = pixels[i];
        const unsigned r = p & 0xFFu, g = (p >> 8) & 0xFFu, b = (p >> 16) & 0xFFu;
        // Division comes before the multiplication: channels 10, 20 and 31 give 61 / 3 = 20, so
        // the row starts at 5120 and red reads entry 5130.
        const std::uint8_t* row = byGrey + (r + g + b) / 3 * 256;
        pixels[i] = COLORREF{row[r]} | (COLORREF{row[g]} << 8) | (COLORREF{row[b]} << 16);
    }
}

namespace {

template <int kSide>
void ColumnsToRowsOf(const COLORREF* const* columns, COLORREF* pixels, std::ptrdiff_t stride) {
    for (int r = 0; r < kSide; ++r, pixels += stride)
        for (int i = 0; i < kSide; ++i) pixels[i] = columns[i][r] & 0x00FFFFFFu;
}

}  // namespace

void ColumnsToRowsPortable(const COLORREF* const columns[16], COLORREF* pixels, std::ptrdiff_t stride) {
    ColumnsToRowsOf<16>(columns, pixels, stride);
}

void ColumnsToRows8Portable(const COLORREF* const columns[8], COLORREF* pixels, std::ptrdiff_t stride) {
    ColumnsToRowsOf<8>(columns, pixels, stride);
}

void FinishStreamingPortable() {}

void FillRowsPortable(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const COLORREF* colours, std::size_t colourStep) {
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) FillPortable(pixels, n, colours[y * colourStep] & 0x00FFFFFFu);
}

void CopyRowsPortable(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, const COLORREF* src,
                      std::ptrdiff_t srcStep, std::size_t n) {
    for (std::size_t y = 0; y < rows; ++y, pixels += stride)
        CopyPortable(pixels, src + static_cast<std::ptrdiff_t>(y) * srcStep, n);
}

const PixelKernels kPortablePixelKernels{FillPortable,          CopyPortable,           RecolourPortable,
                                         RecolourByGreyPortable, ColumnsToRowsPortable,  ColumnsToRows8Portable,
                                         FillPortable,           CopyPortable,           FinishStreamingPortable,
                                         FillRowsPortable,       CopyRowsPortable};

namespace {

template <SimdLevel level>
void RowByRow(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const PixelTables& tables) {
    const PixelKernels& kernels = PixelKernelsFor(level);
    for (std::size_t y = 0; y < rows; ++y, pixels += stride) {
        if (tables.byGrey != nullptr)
            kernels.recolourByGrey(pixels, n, tables.byGrey, tables.greyShift);
        else
            kernels.recolour(pixels, n, tables.red, tables.green, tables.blue);
    }
}

}  // namespace

RecolourRowsKernel RecolourRowsFor(SimdLevel level) {
#if defined(VEMORA_X86_KERNELS)
    switch (level) {
        case SimdLevel::Avx512: return RowByRow<SimdLevel::Avx512>;
        case SimdLevel::Avx2: return RecolourRowsAvx2;
        case SimdLevel::Sse2: return RecolourRowsSse2;
        case SimdLevel::Portable:
        case SimdLevel::Simd128: break;
    }
#elif defined(VEMORA_WASM_KERNELS)
    if (level == SimdLevel::Simd128) return RecolourRowsSimd128;
#else
    (void)level;
#endif
    return RowByRow<SimdLevel::Portable>;
}

const PixelKernels& PixelKernelsFor(SimdLevel level) {
#if defined(VEMORA_X86_KERNELS)
    switch (level) {
        case SimdLevel::Avx512: return kAvx512PixelKernels;
        case SimdLevel::Avx2: return kAvx2PixelKernels;
        case SimdLevel::Sse2: return kSse2PixelKernels;
        case SimdLevel::Portable:
        case SimdLevel::Simd128: break;
    }
#elif defined(VEMORA_WASM_KERNELS)
    if (level == SimdLevel::Simd128) return kSimd128PixelKernels;
#else
    (void)level;
#endif
    return kPortablePixelKernels;
}

}  // namespace vemora
