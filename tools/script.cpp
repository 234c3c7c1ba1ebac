/*
 * Reads a script's text and turns it into a list of calls, each tied to its routine, its checked
 * integers and its line number. The text is cut into lines and words as views of the caller's
 * buffer, and a line's words are matched against the routine table. The first bad line ends the
 * parse and empties the list, so a caller gets the whole script or one error. TryParseScript
 * returns that error; ParseScript throws it.
 */
#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "render_error.h"

namespace vemora {

namespace {

// Holds '\r' because lines are cut at '\n' alone: the one left at the end of a CRLF line is
// dropped as a blank.
constexpr std::string_view kBlanks = " \t\r\v\f";

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t start = line.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) return words;
        line.remove_prefix(start);
        // The last word has no blank after it; min turns that npos into the rest of the line.
        const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// Words are shown cut short: a message stays readable whatever the line.
std::string QuotedWord(std::string_view word) { return Quote(word, 40); }

std::string ParamList(const Routine& routine) {
    std::string list;
    for (const RoutineParam& p : routine.params) {
        if (!list.empty()) list += ' ';
        list += p.name;
    }
    return list;
}

// Names must match exactly, case included. The pointer goes into the caller's table and is stored
// in the call, so the table must outlive the calls.
const Routine* FindRoutine(std::string_view name, std::span<const Routine> routines) {
    const auto it = std::find_if(routines.begin(), routines.end(),
                                 [&](const Routine& r) { return r.name == name; });
    return it == routines.end() ? nullptr : &*it;
}

std::string ArgumentProblem(const Routine& routine, std::size_t i, std::string_view word,
                            IntegerProblem problem) {
    const RoutineParam& param = routine.params[i];
    // The index counts from 0, the message from 1.
    const std::string which = std::string(routine.name) + " argument " + std::to_string(i + 1) +
                              " (" + std::string(param.name) + ")";
    if (problem == IntegerProblem::NotAnInteger)
        return which + " is not an integer: " + QuotedWord(word);
    return which + " does not fit " + std::string(DescribeKind(param.kind)) + ": " +
           QuotedWord(word);
}

// Makes one call of a line's words; returns what is wrong with them instead
// when something is.
std::optional<std::string> ParseCall(const std::vector<std::string_view>& words,
                                     std::span<const Routine> routines, ScriptCall& call) {
    const Routine* routine = FindRoutine(words.front(), routines);
    if (routine == nullptr) return "unknown routine " + QuotedWord(words.front());
    const std::size_t given = words.size() - 1;
    // Checked before any argument is read: the loop below indexes params by the words given.
    if (given != routine->params.size())
        return std::string(routine->name) + " takes " + std::to_string(routine->params.size()) +
               " arguments (" + ParamList(*routine) + "), got " + std::to_string(given);
    call.routine = routine;
    for (std::size_t i = 0; i < given; ++i) {
        const ParsedInteger parsed = ParseInteger(words[i + 1], routine->params[i].kind);
        if (parsed.problem != IntegerProblem::None)
            return ArgumentProblem(*routine, i, words[i + 1], parsed.problem);
        call.args.Append(parsed.value);
    }
    return std::nullopt;
}

}  // namespace

// The calls point to their routines but hold no view of the text, which may go once this returns.
ParsedScript TryParseScript(std::string_view text, std::string_view sourceName,
                            std::span<const Routine> routines) {
    ParsedScript parsed;
    std::int64_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' has end equal to the size, and removing end + 1 would run past
        // the text. For "A 1\nB", 4 characters go, then 1.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;

        const std::vector<std::string_view> words = SplitWords(line);
        // Skipped lines have been counted already, so numbers match the file. A '#' starts a
        // comment only at the first word.
        if (words.empty() || words.front().front() == '#') continue;
        ScriptCall call{nullptr, CallArgs{}, lineNumber};
        if (const std::optional<std::string> problem = ParseCall(words, routines, call)) {
            parsed.calls.clear();
            parsed.error = ScriptError{
                lineNumber, std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + *problem};
            return parsed;
        }
        parsed.calls.push_back(call);
    }
    return parsed;
}

std::string ScriptSourceName(const std::string& path) {
    return path == "-" ? "<stdin>" : Printable(path);
}

#if defined(__cpp_exceptions)
std::vector<ScriptCall> ParseScript(std::string_view text, std::string_view sourceName,
                                    std::span<const Routine> routines) {
    ParsedScript parsed = TryParseScript(text, sourceName, routines);
    if (parsed.error) throw RenderError(parsed.error->message);
    // Moved explicitly, as a member of a local is otherwise copied on return.
    return std::move(parsed.calls);
}

std::string ReadScriptText(const std::string& path) {
    const bool fromStdin = path == "-";
    // Null for standard input, so that stdin is not closed here: unique_ptr calls fclose only on a
    // file it holds.
    std::unique_ptr<FILE, int (*)(FILE*)> owned(
        fromStdin ? nullptr : std::fopen(path.c_str(), "rb"), &std::fclose);
    FILE* file = fromStdin ? stdin : owned.get();
    const auto fail = [&] {
        throw RenderError("cannot read script " + (fromStdin ? "<stdin>" : Quote(path)) + ": " +
                          std::strerror(errno));
    };
    if (file == nullptr) fail();
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // fread returns 0 at the end and on failure alike; ferror tells them apart, so a partly read
    // script is not run.
    if (std::ferror(file)) fail();
    return text;
}
#endif

}  // namespace vemora
