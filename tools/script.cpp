#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "render_error.h"

namespace vemora {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t start = line.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) return words;
        line.remove_prefix(start);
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

class LineParser {
public:
    LineParser(std::string_view sourceName, std::int64_t line)
        : sourceName_(sourceName), line_(line) {}

    ScriptCall Parse(const std::vector<std::string_view>& words,
                     std::span<const Routine> routines) const {
        const Routine& routine = Find(words.front(), routines);
        const std::size_t given = words.size() - 1;
        if (given != routine.params.size())
            Fail(std::string(routine.name) + " takes " + std::to_string(routine.params.size()) +
                 " arguments (" + ParamList(routine) + "), got " + std::to_string(given));
        ScriptCall call{&routine, CallArgs{}, line_};
        for (std::size_t i = 0; i < given; ++i)
            call.args.Append(Argument(routine, i, words[i + 1]));
        return call;
    }

private:
    const Routine& Find(std::string_view name, std::span<const Routine> routines) const {
        const auto it = std::find_if(routines.begin(), routines.end(),
                                     [&](const Routine& r) { return r.name == name; });
        if (it == routines.end()) Fail("unknown routine " + QuotedWord(name));
        return *it;
    }

    std::int64_t Argument(const Routine& routine, std::size_t i, std::string_view word) const {
        const RoutineParam& param = routine.params[i];
        const ParsedInteger parsed = ParseInteger(word, param.kind);
        if (parsed.problem == IntegerProblem::None) return parsed.value;
        const std::string which = std::string(routine.name) + " argument " + std::to_string(i + 1) +
                                  " (" + std::string(param.name) + ")";
        if (parsed.problem == IntegerProblem::NotAnInteger)
            Fail(which + " is not an integer: " + QuotedWord(word));
        Fail(which + " does not fit " + std::string(DescribeKind(param.kind)) + ": " +
             QuotedWord(word));
    }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw RenderError(std::string(sourceName_) + ":" + std::to_string(line_) + ": " + problem);
    }

    std::string_view sourceName_;
    std::int64_t line_;
};

}  // namespace

std::vector<ScriptCall> ParseScript(std::string_view text, std::string_view sourceName,
                                    std::span<const Routine> routines) {
    std::vector<ScriptCall> calls;
    std::int64_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;

        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty() || words.front().front() == '#') continue;
        calls.push_back(LineParser(sourceName, lineNumber).Parse(words, routines));
    }
    return calls;
}

std::string ScriptSourceName(const std::string& path) {
    return path == "-" ? "<stdin>" : Printable(path);
}

std::string ReadScriptText(const std::string& path) {
    const bool fromStdin = path == "-";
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
    if (std::ferror(file)) fail();
    return text;
}

}  // namespace vemora
