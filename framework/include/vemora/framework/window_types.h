// Types, message numbers and command identifiers of the application and
// dialog framework. On Windows they are the platform's own, from
// <windows.h>; elsewhere the framework defines them here, with the
// platform's values. No window system is reached from here.
#pragma once

#include <cstdint>

#include "vemora/raster/wintypes.h"

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#endif

namespace vemora {

#ifndef _WIN32

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;

struct SIZE {
    LONG cx;
    LONG cy;
};

// Window messages the framework sends or routes.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;

// Dialog commands.
constexpr UINT IDOK = 1;
constexpr UINT IDCANCEL = 2;

// WM_SETICON's kinds of icon.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Virtual keys the dialog manager acts on.
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_F1 = 0x70;

constexpr WORD LOWORD(WPARAM value) { return static_cast<WORD>(value & 0xFFFFu); }
constexpr WORD HIWORD(WPARAM value) { return static_cast<WORD>((value >> 16) & 0xFFFFu); }

// Resource identifiers are small integers carried where a name could stand.
using LPCTSTR = const char*;
inline LPCTSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id));
}
constexpr bool IS_INTRESOURCE(std::uintptr_t value) { return (value >> 16) == 0; }

// number * numerator / denominator, computed in 64 bits and rounded half
// away from zero; -1 when denominator is 0.
int MulDiv(int number, int numerator, int denominator);

#endif  // _WIN32

// The framework's own command identifiers.
constexpr UINT ID_HELP = 0xE146;

constexpr bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }

}  // namespace vemora
