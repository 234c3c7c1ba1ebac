// Arbitrary bytes as a vemora-render script. Whatever the parser accepts is
// drawn on a 64x64 canvas with its arguments as written: the parser admits
// every 32-bit value, so this reaches every routine with any argument. Every
// operation is formatted as a trace line, as --trace does.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "render_error.h"
#include "script.h"
#include "script_routines.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCall> calls;
    try {
        calls = ParseScript(text, "<fuzz>", ScriptRoutines());
    } catch (const RenderError& e) {
        CheckOneLine(e.what());
        return 0;
    }

    constexpr int kSide = 64;
    Surface surface(kSide, kSide, RGB(240, 240, 240));
    CDC dc(&surface);
    std::size_t traced = 0;
    dc.SetRecorder([&traced](const DcOp& op) { traced += FormatDcOp(op).size(); });
    for (const ScriptCall& call : calls) {
        call.Draw(&dc);
        // Whatever a routine selects or clips, it leaves the context as it
        // found it for the next call.
        RECT clip;
        FuzzCheck(dc.GetClipBox(&clip) == SIMPLEREGION && clip == RECT{0, 0, kSide, kSide},
                  "a routine left the clip region changed");
        FuzzCheck(dc.GetBkMode() == OPAQUE, "a routine left the background mode changed");
    }
    CheckPixels(surface);
    return 0;
}
