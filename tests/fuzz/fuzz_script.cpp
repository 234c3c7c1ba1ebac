// Arbitrary bytes as a vemora-render script. Whatever the parser accepts is
// drawn on a 64x64 canvas with its arguments as written: the parser admits
// every 32-bit value, so this reaches every routine with any argument.
//
// The first kMaxCalls calls are drawn. A call costs at most a few tens of
// thousands of operations on this canvas, so an input stays well inside
// libFuzzer's time limit however many lines it has, and a slow input means
// a slow call.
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

using namespace vemora;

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
    TraceSample trace;
    trace.Attach(dc);
    constexpr std::size_t kMaxCalls = 24;
    for (std::size_t i = 0; i < calls.size() && i < kMaxCalls; ++i) {
        calls[i].Draw(&dc);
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
