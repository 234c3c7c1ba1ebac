// The script parser against a small table of device-context calls: which
// lines are calls, what each call receives, and the one message each kind of
// bad line gets.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#include "scratch_dir.h"
#include "render_error.h"
#include "script.h"

using namespace vemora;

namespace {

// Checks the parser through what its calls draw and what its errors say. Scripts are parsed
// against these two entries; good calls run on a recording context and are compared as trace
// lines, bad scripts by their message text. Parameter names appear in the messages, so renaming
// one here changes the expected texts. The lambdas read arguments by zero-based position in the
// parameter list, while messages count from one: a.Int(2) is "argument 3 (w)".
const std::vector<Routine> kTable = {
    {"Fill",
     {{"x", IntegerKind::Signed32},
      {"y", IntegerKind::Signed32},
      {"w", IntegerKind::Signed32},
      {"h", IntegerKind::Signed32},
      {"colour", IntegerKind::Colour}},
     [](CDC* dc, const CallArgs& a) {
         dc->FillSolidRect(a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Colour(4));
     }},
    {"Pixel",
     {{"x", IntegerKind::Signed32}, {"y", IntegerKind::Signed32}, {"colour", IntegerKind::Colour}},
     [](CDC* dc, const CallArgs& a) { dc->SetPixel(a.Int(0), a.Int(1), a.Colour(2)); }},
};

// Runs the calls in the order given on one context and turns each recorded operation into text.
// The trace holds arguments as passed, not clipped to the 4 by 4 surface, so the tests can see
// coordinates such as -2147483648.
std::vector<std::string> RunAndTrace(const std::vector<ScriptCall>& calls) {
    Surface surface(4, 4);
    CDC dc(&surface);
    std::vector<DcOp> ops;
    dc.SetRecorder(&ops);
    for (const ScriptCall& call : calls) call.Draw(&dc);
    std::vector<std::string> lines;
    for (const DcOp& op : ops) lines.push_back(FormatDcOp(op));
    return lines;
}

// The fallback text makes a script that parses unexpectedly show up as a mismatch with the
// expected message. Exceptions other than RenderError pass through and fail the test.
std::string ParseError(const std::string& text) {
    try {
        ParseScript(text, "s.txt", kTable);
    } catch (const RenderError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ParseScript, SkipsBlankAndCommentLinesAndKeepsOrder) {
    // The number forms matter: 010 is decimal 10, not octal 8; -0x80000000 is the lowest signed
    // value; 4294967295 and 16777215 are the colours 0xFFFFFFFF and 0xFFFFFF. The carriage return
    // on the third line must not become part of the colour.
    const std::string text =
        "# a comment\n"
        "\n"
        "Fill 0 1 2 3 0x6464FF\r\n"
        "   \t  \n"
        "  # indented comment Fill 9 9 9 9 9\n"
        "\tPixel   -2147483648\t2147483647  4294967295  \n"
        "Fill -0x80000000 0x7FFFFFFF -1 010 16777215";  // no final newline
    const std::vector<ScriptCall> calls = ParseScript(text, "s.txt", kTable);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].line, 3);
    EXPECT_EQ(calls[1].line, 6);
    EXPECT_EQ(calls[2].line, 7);
    EXPECT_EQ(RunAndTrace(calls), (std::vector<std::string>{
                                      "FillSolidRect 0 1 2 3 0x6464FF",
                                      "SetPixel -2147483648 2147483647 0xFFFFFFFF",
                                      "FillSolidRect -2147483648 2147483647 -1 10 0xFFFFFF",
                                  }));
}

TEST(ParseScript, EmptyScriptHasNoCalls) {
    EXPECT_TRUE(ParseScript("", "s.txt", kTable).empty());
    EXPECT_TRUE(ParseScript("\n\n# only comments\n", "s.txt", kTable).empty());
}

TEST(ParseScript, OneMessagePerBadLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"FillFoo 1 2\n", "s.txt:1: unknown routine 'FillFoo'"},
        {"fill 0 0 1 1 0\n", "s.txt:1: unknown routine 'fill'"},  // names are case-sensitive
        {"Fill 0 0 1 1 0\n\n# c\nFill 0 0 1 1\n",
         "s.txt:4: Fill takes 5 arguments (x y w h colour), got 4"},
        {"Pixel 1 2 3 4\n", "s.txt:1: Pixel takes 3 arguments (x y colour), got 4"},
        {"Fill 0 0 1x 1 0\n", "s.txt:1: Fill argument 3 (w) is not an integer: '1x'"},
        {"Fill 0 0 1 1 red\n", "s.txt:1: Fill argument 5 (colour) is not an integer: 'red'"},
        {"Fill 2147483648 0 1 1 0\n",
         "s.txt:1: Fill argument 1 (x) does not fit a signed 32-bit integer: '2147483648'"},
        {"Fill 0 -2147483649 1 1 0\n",
         "s.txt:1: Fill argument 2 (y) does not fit a signed 32-bit integer: '-2147483649'"},
        {"Pixel 0 0 -1\n",
         "s.txt:1: Pixel argument 3 (colour) does not fit an unsigned 32-bit colour: '-1'"},
        {"Pixel 0 0 0x100000000\n",
         "s.txt:1: Pixel argument 3 (colour) does not fit an unsigned 32-bit colour: "
         "'0x100000000'"},
        // A comment after a call is not a comment.
        {"Pixel 0 0 0 # trailing\n", "s.txt:1: Pixel takes 3 arguments (x y colour), got 5"},
        // Control bytes and overlong words stay on one short line.
        {"Fi\x1bll\n", "s.txt:1: unknown routine 'Fi?ll'"},
        {"Pixel 0 0 0123456789012345678901234567890123456789012345\n",
         "s.txt:1: Pixel argument 3 (colour) does not fit an unsigned 32-bit colour: "
         "'0123456789012345678901234567890123456789...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseError(c.text), c.message);
        // The entry point without exceptions returns the same message, and
        // the line it names.
        const ParsedScript parsed = TryParseScript(c.text, "s.txt", kTable);
        // Fatal because the next lines dereference the error; a failure here also skips the
        // remaining cases.
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->message, c.message);
        EXPECT_EQ(std::string(c.message).rfind("s.txt:" + std::to_string(parsed.error->line) + ": ", 0), 0u);
        EXPECT_TRUE(parsed.calls.empty());
    }
}

TEST(ParseScript, BadLineAfterGoodOnesStillFailsTheWholeScript) {
    // Nothing is returned for the good lines: the caller draws nothing.
    const char* text = "Fill 0 0 1 1 0\nPixel 0 0 0\nPixel 0 0\n";
    EXPECT_EQ(ParseError(text), "s.txt:3: Pixel takes 3 arguments (x y colour), got 2");
    const ParsedScript parsed = TryParseScript(text, "s.txt", kTable);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 3);
    EXPECT_TRUE(parsed.calls.empty());
}

TEST(ParseScript, BothEntryPointsGiveTheSameCalls) {
    const std::string text = "Fill 0 1 2 3 0x6464FF\n# c\nPixel -1 2147483647 0xFFFFFFFF\n";
    const ParsedScript parsed = TryParseScript(text, "s.txt", kTable);
    EXPECT_FALSE(parsed.error);
    ASSERT_EQ(parsed.calls.size(), 2u);
    EXPECT_EQ(parsed.calls[1].line, 3);
    // The two lists are compared by what they draw, argument values included.
    EXPECT_EQ(RunAndTrace(parsed.calls), RunAndTrace(ParseScript(text, "s.txt", kTable)));
}

TEST(ReadScriptText, ReadsBytesAsTheyAre) {
    const auto dir = ScratchDir();
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL and the bytes after it; a plain literal converted to a
    // string would end at the NUL.
    const std::string text = "Fill 0 0 1 1 0\r\nPixel 1 1 1\n\0tail"s;
    WriteText(dir / "s.txt", text);
    EXPECT_EQ(ReadScriptText((dir / "s.txt").string()), text);
}

TEST(ReadScriptText, UnreadableScriptsNameTheReason) {
    const auto dir = ScratchDir();
    // ScratchDir has just emptied the directory, so this file cannot be left over from an earlier
    // run.
    const std::string missing = (dir / "missing.txt").string();
    const std::string directory = dir.string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "cannot read script '" + missing + "': No such file or directory"},
        {directory, "cannot read script '" + directory + "': Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            ReadScriptText(c.path);
            // Reached only when nothing was thrown. It is non-fatal, so the other path is still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const RenderError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(ScriptSourceName, StandardInputHasAName) {
    EXPECT_EQ(ScriptSourceName("-"), "<stdin>");
    EXPECT_EQ(ScriptSourceName("dir/s.txt"), "dir/s.txt");
}

}  // namespace
