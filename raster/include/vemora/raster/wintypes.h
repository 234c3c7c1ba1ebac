/// \file
/// Basic value types and helpers of the drawing platform: colours, points,
/// rectangles and the integer conventions the effects are written against.
///
/// They keep the platform's names, layouts and values on every platform,
/// Windows included, but are Vemora's own: they live in namespace vemora and
/// never meet the definitions of the same names in `<windows.h>` or elsewhere.
#pragma once

#include <cstdint>

#include "vemora/raster/detail/names_push.h"

namespace vemora {

/// An unsigned 8-bit value: one colour channel.
using BYTE = std::uint8_t;
/// An unsigned 16-bit value.
using WORD = std::uint16_t;
/// An unsigned 32-bit value.
using DWORD = std::uint32_t;
/// An unsigned int.
using UINT = unsigned int;
/// A signed 32-bit value: every coordinate of a POINT or RECT.
using LONG = std::int32_t;
/// A truth value as an int: TRUE, FALSE, or for some calls another result.
using BOOL = int;
/// A colour as 0x00BBGGRR, red in the lowest byte; drawing clears bits 24
/// to 31.
using COLORREF = std::uint32_t;  // 0x00BBGGRR

/// The BOOL for true.
constexpr BOOL TRUE = 1;
/// The BOOL for false.
constexpr BOOL FALSE = 0;

/// A point in device coordinates.
struct POINT {
    /// Column, growing to the right.
    LONG x;
    /// Row, growing downwards.
    LONG y;
};

/// Half-open: covers left <= x < right, top <= y < bottom.
///
/// Nothing normalises it: a rectangle whose right lies left of its left, or
/// whose bottom lies above its top, covers no pixel.
struct RECT {
    /// The first column inside.
    LONG left;
    /// The first row inside.
    LONG top;
    /// The first column past the right edge.
    LONG right;
    /// The first row past the bottom edge.
    LONG bottom;
};

/// Whether all four coordinates are equal; two empty rectangles in different
/// places differ.
constexpr bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

/// What a pixel read returns for a pixel it cannot read; never a pixel's
/// colour, since drawing clears bits 24 to 31.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

/// The colour with these red, green and blue channels.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
/// The red channel of a colour.
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFFu); }
/// The green channel of a colour.
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFFu); }
/// The blue channel of a colour.
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFFu); }

/// \name Pen styles, background modes, region combination modes, graphics modes
///@{

/// Pen style: a solid line.
constexpr int PS_SOLID = 0;
/// Pen style: a pen that draws nothing.
constexpr int PS_NULL = 5;
/// Background mode: the gaps of styled lines and text keep what lies beneath.
constexpr int TRANSPARENT = 1;
/// Background mode: those gaps take the background colour; a new context's
/// mode.
constexpr int OPAQUE = 2;
/// Clip path mode: the path narrows the current clip region.
constexpr int RGN_AND = 1;
/// Clip path mode: the path replaces the clip region, within the update
/// rectangle.
constexpr int RGN_COPY = 5;
/// Graphics mode: the platform's compatible drawing rules, the ones Vemora's
/// own raster follows.
constexpr int GM_COMPATIBLE = 1;
/// GetClipBox result: the clip region is empty.
constexpr int NULLREGION = 1;  // GetClipBox results
/// GetClipBox result: the clip region is a rectangle.
constexpr int SIMPLEREGION = 2;
///@}

/// Signed 32-bit addition that wraps modulo 2^32, as the platform's integer
/// arithmetic does, written without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
/// Signed 32-bit subtraction that wraps modulo 2^32, like WrapAdd.
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

/// Stores the four values unchanged; FALSE when rect is null.
inline BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

/// Moves left and top out by (dx, dy) and right and bottom by the same amount;
/// negative offsets shrink. No normalisation; coordinates wrap at 32 bits.
/// FALSE when rect is null.
inline BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) return FALSE;
    rect->left = WrapSub(rect->left, dx);
    rect->top = WrapSub(rect->top, dy);
    rect->right = WrapAdd(rect->right, dx);
    rect->bottom = WrapAdd(rect->bottom, dy);
    return TRUE;
}

/// The part both rectangles cover; all zeros, and FALSE, when they share no
/// pixel (an empty rectangle covers none) or a pointer is null.
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
    const RECT both{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
                    a->right < b->right ? a->right : b->right,
                    a->bottom < b->bottom ? a->bottom : b->bottom};
    if (both.left >= both.right || both.top >= both.bottom) {
        *out = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *out = both;
    return TRUE;
}

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
