// The command line: what each accepted form asks for, per-source defaults,
// and one line for every rejected form, CLI11's own errors included.
#include "render_options.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "render_error.h"
#include "vemora/version.h"

using namespace vemora;

namespace {

// The two canvas sizes differ, so a test can tell whose default was applied: 831x536 for the
// showcase, 256x256 for a script.
const RenderDefaults kDefaults{CanvasSize{831, 536}, CanvasSize{256, 256}, 0xF0F0F0};

// One routine is enough to see the table reach the help text, where the help test looks for its
// name, its parameter names in order and its one colour parameter.
const std::vector<Routine> kTable = {
    {"Pixel",
     {{"x", IntegerKind::Signed32}, {"y", IntegerKind::Signed32}, {"ink", IntegerKind::Colour}},
     [](CDC* dc, const CallArgs& a) { dc->SetPixel(a.Int(0), a.Int(1), a.Colour(2)); }},
};

// Takes the arguments by value because the program name has to go in front as argv[0]. The array
// has no closing null pointer, so the count, taken after the insertion, is what bounds it.
std::optional<RenderRequest> Parse(std::vector<const char*> args, std::ostream& help) {
    args.insert(args.begin(), "vemora-render");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), kDefaults, kTable, help);
}

// For command lines that must be accepted. Output on the help stream counts as a failure, and a
// missing request is reported and replaced by a default one, so the caller's own checks still run
// instead of reading an empty optional.
RenderRequest Request(std::vector<const char*> args) {
    std::ostringstream help;
    std::optional<RenderRequest> request = Parse(std::move(args), help);
    EXPECT_TRUE(request.has_value());
    EXPECT_EQ(help.str(), "");
    return request.value_or(RenderRequest{});
}

// For command lines that must be rejected. Only RenderError is turned into text; another exception
// type escapes and fails the test. A command line that parses, or only asks for help, gives "(no
// error)", which then shows up in the failed comparison.
std::string ErrorOf(std::vector<const char*> args) {
    std::ostringstream help;
    try {
        Parse(std::move(args), help);
    } catch (const RenderError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ParseCommandLine, ShowcaseDefaults) {
    const RenderRequest r = Request({"showcase", "-o", "out.png"});
    EXPECT_EQ(r.source, RenderSource::Showcase);
    EXPECT_EQ(r.size, (CanvasSize{831, 536}));
    EXPECT_EQ(r.background, 0xF0F0F0u);
    EXPECT_FALSE(r.updateRect.has_value());
    EXPECT_FALSE(r.tracePath.has_value());
    EXPECT_EQ(r.outputPath, "out.png");
    EXPECT_EQ(r.threads, 0);  // one for each processor
}

TEST(ParseCommandLine, Threads) {
    // The option is accepted on either side of the subcommand, with a space or an equals sign, and
    // in hexadecimal: 0x10 is 16. The ends of the range, 0 and 1024, are both valid.
    EXPECT_EQ(Request({"showcase", "--threads", "1", "-o", "o"}).threads, 1);
    EXPECT_EQ(Request({"--threads=7", "script", "-", "-o", "o"}).threads, 7);
    EXPECT_EQ(Request({"showcase", "--threads", "0x10", "-o", "o"}).threads, 16);
    EXPECT_EQ(Request({"showcase", "--threads", "0", "-o", "o"}).threads, 0);
    EXPECT_EQ(Request({"showcase", "--threads", "1024", "-o", "o"}).threads, 1024);
    // A trace is painted on one thread, whatever was asked: the request keeps both.
    const RenderRequest traced = Request({"showcase", "--threads", "4", "--trace", "t", "-o", "o"});
    EXPECT_EQ(traced.threads, 4);
    EXPECT_EQ(traced.tracePath, "t");
}

TEST(ParseCommandLine, ScriptDefaultsAndStandardInput) {
    const RenderRequest r = Request({"script", "-", "-o", "out.png"});
    EXPECT_EQ(r.source, RenderSource::Script);
    EXPECT_EQ(r.scriptPath, "-");
    EXPECT_EQ(r.size, (CanvasSize{256, 256}));
}

TEST(ParseCommandLine, EveryOptionBeforeOrAfterTheSubcommand) {
    // Both command lines spell the same request, so one set of checks serves them. -2147483648 and
    // -0x80000000 are both INT_MIN, 0x10 is 16, 0x0000FF is 255, and the size takes a small or
    // capital X. The first form also needs a value that begins with a minus sign to be taken as a
    // value, not as another option.
    for (const auto& args : std::vector<std::vector<const char*>>{
             {"script", "s.txt", "--size", "10x20", "--background", "0x0000FF", "--update-rect",
              "-2147483648,1,0x10,2147483647", "--trace", "t.txt", "-o", "o.png"},
             {"--size=10X20", "--background=255", "--update-rect=-0x80000000,1,16,2147483647",
              "--trace=t.txt", "--output=o.png", "script", "s.txt"},
         }) {
        const RenderRequest r = Request(args);
        EXPECT_EQ(r.source, RenderSource::Script);
        EXPECT_EQ(r.scriptPath, "s.txt");
        EXPECT_EQ(r.size, (CanvasSize{10, 20}));
        EXPECT_EQ(r.background, 0xFFu);
        // Asserted rather than expected, because the next line dereferences the optional.
        ASSERT_TRUE(r.updateRect.has_value());
        EXPECT_EQ(*r.updateRect, (RECT{INT_MIN, 1, 16, INT_MAX}));
        EXPECT_EQ(r.tracePath, "t.txt");
        EXPECT_EQ(r.outputPath, "o.png");
    }
}

TEST(ParseCommandLine, SizeLimits) {
    EXPECT_EQ(Request({"showcase", "--size", "1x1", "-o", "o"}).size, (CanvasSize{1, 1}));
    EXPECT_EQ(Request({"showcase", "--size", "16384x16384", "-o", "o"}).size,
              (CanvasSize{16384, 16384}));
    // Leading zeros do not make a size octal: 08 is 8, though it would be invalid as an octal
    // number.
    EXPECT_EQ(Request({"showcase", "--size", "0007x08", "-o", "o"}).size, (CanvasSize{7, 8}));
}

TEST(ParseCommandLine, OneLinePerBadCommandLine) {
    // Sizes are decimal only, so 0x10 is width 0 and height 10, not sixteen. The twenty-digit
    // width exceeds 64 bits and must still be reported with its digits intact. For the other
    // numbers, overflow must be caught before narrowing: 4294967298 is 2^32 + 2, which cut to 32
    // bits would pass as 2 threads. The accented letter at the end is two UTF-8 bytes and so gives
    // two question marks.
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"showcase", "--size", "0x10", "-o", "o"}, "--size: width 0 is outside 1 to 16384"},
        {{"showcase", "--size", "10x16385", "-o", "o"},
         "--size: height 16385 is outside 1 to 16384"},
        {{"showcase", "--size", "99999999999999999999x1", "-o", "o"},
         "--size: width 99999999999999999999 is outside 1 to 16384"},
        {{"showcase", "--size", "10", "-o", "o"}, "--size: '10' is not WIDTHxHEIGHT in decimal"},
        {{"showcase", "--size", "10x", "-o", "o"}, "--size: '10x' is not WIDTHxHEIGHT in decimal"},
        {{"showcase", "--size", "-1x5", "-o", "o"},
         "--size: '-1x5' is not WIDTHxHEIGHT in decimal"},
        {{"showcase", "--size", "10x10x10", "-o", "o"},
         "--size: '10x10x10' is not WIDTHxHEIGHT in decimal"},
        {{"showcase", "--background", "red", "-o", "o"}, "--background: 'red' is not an integer"},
        {{"showcase", "--background", "0x100000000", "-o", "o"},
         "--background: '0x100000000' does not fit an unsigned 32-bit colour"},
        {{"showcase", "--update-rect", "1,2,3", "-o", "o"},
         "--update-rect: '1,2,3' is not L,T,R,B"},
        {{"showcase", "--update-rect", "1,2,3,4,5", "-o", "o"},
         "--update-rect: '1,2,3,4,5' is not L,T,R,B"},
        {{"showcase", "--update-rect", "1,2,,4", "-o", "o"}, "--update-rect: '' is not an integer"},
        {{"showcase", "--update-rect", "0,0,2147483648,1", "-o", "o"},
         "--update-rect: '2147483648' does not fit a signed 32-bit integer"},
        {{"showcase", "--trace", "o", "-o", "o"}, "--trace and --output name the same file 'o'"},
        {{"showcase", "--threads", "-1", "-o", "o"}, "--threads: -1 is outside 0 to 1024"},
        {{"showcase", "--threads", "1025", "-o", "o"}, "--threads: 1025 is outside 0 to 1024"},
        {{"showcase", "--threads", "two", "-o", "o"}, "--threads: 'two' is not an integer"},
        {{"showcase", "--threads", "4294967298", "-o", "o"},
         "--threads: '4294967298' does not fit a signed 32-bit integer"},
        // CLI11's own errors, made one line with a pointer to the help.
        {{"-o", "o"}, "A subcommand is required (see --help)"},
        {{"showcase"}, "--output is required (see --help)"},
        {{"showcase", "-o"}, "--output: 1 required OUT.png missing (see --help)"},
        {{"showcase", "--bogus", "-o", "o"},
         "The following argument was not expected: --bogus (see --help)"},
        {{"script", "a", "b", "-o", "o"},
         "The following argument was not expected: b (see --help)"},
        {{"showcase", "script", "-o", "o"},
         "The following argument was not expected: script (see --help)"},
        {{"showcase", "-o", "a", "-o", "b"},
         "--output: At Most 1 required but received 2 (see --help)"},
        // Arguments quoted in them show control and non-ASCII bytes as '?',
        // so no terminal sequence or stray byte reaches standard error.
        {{"showcase", "-\x1b[2J\x1f", "-o", "o"},
         "The following argument was not expected: -?[2J? (see --help)"},
        {{"showcase", "caf\xc3\xa9", "-o", "o"},
         "The following argument was not expected: caf?? (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string message = ErrorOf(c.args);
        EXPECT_EQ(message, c.message);
        // Checked apart from the text, so that a line break put into an expected message above
        // fails too.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST(ParseCommandLine, HelpDescribesFormsRoutinesDefaultsAndAnExample) {
    // The empty string stands for no subcommand. Help is asked for without --output or a script
    // file, which must not turn the request into an error.
    for (const char* where : {"", "script"}) {
        std::ostringstream help;
        std::vector<const char*> args;
        // Pushing the empty string would hand the parser an empty argument, which is not the same
        // as none.
        if (*where != '\0') args.push_back(where);
        args.push_back("--help");
        // No request and no exception is how the parser says that it has answered on the stream
        // and there is nothing to render.
        EXPECT_FALSE(Parse(args, help).has_value());
        const std::string text = help.str();
        for (const char* piece :
             {"vemora-render showcase [options] -o OUT.png",
              "vemora-render script FILE [options] -o OUT.png", "--size", "--background",
              "--update-rect", "--trace", "--threads", "one thread", "Pixel", "x y ink", "Colours: ink.", "831x536",
              "256x256", "0xF0F0F0", "status 2", "Examples:"}) {
            // Only fragments are looked for, so the help can be reworded around them; a missing
            // one prints the whole text.
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        }
    }
}

// --version answers alone, before any check of what else is missing, and
// wherever it stands.
TEST(ParseCommandLine, VersionIsTheProjectsVersion) {
    // The first three lack --output and the last lacks a subcommand, each an error without
    // --version.
    const std::vector<std::vector<const char*>> commandLines = {
        {"--version"}, {"showcase", "--version"}, {"script", "--version"}, {"--version", "-o", "x.png"}};
    for (const std::vector<const char*>& args : commandLines) {
        std::ostringstream out;
        EXPECT_FALSE(Parse(args, out).has_value());
        // The whole output is compared, so help or error text beside the version fails. The macro
        // has to be a string literal, since it is joined to its neighbours at compile time.
        EXPECT_EQ(out.str(), "vemora-render " VEMORA_VERSION_STRING "\n");
    }
}

}  // namespace
