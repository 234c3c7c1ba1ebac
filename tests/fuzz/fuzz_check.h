// Checks the fuzz targets make beyond "no crash and no sanitizer report": a
// broken promise aborts, so libFuzzer keeps the input that shows it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

namespace vemora {

inline void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Messages are one printable line: the renderer prints them after its name.
inline void CheckOneLine(std::string_view message) {
    FuzzCheck(!message.empty(), "a message is empty");
    for (const char c : message) FuzzCheck(c >= 0x20 && c < 0x7F, "a message is not one printable line");
}

// The surface stores colours without the bits 24 to 31.
inline void CheckPixels(const Surface& surface) {
    for (const COLORREF c : surface.Pixels()) FuzzCheck((c & 0xFF000000u) == 0, "a pixel has bits 24 to 31 set");
}

// Formats operations as --trace does, the first few thousand of an input:
// formatting every one would make formatting most of the cost of a run.
class TraceSample {
public:
    void Attach(CDC& dc) {
        dc.SetRecorder([this](const DcOp& op) {
            if (formatted_ < 4096) {
                ++formatted_;
                FuzzCheck(!FormatDcOp(op).empty(), "an operation formats as nothing");
            }
        });
    }

private:
    int formatted_ = 0;
};

}  // namespace vemora
