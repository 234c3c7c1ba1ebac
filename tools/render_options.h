// The command line of vemora-render.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "vemora/raster/wintypes.h"
#include "script.h"

namespace vemora {

enum class RenderSource { Showcase, Script };

// What paints: the software raster, or on Windows the platform's GDI on a
// DIB section.
enum class RenderBackend { Raster, Gdi };

// Whether this build can paint through GDI.
#ifdef _WIN32
inline constexpr bool kGdiBackendAvailable = true;
#else
inline constexpr bool kGdiBackendAvailable = false;
#endif

struct CanvasSize {
    int width;
    int height;
    bool operator==(const CanvasSize&) const = default;
};

// What an option left out stands for.
struct RenderDefaults {
    CanvasSize showcaseSize;  // the dialog's client area
    CanvasSize scriptSize;
    COLORREF background;
};

struct RenderRequest {
    RenderSource source = RenderSource::Showcase;
    RenderBackend backend = RenderBackend::Raster;
    std::string scriptPath;  // for RenderSource::Script; "-" is standard input
    CanvasSize size{0, 0};
    COLORREF background = 0;
    std::optional<RECT> updateRect;        // none: paint the whole canvas
    std::optional<std::string> tracePath;  // none: no trace
    std::string outputPath;
    // Threads the raster paints on, in bands (PaintInBands); 0 for one for
    // each processor. A trace or the GDI backend paints on one.
    int threads = 0;
};

// The largest --threads.
inline constexpr int kMaxRenderThreads = 1024;

// Parses a command line, argv[0] being the program's name. On --help writes
// the help, on --version the program's name and version, to helpOut and
// returns nothing. Throws RenderError with a one-line
// message for any bad argument. The routine table feeds the help text.
std::optional<RenderRequest> ParseCommandLine(int argc, const char* const* argv,
                                              const RenderDefaults& defaults,
                                              std::span<const Routine> routines,
                                              std::ostream& helpOut);

// The option values, each checked whole. Throw RenderError naming the option.
CanvasSize ParseCanvasSize(const std::string& text);
COLORREF ParseBackground(const std::string& text);
RECT ParseUpdateRect(const std::string& text);
int ParseThreads(const std::string& text);

}  // namespace vemora
