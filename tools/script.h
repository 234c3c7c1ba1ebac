// Scripts of drawing calls: one call per line, a routine name followed by its
// integer arguments. The whole script is parsed and checked before anything
// is drawn, so a bad line never leaves a half-drawn picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vemora/raster/dc.h"
#include "vemora/raster/wintypes.h"
#include "integer_text.h"

namespace vemora {

struct RoutineParam {
    std::string_view name;
    IntegerKind kind;
};

// The arguments of one call, each already checked against its kind's range.
class CallArgs {
public:
    static constexpr std::size_t kMaxCount = 10;

    void Append(std::int64_t value) { values_[count_++] = value; }
    std::size_t Count() const { return count_; }

    int Int(std::size_t i) const { return static_cast<int>(values_[i]); }
    COLORREF Colour(std::size_t i) const { return static_cast<COLORREF>(values_[i]); }
    // Four integers from index first on: left, top, right, bottom.
    RECT Rect(std::size_t first) const {
        return RECT{Int(first), Int(first + 1), Int(first + 2), Int(first + 3)};
    }

private:
    std::array<std::int64_t, kMaxCount> values_{};
    std::size_t count_ = 0;
};

// One entry of a routine table: what a script line names, what it takes and
// how it draws.
struct Routine {
    std::string_view name;
    std::vector<RoutineParam> params;  // at most CallArgs::kMaxCount
    void (*draw)(CDC* dc, const CallArgs& args);
};

struct ScriptCall {
    const Routine* routine;
    CallArgs args;
    std::int64_t line;  // 1-based, for messages

    void Draw(CDC* dc) const { routine->draw(dc, args); }
};

// The first bad line of a script: an unknown routine, a wrong number of
// arguments, or an argument that is not an integer of its kind.
struct ScriptError {
    std::int64_t line;    // 1-based
    std::string message;  // "name:line: problem"
};

// A whole script: its calls in order, or the error of its first bad line and
// no calls.
struct ParsedScript {
    std::vector<ScriptCall> calls;
    std::optional<ScriptError> error;
};

// Parses a whole script against the routine table. Blank lines and lines
// whose first non-blank character is '#' are skipped. sourceName prefixes
// every message. Returns the error rather than throwing it, for builds
// without C++ exceptions (WebAssembly).
ParsedScript TryParseScript(std::string_view text, std::string_view sourceName,
                            std::span<const Routine> routines);

#if defined(__cpp_exceptions)
// The same, throwing RenderError with the first bad line's message.
std::vector<ScriptCall> ParseScript(std::string_view text, std::string_view sourceName,
                                    std::span<const Routine> routines);

// Reads a script file whole; "-" reads standard input. Throws RenderError if
// it cannot be read.
std::string ReadScriptText(const std::string& path);
#endif

// The name line messages start with: the path, or "<stdin>" for "-".
std::string ScriptSourceName(const std::string& path);

}  // namespace vemora
