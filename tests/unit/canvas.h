// Test fixture pieces: a small surface filled with a sentinel colour, a
// context over it that records every operation, and readable colour output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vemora/effects/paint_effects.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

namespace vemora {

// A colour no effect in the tests produces, so untouched pixels stand out.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// Prints a COLORREF as RGB(r, g, b) in failure messages.
struct Rgb {
    COLORREF value;
    bool operator==(const Rgb&) const = default;
};
inline void PrintTo(const Rgb& c, std::ostream* os) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "RGB(%u, %u, %u)", unsigned{GetRValue(c.value)},
                  unsigned{GetGValue(c.value)}, unsigned{GetBValue(c.value)});
    *os << buf;
}

struct Canvas {
    Surface surface;
    CDC dc;
    std::vector<DcOp> ops;
    CPaintEffects fx;

    Canvas(int w, int h, COLORREF background = kSentinel) : surface(w, h, background), dc(&surface) {
        dc.SetRecorder(&ops);
    }
    Rgb At(int x, int y) const { return Rgb{surface.At(x, y)}; }
    // Pixels of the surface other than the background colour.
    int CountPainted(COLORREF background = kSentinel) const {
        int n = 0;
        for (COLORREF c : surface.Pixels()) n += c != background;
        return n;
    }
    std::vector<std::string> Trace() const {
        std::vector<std::string> lines;
        for (const DcOp& op : ops) lines.push_back(FormatDcOp(op));
        return lines;
    }
};

}  // namespace vemora
