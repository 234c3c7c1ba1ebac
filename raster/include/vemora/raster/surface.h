/// \file
/// A true-colour software raster: the pixels behind a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

/// A half-open box of pixels in surface coordinates. Boxes handed to the span
/// fills are already clipped to the surface; the fills make no checks.
struct PixelBox {
    /// The first column inside.
    int left = 0;
    /// The first row inside.
    int top = 0;
    /// The first column past the box.
    int right = 0;
    /// The first row past the box.
    int bottom = 0;

    /// Whether the box holds no pixel.
    bool Empty() const { return left >= right || top >= bottom; }
    /// Whether pixel (x, y) lies inside; 64-bit, so any 32-bit coordinate,
    /// or sum of two, can be asked about.
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

/// Intersection of a box with the half-open range [x0, x1) x [y0, y1) given in
/// 64-bit coordinates, so 32-bit extremes can never wrap. Empty results are
/// normalised to a zero box.
VEMORA_RASTER_API PixelBox IntersectBox(const PixelBox& box, std::int64_t x0, std::int64_t y0,
                                        std::int64_t x1, std::int64_t y1);

/// Rows of pixels in memory: row y starts at origin + y * stride.
struct PixelRows {
    /// Where row 0 starts.
    COLORREF* origin = nullptr;
    /// Pixels from the start of one row to the start of the next.
    std::ptrdiff_t stride = 0;

    /// The start of row y.
    COLORREF* Row(int y) const { return origin + static_cast<std::ptrdiff_t>(y) * stride; }
};

/// Drawing accepted for a surface but not yet written to its pixels.
///
/// A device that holds drawing back registers itself with Surface::Hold; the
/// surface calls WriteOut before anyone reaches its pixels.
class VEMORA_RASTER_API HeldWrites {
public:
    /// Writes everything held to the surface's pixels; the holder then lets
    /// the surface go (Surface::Release).
    virtual void WriteOut() = 0;

protected:
    /// Not deleted through this interface: a holder belongs to its device.
    ~HeldWrites() = default;
};

/// A true-colour picture of COLORREF pixels (0x00BBGGRR), row after row,
/// that a device context draws on.
///
/// Drawing may be held back by a device (HeldWrites); every access to the
/// pixels writes it out first, so whoever reads or writes them sees exactly
/// what drawing each operation at once would have left.
class VEMORA_RASTER_API Surface {
public:
    /// The largest width or height a surface takes: at most 1 GiB of pixels,
    /// and every pixel's index fits an int.
    static constexpr int kMaxSide = 16384;

    /// A surface of width by height pixels, all of the colour fill (bits 24
    /// to 31 cleared). Sides are clamped to 0 to kMaxSide.
    Surface(int width, int height, COLORREF fill = 0);
    /// Copies take the pixels as they are once held drawing is written out;
    /// the copy has none of its own.
    Surface(const Surface& other);
    /// Takes the other's size and pixels, as copying does; drawing held for
    /// this surface is written out first.
    Surface& operator=(const Surface& other);
    /// A holder still holding drawing for the surface writes it out first, so
    /// it has nothing left to write once the surface is gone.
    ~Surface() { Settle(); }

    /// Width in pixels.
    int Width() const { return width_; }
    /// Height in pixels.
    int Height() const { return height_; }
    /// The whole surface as a box: (0, 0) to (Width(), Height()).
    PixelBox Bounds() const { return PixelBox{0, 0, width_, height_}; }

    /// The one way to the pixels: whatever a holder has not yet written comes
    /// first, so no reader sees a picture still on its way and no writer is
    /// overtaken by older drawing.
    PixelRows Access() {
        Settle();
        return PixelRows{pixels_.data(), static_cast<std::ptrdiff_t>(width_)};
    }

    /// The pixels of row y, which must lie inside Bounds(), through Access().
    COLORREF* Row(int y) { return Access().Row(y); }
    /// The pixels of row y, which must lie inside Bounds(), through Access().
    const COLORREF* Row(int y) const { return const_cast<Surface*>(this)->Access().Row(y); }
    /// The colour of pixel (x, y). Unchecked; (x, y) must lie inside Bounds().
    COLORREF At(int x, int y) const { return Row(y)[x]; }
    /// Sets pixel (x, y) to c as it is, bits 24 to 31 included. Unchecked;
    /// (x, y) must lie inside Bounds().
    void Put(int x, int y, COLORREF c) { Row(y)[x] = c; }

    /// Span fill: the box must lie inside Bounds(). Bits 24 to 31 are cleared.
    void FillBox(const PixelBox& box, COLORREF colour);
    /// Fills the whole surface with the colour, bits 24 to 31 cleared.
    void Clear(COLORREF colour) { FillBox(Bounds(), colour); }

    /// Every pixel, row after row, Width() to a row, with all drawing held
    /// for the surface written out.
    const std::vector<COLORREF>& Pixels() const {
        Settle();
        return pixels_;
    }

    /// Makes holder the one that holds drawing back for this surface; a
    /// different holder writes its drawing out first, since it came earlier.
    void Hold(HeldWrites* holder) {
        if (holder_ != holder) {
            Settle();
            holder_ = holder;
        }
    }
    /// The holder has nothing left to write; another holder's call changes
    /// nothing.
    void Release(const HeldWrites* holder) {
        if (holder_ == holder) holder_ = nullptr;
    }

private:
    void Settle() const {
        if (holder_ != nullptr) holder_->WriteOut();
    }

    int width_;
    int height_;
    std::vector<COLORREF> pixels_;
    HeldWrites* holder_ = nullptr;
};

}  // namespace vemora
