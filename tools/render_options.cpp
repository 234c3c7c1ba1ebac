/*
 * Turns the command line into a RenderRequest, or prints the help or version and returns nothing.
 * CLI11 sorts the arguments into options and subcommands but leaves size, colour, rectangle and
 * thread count as text; the parsers here then check each value whole, so their messages name the
 * option and quote the bad text. Failures of either kind leave as a one-line RenderError. The help
 * is built from the routine table and the defaults before parsing starts, because parsing itself
 * is what asks for it.
 */
#include "render_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "render_error.h"
#include "vemora/raster/bands.h"
#include "vemora/version.h"

namespace vemora {

namespace {

// One name for the parser, the help and the version line. The usage lines and the examples in the
// footer spell it out themselves.
constexpr const char* kProgram = "vemora-render";

std::string SizeText(CanvasSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string ColourText(COLORREF colour) {
    char text[16];
    // Six digits at least, so 0xFF prints as 0x0000FF; a value using bits 24 to 31 prints eight,
    // which still fits the buffer.
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

// CLI11 prints its own usage line for the subcommand form; ours names both
// forms with their operands.
class RenderHelpFormatter : public CLI::Formatter {
public:
    // Ignores the app it is given, so a new subcommand or operand must be added to this text by
    // hand.
    std::string make_usage(const CLI::App*, std::string) const override {
        return "\nUsage:\n"
               "  vemora-render showcase [options] -o OUT.png\n"
               "  vemora-render script FILE [options] -o OUT.png"
               "   (FILE may be - for standard input)\n";
    }
};

// Words filled into lines of the help's width, each indented by two.
std::string Wrapped(const std::vector<std::string>& words) {
    constexpr std::size_t kWidth = 78;
    // The line starts as one blank and each word brings another before it, which gives the indent
    // of two: after "Colours:" it is 10 characters long.
    std::string text, line = " ";
    for (const std::string& word : words) {
        // The 1 is the blank put before the word. A line of 70 takes a word of 7 and reaches 78; a
        // word of 8 starts a new line.
        if (line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = " ";
        }
        line += " " + word;
    }
    return text + line + "\n";
}

// Lists each routine with its parameters, then gathers the names of the colour parameters into one
// closing sentence, since they are read as unsigned and the others are not.
std::string RoutineLines(std::span<const Routine> routines) {
    std::string lines;
    std::vector<std::string> colourNames;
    for (const Routine& routine : routines) {
        std::string line = "    " + std::string(routine.name);
        // Parameters start at column 28. A 12-letter name fills 16 columns and gets 12 blanks; a
        // name of 24 or more runs past the column but keeps one blank after it.
        line.resize(std::max<std::size_t>(line.size() + 1, 28), ' ');
        for (const RoutineParam& p : routine.params) {
            line += std::string(p.name) + ' ';
            const std::string name(p.name);
            // Routines share parameter names, so a name is kept once, in the order first met.
            if (p.kind == IntegerKind::Colour &&
                std::find(colourNames.begin(), colourNames.end(), name) == colourNames.end())
                colourNames.push_back(name);
        }
        // Replaces the blank after the last parameter, or the last blank of the padding when the
        // routine has none, so the line is never empty here.
        line.back() = '\n';
        lines += line;
    }
    std::vector<std::string> words{"Colours:"};
    for (std::size_t i = 0; i < colourNames.size(); ++i)
        words.push_back(colourNames[i] + (i + 1 < colourNames.size() ? "," : "."));
    return lines + Wrapped(words);
}

std::string DefaultsText(const RenderDefaults& defaults) {
    return "Defaults:\n  size " + SizeText(defaults.showcaseSize) +
           " (the dialog's client area) for the showcase, " + SizeText(defaults.scriptSize) +
           " for a script;\n  background " + ColourText(defaults.background) +
           " (the dialog background).\n";
}

// The routine list and the defaults are computed; the rest is fixed text that restates rules kept
// elsewhere, so a change to the script syntax, the trace or the bands has to be made here too.
std::string Footer(const RenderDefaults& defaults, std::span<const Routine> routines) {
    return "Painting:\n"
           "  The canvas is cleared to the background colour. With --update-rect the\n"
           "  device context is then limited to that rectangle, as in a partial repaint\n"
           "  of a window: nothing outside it changes. Then the showcase is painted with\n"
           "  the client rectangle 0,0,W,H, or the script's calls are made in order.\n"
           "\n"
           "Scripts:\n"
           "  One call per line: a routine name and its integer arguments, separated by\n"
           "  blanks. Blank lines and lines starting with # are skipped. The whole script\n"
           "  is checked before anything is drawn.\n"
           "  An integer is decimal or 0x hexadecimal, with an optional leading '-'.\n"
           "  Coordinates, extents, widths, codes and percentages are signed 32-bit\n"
           "  (-2147483648 to 2147483647); colours are 0xBBGGRR, any unsigned 32-bit\n"
           "  value (bits 24 to 31 are ignored). Rectangles are l t r b, right and\n"
           "  bottom exclusive.\n" +
           RoutineLines(routines) +
           "  direction: 1 vertical, 2 horizontal, 3 diagonal down, 4 diagonal up;\n"
           "  style: 1 raised, 2 sunken, 3 flat.\n"
           "\n" +
           DefaultsText(defaults) +
           "\n"
           "Trace:\n"
           "  --trace writes each device-context operation the painting applies, one per\n"
           "  line, e.g. 'FillSolidRect 0 0 200 1 0x6464FF', 'SetPixel 100 100 0x9D7DCB'.\n"
           "  Clearing the canvas is not an operation of the painting and is not traced.\n"
           "  The operations are those of one paint in order, so a traced painting is\n"
           "  done on one thread, whatever --threads says.\n"
           "\n"
           "Threads:\n"
           "  With --threads N the picture is cut into horizontal bands, four for each\n"
           "  thread, and each thread paints the next band still to do, as a partial\n"
           "  repaint of that band: the pixels are those of a paint on one thread.\n"
           "\n"
           "Errors:\n"
           "  Bad input or an output that cannot be written prints one line on standard\n"
           "  error, with the script's line number where there is one, and exits with\n"
           "  status 2; no output file is created or changed.\n"
           "\n"
           "Examples:\n"
           "  vemora-render showcase -o showcase.png\n"
           "  vemora-render showcase --update-rect 100,100,300,350 --trace paint.txt -o part.png\n"
           "  printf 'FillGradient 0 0 256 256 0x6464FF 0xFF6464 1\\n"
           "DesaturatePixels 64 64 192 192 50\\n' |\n"
           "    vemora-render script - --size 256x256 -o fade.png\n";
}

// CLI11 messages are one line but may hold a newline in a list; a message of
// ours is always exactly one line.
std::string OneLine(std::string text) {
    // Newlines become blanks first, so that one at the end is removed by the loop below: "a\nb\n"
    // ends as "a b", ready for the hint the caller appends.
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Being noreturn, it lets the parsers go on after a failed check as if the value were good,
// without a return of their own.
[[noreturn]] void BadOption(const char* option, const std::string& problem) {
    throw RenderError(std::string(option) + ": " + problem);
}

// Returns 64 bits because the kinds differ in range: a colour may be as large as 0xFFFFFFFF, while
// a Signed32 may be negative. The caller narrows the value after the check.
std::int64_t IntegerOption(const char* option, std::string_view text, IntegerKind kind) {
    const ParsedInteger parsed = ParseInteger(text, kind);
    if (parsed.problem == IntegerProblem::NotAnInteger)
        BadOption(option, Quote(text, 40) + " is not an integer");
    if (parsed.problem == IntegerProblem::OutOfRange)
        BadOption(option, Quote(text, 40) + " does not fit " + std::string(DescribeKind(kind)));
    return parsed.value;
}

// A canvas side: decimal digits only, 1 to the surface's largest side.
int CanvasSide(std::string_view text, const char* which, std::string_view whole) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // An unsigned from_chars takes no sign, blank or 0x prefix; it stops at the first character
    // that is not a digit, and the next test sees that as stop != end.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Empty text has to be tested by itself, as stop then equals end.
    if (text.empty() || stop != end)
        BadOption("--size", Quote(whole, 40) + " is not WIDTHxHEIGHT in decimal");
    // Digits too many for 64 bits are consumed to the end and leave value at 0. They therefore
    // pass the test above and are reported as out of range, not as malformed.
    if (error == std::errc::result_out_of_range || value < 1 || value > Surface::kMaxSide)
        BadOption("--size", std::string(which) + " " + Printable(text, 40) + " is outside 1 to " +
                                std::to_string(Surface::kMaxSide));
    return static_cast<int>(value);
}

}  // namespace

CanvasSize ParseCanvasSize(const std::string& text) {
    // Splits at the first x only. A second one stays in the height and is refused there, as in
    // 1x2x3; and 0x10 reads as width 0, height 10, refused for its width.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        BadOption("--size", Quote(text, 40) + " is not WIDTHxHEIGHT in decimal");
    const std::string_view all(text);
    return CanvasSize{CanvasSide(all.substr(0, x), "width", all),
                      CanvasSide(all.substr(x + 1), "height", all)};
}

COLORREF ParseBackground(const std::string& text) {
    return static_cast<COLORREF>(IntegerOption("--background", text, IntegerKind::Colour));
}

// Cuts the text at its commas into views of it, then reads each piece as a signed 32-bit integer.
// The edges are not compared with each other or with the canvas.
RECT ParseUpdateRect(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    // What follows the last comma is a part even when empty, so "1,2,3," has four parts and it is
    // the empty one that goes to the integer check.
    parts.push_back(rest);
    if (parts.size() != 4) BadOption("--update-rect", Quote(text, 60) + " is not L,T,R,B");
    int v[4];
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = static_cast<int>(IntegerOption("--update-rect", parts[i], IntegerKind::Signed32));
    return RECT{v[0], v[1], v[2], v[3]};
}

int ParseThreads(const std::string& text) {
    // Read as 32 bits first, which gives two messages: -1 is an integer outside 0 to 1024, while
    // 5000000000 does not fit the kind.
    const std::int64_t threads = IntegerOption("--threads", text, IntegerKind::Signed32);
    if (threads < 0 || threads > kMaxRenderThreads)
        BadOption("--threads", Printable(text, 40) + " is outside 0 to " + std::to_string(kMaxRenderThreads));
    return static_cast<int>(threads);
}

std::optional<RenderRequest> ParseCommandLine(int argc, const char* const* argv,
                                              const RenderDefaults& defaults,
                                              std::span<const Routine> routines,
                                              std::ostream& helpOut) {
    CLI::App app{
        "Paints the Vemora showcase, or a script of effect calls, on a canvas without\n"
        "any window, and writes it as an 8-bit RGB PNG file.",
        kProgram};
    app.formatter(std::make_shared<RenderHelpFormatter>());
    // Set on the formatter just installed; the order matters, since a formatter installed later
    // would bring its own width.
    app.get_formatter()->column_width(26);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string(kProgram) + " " + VEMORA_VERSION_STRING,
                         "print the version and exit");

    // CLI11 keeps references to these strings and to the request's paths and fills them during
    // parse, so they must live until it returns.
    std::string size, background, updateRect;
    RenderRequest request;
    // The Option pointers are kept to ask count() later: that tells an option left out, which
    // takes its default, from one given with empty text, which is an error.
    CLI::Option* sizeOption =
        app.add_option("--size", size,
                       "canvas size in pixels, each side 1 to 16384; default: the dialog's client "
                       "size for the showcase, 256x256 for a script")
            ->type_name("WxH");
    CLI::Option* backgroundOption =
        app.add_option("--background", background,
                       "colour the canvas is cleared to first; default: the dialog background")
            ->type_name("0xBBGGRR");
    CLI::Option* updateOption =
        app.add_option("--update-rect", updateRect,
                       "paint only this part, as a partial repaint of a window does: the clip "
                       "region is that rectangle")
            ->type_name("L,T,R,B");
    std::string trace;
    CLI::Option* traceOption =
        app.add_option("--trace", trace,
                       "also write every device-context operation applied, one per line, in order")
            ->type_name("FILE");
    std::string threads;
    // The 1024 in this text is written out, so it must follow kMaxRenderThreads; the processor
    // count is that of the machine printing the help.
    CLI::Option* threadsOption =
        app.add_option("--threads", threads,
                       "threads to paint on, 0 to 1024, in horizontal bands; default 0, one for each "
                       "processor (" +
                           std::to_string(PaintThreads(0)) +
                           " here), which also compress the PNG. --trace and --backend gdi paint on one")
            ->type_name("N");
    // Already holds the default, so this option needs no count() later, and the check leaves only
    // the two names.
    std::string backend = "raster";
    app.add_option("--backend", backend,
                   "what paints: raster, the software raster (the default), or gdi, the "
                   "platform's GDI on a DIB section (Windows only)")
        ->check(CLI::IsMember({"raster", "gdi"}))
        ->type_name("raster|gdi");
    app.add_option("-o,--output", request.outputPath, "the PNG file to write")
        ->required()
        ->type_name("OUT.png");
    // Options may follow the subcommand.
    app.fallthrough();
    app.add_subcommand("showcase", "paint the showcase of the Vemora dialog");
    // Kept so that parsed() can tell which subcommand was used.
    CLI::App* script =
        app.add_subcommand("script", "make the calls of a script, FILE or - for standard input");
    script->add_option("FILE", request.scriptPath, "the script")->required();
    // Exactly one subcommand, which is why anything but script can be taken as the showcase below.
    app.require_subcommand(1);
    app.footer(Footer(defaults, routines));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and CallForVersion derive from ParseError, so they have to be caught before
        // it. The help is that of the whole program, even when asked for after a subcommand.
        helpOut << app.get_formatter()->make_help(&app, kProgram, CLI::AppFormatMode::Normal);
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        helpOut << version.what() << '\n';
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Its messages quote the arguments as given: shown as ours are, in
        // printable characters only.
        throw RenderError(Printable(OneLine(e.what())) + " (see --help)");
    }

    // Set before the size, whose default depends on it.
    request.source = script->parsed() ? RenderSource::Script : RenderSource::Showcase;
    request.size = sizeOption->count() > 0                  ? ParseCanvasSize(size)
                   : request.source == RenderSource::Script ? defaults.scriptSize
                                                            : defaults.showcaseSize;
    request.background =
        backgroundOption->count() > 0 ? ParseBackground(background) : defaults.background;
    if (updateOption->count() > 0) request.updateRect = ParseUpdateRect(updateRect);
    if (traceOption->count() > 0) request.tracePath = trace;
    if (threadsOption->count() > 0) request.threads = ParseThreads(threads);
    // Refused here, before a script is read or an output opened.
    if (backend == "gdi") {
        if (!kGdiBackendAvailable) throw RenderError("--backend gdi needs the Windows build: this one has no GDI");
        request.backend = RenderBackend::Gdi;
    }
    // An absent trace path compares unequal to any string, so this holds only when a trace was
    // asked for. The names are compared as given.
    if (request.tracePath == request.outputPath)
        throw RenderError("--trace and --output name the same file " + Quote(request.outputPath));
    return request;
}

}  // namespace vemora
