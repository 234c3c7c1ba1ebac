// Basic value types and helpers of the drawing platform: colours, points,
// rectangles and the integer conventions the effects are written against.
//
// They keep the platform's names, layouts and values on every platform,
// Windows included, but are Vemora's own: they live in namespace vemora and
// never meet the definitions of the same names in <windows.h> or elsewhere.
#pragma once

#include <cstdint>

#include "vemora/raster/detail/names_push.h"

namespace vemora {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct POINT {
    LONG x;
    LONG y;
};

// Half-open: covers left <= x < right, top <= y < bottom.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFFu); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFFu); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFFu); }

// Pen styles, background modes, region combination modes, graphics modes.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int RGN_AND = 1;
constexpr int RGN_COPY = 5;
constexpr int GM_COMPATIBLE = 1;
constexpr int NULLREGION = 1;  // GetClipBox results
constexpr int SIMPLEREGION = 2;

// Signed 32-bit arithmetic that wraps modulo 2^32, as the platform's integer
// arithmetic does, written without signed overflow.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Stores the four values unchanged.
inline BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

// Moves left and top out by (dx, dy) and right and bottom by the same amount;
// negative offsets shrink. No normalisation; coordinates wrap at 32 bits.
inline BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) return FALSE;
    rect->left = WrapSub(rect->left, dx);
    rect->top = WrapSub(rect->top, dy);
    rect->right = WrapAdd(rect->right, dx);
    rect->bottom = WrapAdd(rect->bottom, dy);
    return TRUE;
}

// The part both rectangles cover; all zeros, and FALSE, when they share no
// pixel (an empty rectangle covers none).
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
