// Many rows written side by side, a cache line of each in turn. A row at a
// time keeps one stream of stores in flight, and a picture past the nearest
// caches then fills at the pace its lines can be fetched for writing one
// after another; six rows at once keep six fetches under way. Not eight:
// rows a multiple of 4 KiB apart share a set of an 8-way first-level cache,
// and eight of them with a copy's source line no longer fit. Shared by the
// kernels, with internal linkage as each is compiled for its own level.
//
// A level's V gives its vector type T of kPixels pixels, Splat(colour),
// Load(p) (bits 24 to 31 cleared), Store(p, v), and its row kernels
// Fill(p, n, colour) and Copy(p, src, n) for the rows' ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "../pixel_kernels.h"

namespace vemora {
namespace {

constexpr std::size_t kRowsTogether = 6, kLinePixels = 16;

// The pixels before the first cache line's start, when every row shares
// that place in its line and has at least two lines after it; otherwise
// n: the rows then go one by one.
[[maybe_unused]] std::size_t HeadOfRows(const COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows,
                                        std::size_t n) {
    const auto address = reinterpret_cast<std::uintptr_t>(pixels);
    const std::uintptr_t line = kLinePixels * sizeof(COLORREF);
    if (rows < 2 || (static_cast<std::uintptr_t>(stride) * sizeof(COLORREF)) % line != 0)
        return n;
    const std::size_t head = (line - address % line) % line / sizeof(COLORREF);
    return n >= head + 2 * kLinePixels ? head : n;
}

// Rows of n pixels, row k in colours[k * colourStep] (bits 24 to 31
// cleared here).
template <class V>
void FillRowsTogether(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, std::size_t n,
                      const COLORREF* colours, std::size_t colourStep) {
    const std::size_t head = HeadOfRows(pixels, stride, rows, n);
    if (head == n) {
        for (std::size_t y = 0; y < rows; ++y)
            V::Fill(pixels + static_cast<std::ptrdiff_t>(y) * stride, n, colours[y * colourStep] & 0x00FFFFFFu);
        return;
    }
    const std::size_t end = head + (n - head) / kLinePixels * kLinePixels;
    for (std::size_t first = 0; first < rows; first += kRowsTogether) {
        const std::size_t count = std::min(kRowsTogether, rows - first);
        COLORREF* row = pixels + static_cast<std::ptrdiff_t>(first) * stride;
        COLORREF colour[kRowsTogether];
        typename V::T v[kRowsTogether];
        for (std::size_t k = 0; k < count; ++k) {
            colour[k] = colours[(first + k) * colourStep] & 0x00FFFFFFu;
            v[k] = V::Splat(colour[k]);
            V::Fill(row + static_cast<std::ptrdiff_t>(k) * stride, head, colour[k]);
        }
        for (std::size_t x = head; x < end; x += kLinePixels)
            for (std::size_t k = 0; k < count; ++k) {
                COLORREF* at = row + static_cast<std::ptrdiff_t>(k) * stride + x;
                for (std::size_t i = 0; i < kLinePixels; i += V::kPixels) V::Store(at + i, v[k]);
            }
        for (std::size_t k = 0; k < count; ++k)
            V::Fill(row + static_cast<std::ptrdiff_t>(k) * stride + end, n - end, colour[k]);
    }
}

// Rows of n pixels, row k a copy of src + k * srcStep (bits 24 to 31
// cleared). Rows of one source read each piece of it once for all of them.
template <class V>
void CopyRowsTogether(COLORREF* pixels, std::ptrdiff_t stride, std::size_t rows, const COLORREF* src,
                      std::ptrdiff_t srcStep, std::size_t n) {
    const auto rowAt = [&](COLORREF* base, std::size_t k) { return base + static_cast<std::ptrdiff_t>(k) * stride; };
    const auto srcAt = [&](std::size_t k) { return src + static_cast<std::ptrdiff_t>(k) * srcStep; };
    const std::size_t head = HeadOfRows(pixels, stride, rows, n);
    if (head == n) {
        for (std::size_t y = 0; y < rows; ++y) V::Copy(rowAt(pixels, y), srcAt(y), n);
        return;
    }
    const std::size_t end = head + (n - head) / kLinePixels * kLinePixels;
    constexpr std::size_t kVectors = kLinePixels / V::kPixels;
    for (std::size_t first = 0; first < rows; first += kRowsTogether) {
        const std::size_t count = std::min(kRowsTogether, rows - first);
        COLORREF* row = rowAt(pixels, first);
        const COLORREF* from = srcAt(first);
        for (std::size_t k = 0; k < count; ++k) V::Copy(rowAt(row, k), srcAt(first + k), head);
        if (srcStep == 0) {
            for (std::size_t x = head; x < end; x += kLinePixels) {
                typename V::T v[kVectors];
                for (std::size_t i = 0; i < kVectors; ++i) v[i] = V::Load(from + x + i * V::kPixels);
                for (std::size_t k = 0; k < count; ++k)
                    for (std::size_t i = 0; i < kVectors; ++i) V::Store(rowAt(row, k) + x + i * V::kPixels, v[i]);
            }
        } else {
            for (std::size_t x = head; x < end; x += kLinePixels)
                for (std::size_t k = 0; k < count; ++k) {
                    const COLORREF* in = srcAt(first + k) + x;
                    for (std::size_t i = 0; i < kVectors; ++i) V::Store(rowAt(row, k) + x + i * V::kPixels, V::Load(in + i * V::kPixels));
                }
        }
        for (std::size_t k = 0; k < count; ++k)
            V::Copy(rowAt(row, k) + end, srcAt(first + k) + end, n - end);
    }
}

}  // namespace
}  // namespace vemora
