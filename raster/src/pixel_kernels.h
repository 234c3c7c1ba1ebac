// The raster's inner loops over rows of pixels, one set per instruction-set
// level (see <vemora/raster/simd.h>). Each level writes exactly the same
// pixels; the wider ones only write them faster.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vemora/raster/dc_device.h"
#include "vemora/raster/simd.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

struct PixelKernels {
    // n pixels of one colour, which has bits 24 to 31 clear.
    void (*fill)(COLORREF* pixels, std::size_t n, COLORREF colour);
    // n pixels from src, bits 24 to 31 cleared.
    void (*copy)(COLORREF* pixels, const COLORREF* src, std::size_t n);
    // Each pixel's red, green and blue through their own 256-entry tables.
    // (A filter's walk goes through RecolourRowsFor, which may do better.)
    void (*recolour)(COLORREF* pixels, std::size_t n, const std::uint8_t* red, const std::uint8_t* green,
                     const std::uint8_t* blue);
    // Each channel c of a pixel through byGrey[grey * 256 + c], grey being
    // (red + green + blue) / 3; greyShift, when not null, as PixelTables
    // describes it.
    void (*recolourByGrey)(COLORREF* pixels, std::size_t n, const std::uint8_t* byGrey,
                           const std::uint8_t* greyShift);
    // Sixteen columns of sixteen pixels each to sixteen rows: row r of
    // pixels (r * stride on) gets pixel r of every column, in order, bits 24
    // to 31 cleared.
    void (*columnsToRows)(const COLORREF* const columns[16], COLORREF* pixels, std::ptrdiff_t stride);
    // The same with eight columns of eight pixels.
    void (*columnsToRows8)(const COLORREF* const columns[8], COLORREF* pixels, std::ptrdiff_t stride);
    // fill and copy with stores that go past the caches, for pictures far
    // larger than them: a store that misses the cache then costs a write
    // instead of a read and a write. Other threads see them once
    // finishStreaming has returned; a fence per row would hold every row up.
    void (*fillStreaming)(COLORREF* pixels, std::size_t n, COLORREF colour);
    void (*copyStreaming)(COLORREF* pixels, const COLORREF* src, std::size_t n);
    void (*finishStreaming)();
    // rows rows of n pixels, the first at pixels and each stride pixels
    // after the one before: row k in colours[k * colourStep], or a copy of
    // src + k * srcStep (a diagonal band's rows take their colours one
    // further along each); bits 24 to 31 cleared. A level may write them
    // side by side.
    void (*fillRows)(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                     const COLORREF* colours, std::size_t colourStep);
    void (*copyRows)(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, const COLORREF* src,
                     std::ptrdiff_t srcStep, std::size_t n);
};

// The portable loops, which the other levels use where they have nothing
// faster.
void FillPortable(COLORREF* pixels, std::size_t n, COLORREF colour);
void CopyPortable(COLORREF* pixels, const COLORREF* src, std::size_t n);
void RecolourPortable(COLORREF* pixels, std::size_t n, const std::uint8_t* red, const std::uint8_t* green,
                      const std::uint8_t* blue);
void RecolourByGreyPortable(COLORREF* pixels, std::size_t n, const std::uint8_t* byGrey,
                            const std::uint8_t* greyShift);
void ColumnsToRowsPortable(const COLORREF* const columns[16], COLORREF* pixels, std::ptrdiff_t stride);
void ColumnsToRows8Portable(const COLORREF* const columns[8], COLORREF* pixels, std::ptrdiff_t stride);
void FinishStreamingPortable();
void FillRowsPortable(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const COLORREF* colours, std::size_t colourStep);
void CopyRowsPortable(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, const COLORREF* src,
                      std::ptrdiff_t srcStep, std::size_t n);
#if defined(VEMORA_X86_KERNELS)
// AVX2's, which the AVX-512 level uses too.
void ColumnsToRows8Avx2(const COLORREF* const columns[8], COLORREF* pixels, std::ptrdiff_t stride);
void FillStreamingAvx2(COLORREF* pixels, std::size_t n, COLORREF colour);
void CopyStreamingAvx2(COLORREF* pixels, const COLORREF* src, std::size_t n);
void FinishStreamingX86();
#endif

// Rows at least this long, on a device over at least kStreamingArea pixels,
// are written with the streaming kernels: a picture of that size is far past
// the caches, and a shorter row would leave the stores half a line.
constexpr std::size_t kStreamingRow = 256;
constexpr std::uint64_t kStreamingArea = std::uint64_t{6} << 20;  // 24 MiB

extern const PixelKernels kPortablePixelKernels;
#if defined(VEMORA_X86_KERNELS)
extern const PixelKernels kSse2PixelKernels;
extern const PixelKernels kAvx2PixelKernels;
extern const PixelKernels kAvx512PixelKernels;
#endif
#if defined(VEMORA_WASM_KERNELS)
extern const PixelKernels kSimd128PixelKernels;
#endif

// The kernels of a level: the portable ones where the build has none for it.
const PixelKernels& PixelKernelsFor(SimdLevel level);

// A filter's walk: rows rows of n pixels, the first at pixels and each
// stride pixels after the one before, through the tables. A level may work
// out faster forms of the tables once for all of them; the others go row by
// row through their kernels.
using RecolourRowsKernel = void (*)(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                                    const PixelTables& tables);
#if defined(VEMORA_X86_KERNELS)
void RecolourRowsSse2(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const PixelTables& tables);
void RecolourRowsAvx2(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const PixelTables& tables);
#endif
#if defined(VEMORA_WASM_KERNELS)
void RecolourRowsSimd128(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                         const PixelTables& tables);
#endif

RecolourRowsKernel RecolourRowsFor(SimdLevel level);

// The kernels of the active level.
inline const PixelKernels& ActivePixelKernels() {
    static const PixelKernels& kernels = PixelKernelsFor(ActiveSimdLevel());
    return kernels;
}

// The walk of the active level.
inline void RecolourRows(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                         const PixelTables& tables) {
    static const RecolourRowsKernel kernel = RecolourRowsFor(ActiveSimdLevel());
    kernel(pixels, stride, rows, n, tables);
}

}  // namespace vemora
