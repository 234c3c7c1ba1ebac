// The page's WebAssembly module: the drawing libraries paint the showcase or a
// script on a canvas the page shows, as vemora-render paints it. A WASI
// reactor: the page calls these exports one at a time and reads the results
// from its memory. Nothing here throws (this C++ runtime has no exceptions):
// a bad script comes back as the number of its first bad line and the
// renderer's own message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#include "vemora/showcase/showcase.h"
#include "integer_text.h"
#include "script.h"
#include "script_routines.h"

#define VEMORA_WEB_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using namespace vemora;

namespace {

// A trace as long as a large frame's would not fit in a page: past this many
// bytes only the operations are counted.
constexpr std::size_t kTraceLimit = std::size_t{8} << 20;

struct Painting {
    std::unique_ptr<Surface> surface = std::make_unique<Surface>(0, 0);
    std::vector<std::uint8_t> rgba;
    std::string trace;  // "OPERATION\n" each, as vemora-render --trace writes them
    std::uint32_t traceCount = 0;
};

std::string input;    // written by the page before a call that reads it
std::string message;  // of the last script that failed
std::int64_t integerValue = 0;
Painting painting;

// Paints on a canvas cleared to the background, recording the operations if
// asked, limited to the update rectangle if there is one: the order
// vemora-render keeps.
template <typename Paint>
void PaintCanvas(int width, int height, COLORREF background, const std::optional<RECT>& update,
                 bool trace, Paint&& paint) {
    Painting next;
    next.surface = std::make_unique<Surface>(width, height, background);
    {
        CDC dc(next.surface.get());
        if (trace) {
            dc.SetRecorder([&next](const DcOp& op) {
                ++next.traceCount;
                if (next.trace.size() >= kTraceLimit) return;
                next.trace += FormatDcOp(op);
                next.trace += '\n';
            });
        }
        if (update) dc.LimitToUpdateRect(*update);
        paint(&dc);
    }
    painting = std::move(next);
}

}  // namespace

// Room for size bytes of text (a script or an integer), which the page
// writes there before the call that reads it.
VEMORA_WEB_EXPORT(vemora_input) char* Input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// Paints the showcase at the dialog's client size on the dialog background.
VEMORA_WEB_EXPORT(vemora_paint_showcase) void PaintShowcaseExport(int trace) {
    const ShowcaseSize size = ShowcaseClientSize();
    PaintCanvas(size.width, size.height, kDialogBackground, std::nullopt, trace != 0,
                [&](CDC* dc) { PaintShowcase(dc, RECT{0, 0, size.width, size.height}); });
}

// Checks the whole script in the input, then paints its calls on a
// width x height canvas. Returns 0, or the number of its first bad line,
// whose message vemora_message then holds; the last painting is kept.
VEMORA_WEB_EXPORT(vemora_paint_script)
std::int32_t PaintScript(int width, int height, std::uint32_t background, int hasUpdate, int left,
                         int top, int right, int bottom, int trace) {
    ParsedScript parsed = TryParseScript(input, "script", ScriptRoutines());
    if (parsed.error) {
        message = parsed.error->message;
        return static_cast<std::int32_t>(parsed.error->line);
    }
    std::optional<RECT> update;
    if (hasUpdate != 0) update = RECT{left, top, right, bottom};
    PaintCanvas(width, height, background, update, trace != 0, [&](CDC* dc) {
        for (const ScriptCall& call : parsed.calls) call.Draw(dc);
    });
    return 0;
}

VEMORA_WEB_EXPORT(vemora_width) int Width() { return painting.surface->Width(); }
VEMORA_WEB_EXPORT(vemora_height) int Height() { return painting.surface->Height(); }

// The painting as the canvas takes it: red, green, blue and an opaque alpha
// per pixel, row by row.
VEMORA_WEB_EXPORT(vemora_rgba) const std::uint8_t* Rgba() {
    const std::vector<COLORREF>& pixels = painting.surface->Pixels();
    painting.rgba.resize(pixels.size() * 4);
    std::uint8_t* out = painting.rgba.data();
    for (const COLORREF c : pixels) {
        *out++ = static_cast<std::uint8_t>(c & 0xFF);
        *out++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        *out++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
        *out++ = 0xFF;
    }
    return painting.rgba.data();
}

VEMORA_WEB_EXPORT(vemora_trace) const char* Trace() { return painting.trace.data(); }
VEMORA_WEB_EXPORT(vemora_trace_length) std::size_t TraceLength() { return painting.trace.size(); }
VEMORA_WEB_EXPORT(vemora_trace_count) std::uint32_t TraceCount() { return painting.traceCount; }

// The routines a script may call, one a line: the name and its parameters.
VEMORA_WEB_EXPORT(vemora_routines) const char* Routines() {
    static const std::string list = [] {
        std::string text;
        for (const Routine& routine : ScriptRoutines()) {
            text += routine.name;
            for (const RoutineParam& param : routine.params) {
                text += ' ';
                text += param.name;
            }
            text += '\n';
        }
        return text;
    }();
    return list.c_str();
}

VEMORA_WEB_EXPORT(vemora_message) const char* Message() { return message.data(); }
VEMORA_WEB_EXPORT(vemora_message_length) std::size_t MessageLength() { return message.size(); }

// Reads the input as a script reads an integer of the kind (0 signed 32-bit,
// 1 colour). Returns 0 with the value in vemora_integer_value, 1 for no
// integer, 2 for one out of the kind's range.
VEMORA_WEB_EXPORT(vemora_parse_integer) int ParseIntegerExport(int kind) {
    const ParsedInteger parsed =
        ParseInteger(input, kind == 1 ? IntegerKind::Colour : IntegerKind::Signed32);
    integerValue = parsed.value;
    switch (parsed.problem) {
        case IntegerProblem::None: return 0;
        case IntegerProblem::NotAnInteger: return 1;
        case IntegerProblem::OutOfRange: return 2;
    }
    return 1;
}
VEMORA_WEB_EXPORT(vemora_integer_value) double IntegerValue() {
    return static_cast<double>(integerValue);
}
