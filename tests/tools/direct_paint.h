// The reference the renderer is checked against: the same painting done by
// calling the routines directly on a surface, with every operation recorded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vemora/effects/paint_effects.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

namespace vemora {

struct DirectPaint {
    Surface surface;
    std::vector<std::string> trace;  // FormatDcOp lines

    DirectPaint(int width, int height, COLORREF background,
                const std::function<void(CDC*, const CPaintEffects&)>& paint,
                std::optional<RECT> updateRect = std::nullopt)
        : surface(width, height, background) {
        CDC dc(&surface);
        if (updateRect) dc.LimitToUpdateRect(*updateRect);
        std::vector<DcOp> ops;
        dc.SetRecorder(&ops);
        paint(&dc, CPaintEffects());
        for (const DcOp& op : ops) trace.push_back(FormatDcOp(op));
    }
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));  // an unterminated last line
    return lines;
}

}  // namespace vemora
