// Arbitrary vemora-render command lines and the painting they ask for, in
// memory: no file is read or written. The input holds one argument per line
// up to the first empty line; what follows is the text of the script, if the
// command line asks for one, whatever file it names.
//
// The canvas is the requested size up to kMaxSide pixels a side, which only
// clips the painting: the showcase's client rectangle stays the requested one.
// Unless the command line asks for one thread, the painting is done again in
// bands (PaintInBands) and must give the same pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "render.h"
#include "render_error.h"
#include "render_options.h"
#include "script.h"
#include "script_routines.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

using namespace vemora;

namespace {

constexpr int kMaxSide = 128;
constexpr std::size_t kMaxCalls = 24;  // as in fuzz_script

std::vector<std::string> Arguments(std::string_view lines) {
    std::vector<std::string> args{"vemora-render"};
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        args.emplace_back(lines.substr(0, end));
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    return args;
}

bool Inside(int x, int y, const RECT& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t blank = input.find("\n\n");
    const std::vector<std::string> args = Arguments(input.substr(0, blank));
    const std::string_view scriptText =
        blank == std::string_view::npos ? std::string_view() : input.substr(blank + 2);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    std::ostringstream help;
    std::optional<RenderRequest> request;
    try {
        request = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), DefaultRenderSettings(),
                                   ScriptRoutines(), help);
    } catch (const RenderError& e) {
        CheckOneLine(e.what());
        return 0;
    }
    if (!request) {
        FuzzCheck(!help.str().empty(), "--help printed nothing");
        return 0;
    }
    FuzzCheck(request->size.width >= 1 && request->size.width <= Surface::kMaxSide &&
                  request->size.height >= 1 && request->size.height <= Surface::kMaxSide,
              "the canvas size is outside 1 to Surface::kMaxSide");

    std::vector<ScriptCall> calls;
    if (request->source == RenderSource::Script) {
        try {
            calls = ParseScript(scriptText, ScriptSourceName(request->scriptPath), ScriptRoutines());
        } catch (const RenderError& e) {
            CheckOneLine(e.what());
            return 0;
        }
    }

    const COLORREF background = request->background & 0x00FFFFFFu;
    Surface surface(std::min(request->size.width, kMaxSide), std::min(request->size.height, kMaxSide),
                    background);
    CDC dc(&surface);
    TraceSample trace;
    trace.Attach(dc);
    if (calls.size() > kMaxCalls) calls.resize(kMaxCalls);
    PaintRequest(*request, calls, &dc);

    CheckPixels(surface);
    // Painted in bands on the threads asked for (at most a few), the same.
    FuzzCheck(request->threads >= 0 && request->threads <= kMaxRenderThreads, "--threads outside 0 to 1024");
    if (request->threads != 1) {
        Surface banded(surface.Width(), surface.Height(), background);
        PaintInBands(banded, request->updateRect.value_or(RECT{0, 0, banded.Width(), banded.Height()}),
                     std::min(PaintThreads(request->threads), 4),
                     [&](CDC& band) { PaintRequest(*request, calls, &band); });
        FuzzCheck(banded.Pixels() == surface.Pixels(), "painting in bands changed the picture");
    }
    // A partial paint changes nothing outside its update rectangle.
    if (request->updateRect)
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                if (!Inside(x, y, *request->updateRect))
                    FuzzCheck(surface.At(x, y) == background, "a pixel outside the update rectangle changed");
    return 0;
}
