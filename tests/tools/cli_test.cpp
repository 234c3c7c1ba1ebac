// vemora-render run as a program: its output files, its help, one line and
// status 2 for every kind of bad input with nothing written, and hostile
// arguments finishing cleanly (the sanitize build runs these too).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "vemora/showcase/showcase.h"
#include "direct_paint.h"
#include "image_compare.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "render.h"
#include "script_routines.h"

using namespace vemora;

namespace {

// Paths in arguments and messages are written with "@" for the test's
// scratch directory.
std::string At(const std::string& text, const std::filesystem::path& dir) {
    std::string out;
    // Each "@" in the text is replaced, not just a leading one, so a literal "@" can't appear in
    // an argument or expected message. With a scratch directory of /tmp/x, "@/out.png" becomes
    // "/tmp/x/out.png".
    for (char c : text) out += c == '@' ? dir.string() : std::string(1, c);
    return out;
}

// Expands "@" in the arguments but passes the input text through unchanged. The third argument to
// RunProgram is a path beside the scratch directory, not inside it: for /tmp/x it is /tmp/x.io.
// That keeps it out of DirEntries(dir), which the tests compare with the exact set of files the
// program may leave.
ProgramRun RunRenderer(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       const std::string& input = "") {
    std::vector<std::string> expanded;
    for (const std::string& a : args) expanded.push_back(At(a, dir));
    return RunProgram(VEMORA_RENDER_PROGRAM, expanded,
                      dir.parent_path() / (dir.filename().string() + ".io"), input);
}

// The script's calls drawn in process, the reference for the program's
// output.
DirectPaint PaintScript(const std::string& script, CanvasSize size, COLORREF background) {
    // Parsing is done once, before the surface exists. The lambda below may hold the calls by
    // reference because the DirectPaint constructor runs it to the end before returning, and keeps
    // only the surface and the formatted trace.
    const std::vector<ScriptCall> calls = ParseScript(script, "s", ScriptRoutines());
    return DirectPaint(size.width, size.height, background, [&](CDC* dc, const CPaintEffects&) {
        for (const ScriptCall& call : calls) call.Draw(dc);
    });
}

TEST(RenderProgram, ShowcaseAtTheDefaultSizeIsTheDialogsPainting) {
    const auto dir = ScratchDir();
    const ProgramRun run = RunRenderer({"showcase", "-o", "@/out.png", "--trace", "@/t.txt"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The size is written out here while the program gets no --size, so a change of the program's
    // default fails this test instead of moving both sides together.
    const CanvasSize size{831, 536};
    const DirectPaint direct(size.width, size.height, kDialogBackground,
                             [&](CDC* dc, const CPaintEffects&) {
                                 PaintShowcase(dc, RECT{0, 0, size.width, size.height});
                             });
    EXPECT_TRUE(SameImage(dir / "out.png", direct.surface));
    // The trace file is compared line by line and in order. Lines() splits at "\n" only, so a
    // carriage return in the file would count as a difference.
    EXPECT_EQ(Lines(ReadText(dir / "t.txt")), direct.trace);
    // An exact set, not a search for the two names, so a leftover temporary file fails the test
    // too.
    EXPECT_EQ(DirEntries(dir), (std::set<std::string>{"out.png", "t.txt"}));

    // Known pixels of the dialog's picture, read from the file: each column
    // starts with its first colour, the interlacing's second row with its
    // own, the frame's top-right corner is shaded, the gaps are background.
    const PngImage image = LoadPng(dir / "out.png");
    ASSERT_GE(image.width, 830);
    // The columns start every 210 pixels: 200 pixels of painting and a gap of 10. The streamed x
    // tells which column failed.
    for (int x : {0, 210, 420, 630}) EXPECT_EQ(image.At(x, 0), RGB(255, 100, 100)) << x;
    EXPECT_EQ(image.At(420, 1), RGB(200, 200, 255));
    // The last pixel of the fourth column, 630 + 200 - 1 = 829.
    EXPECT_EQ(image.At(829, 0), RGB(50, 50, 127));
    // Both edges of each gap are probed, so a column one pixel too wide or a gap one pixel too
    // narrow is caught: 200 and 209 bound the first gap, 410 and 419 the second, 620 and 629 the
    // third. The last x, 830, is the canvas's final column, just right of the fourth swatch
    // column.
    for (int x : {200, 209, 410, 419, 620, 629, 830}) EXPECT_EQ(image.At(x, 50), kDialogBackground) << x;
}

// The layout itself, against a picture committed with the sources (the one
// the README shows): a change of any column, swatch, colour or of the
// default size shows here, however the painting and the renderer agree.
TEST(RenderProgram, ShowcaseAtTheDefaultSizeIsTheCommittedReferenceImage) {
    const auto dir = ScratchDir();
    const ProgramRun run = RunRenderer({"showcase", "-o", "@/out.png"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const PngImage reference = LoadPng(VEMORA_REFERENCE_SHOWCASE);
    // LoadPng reports a failed read without ending the test. These two checks must therefore be
    // assertions: they stop the test before the loops below read pixels of an image that did not
    // load.
    ASSERT_EQ(reference.width, 831);
    ASSERT_EQ(reference.height, 536);
    // SameImage compares a file with a Surface, so the reference is copied into one pixel by
    // pixel. A mismatch then gets the usual report, with the first differing pixel and the
    // expected picture saved for viewing.
    Surface expected(reference.width, reference.height);
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) expected.Put(x, y, reference.At(x, y));
    EXPECT_TRUE(SameImage(dir / "out.png", expected));
}

TEST(RenderProgram, ScriptFromStandardInputEqualsTheSameScriptFromAFile) {
    const auto dir = ScratchDir();
    // The first line ends in "\r\n" and the others in "\n", and a comment line stands between the
    // calls. Both runs must accept the mixture, whichever way the text arrives.
    const std::string script =
        "FillGradient 0 0 40 30 0x6464FF 0xFF6464 3\r\n"
        "# comment\n"
        "DesaturatePixels 5 5 35 25 50\n";
    WriteText(dir / "s.txt", script);
    const ProgramRun fromFile =
        RunRenderer({"script", "@/s.txt", "--size", "40x30", "--background", "0x102030", "-o",
                     "@/file.png", "--trace", "@/file.txt"},
                    dir);
    // The same settings as the run above in another order and notation: options stand before the
    // subcommand as well as after it, and the background is decimal. 1056816 is 0x102030, as
    // 0x100000 + 0x2000 + 0x30 = 1048576 + 8192 + 48.
    const ProgramRun fromStdin =
        RunRenderer({"--size", "40x30", "-o", "@/stdin.png", "--background", "1056816", "script",
                     "-", "--trace", "@/stdin.txt"},
                    dir, script);
    // Both statuses are asserted before any file is read, so a failed run shows its own error
    // message and not a string of unreadable files.
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    const DirectPaint direct = PaintScript(script, {40, 30}, 0x102030);
    EXPECT_TRUE(SameImage(dir / "file.png", direct.surface));
    EXPECT_TRUE(SameImage(dir / "stdin.png", direct.surface));
    EXPECT_EQ(Lines(ReadText(dir / "file.txt")), direct.trace);
    // Compared as whole texts, so the two traces must agree to the byte. That also keeps anything
    // that tells the sources apart, such as the script's file name, out of the trace. The line
    // above ties the file run's trace to the direct painting, so agreeing on a wrong trace is not
    // enough.
    EXPECT_EQ(ReadText(dir / "stdin.txt"), ReadText(dir / "file.txt"));
}

// Painted in bands on any number of threads, the picture is the same; a
// trace is the one-thread paint's, whatever --threads says.
TEST(RenderProgram, ThreadsPaintTheSamePicture) {
    const auto dir = ScratchDir();
    // The shapes are chosen to cross band borders. The gradient and the one-pixel-wide filter span
    // the full height, the line runs corner to corner, and the filters rework what earlier calls
    // left, so each band must keep the order of the calls. The height of 211 is not a multiple of
    // 2 or 7 (211 = 7 * 30 + 1), so equal bands are impossible for those thread counts.
    const std::string script =
        "FillFourCornerGradient 0 0 300 211 0x6464FF 0xFF6464 0xC8C8FF 0x00FF00\n"
        "DrawRaisedFrame 10 5 290 200 0x6464FF 0xFF6464 0xFF6464 0x6464FF 37\n"
        "DrawLine 0 210 210 0 0x123456\n"
        "DesaturatePixels 20 20 280 190 50\n"
        "LightenPixels 0 100 300 110 30\n"
        "DimRedGreenPixels 150 0 151 211 70\n";
    WriteText(dir / "s.txt", script);
    // One reference serves every thread count, since the expected picture does not depend on it.
    // No --background is passed below, so the program's default has to be the dialog's background.
    const DirectPaint direct = PaintScript(script, {300, 211}, kDialogBackground);
    for (const char* threads : {"1", "2", "7", "0"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        // This run asks for no trace, so it is the one that can really paint in bands. The traced
        // run further down checks the one-thread path, and each writes its own picture so that
        // neither can hide the other's result.
        const ProgramRun run = RunRenderer(
            {"script", "@/s.txt", "--size", "300x211", "--threads", threads, "-o", "@/out.png"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(SameImage(dir / "out.png", direct.surface));
        const ProgramRun traced = RunRenderer({"script", "@/s.txt", "--size", "300x211", "--threads", threads,
                                               "-o", "@/traced.png", "--trace", "@/t.txt"},
                                              dir);
        ASSERT_EQ(traced.status, 0) << traced.err;
        EXPECT_TRUE(SameImage(dir / "traced.png", direct.surface));
        EXPECT_EQ(Lines(ReadText(dir / "t.txt")), direct.trace);
    }
    // A partial repaint in bands of the update rectangle: the dialog's showcase.
    const CanvasSize size{831, 536};
    // The limit is set on the CDC before the painting starts, so the reference holds plain
    // background outside the rectangle. The rectangle cuts through the first column (left edge
    // 100) and the second (right edge 313, inside 210 to 409), and its height of 401 - 90 = 311
    // does not divide evenly by 7.
    const DirectPaint part(
        size.width, size.height, kDialogBackground,
        [&](CDC* dc, const CPaintEffects&) { PaintShowcase(dc, RECT{0, 0, size.width, size.height}); },
        RECT{100, 90, 313, 401});
    const ProgramRun run =
        RunRenderer({"showcase", "--update-rect", "100,90,313,401", "--threads", "7", "-o", "@/part.png"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole canvas is compared, not just the update rectangle, so a band that paints outside
    // it fails here.
    EXPECT_TRUE(SameImage(dir / "part.png", part.surface));
}

TEST(RenderProgram, HelpGoesToStandardOutput) {
    const auto dir = ScratchDir();
    // Help has to succeed with neither a subcommand nor an output file, although leaving out
    // either is otherwise an error with status 2.
    const ProgramRun run = RunRenderer({"--help"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Only fragments are looked for, so the rest of the help may be reworded freely. The routine
    // name in the next check shows that the script routines are listed as well.
    EXPECT_NE(run.out.find("vemora-render script FILE [options] -o OUT.png"), std::string::npos);
    EXPECT_NE(run.out.find("DimRedGreenPixels"), std::string::npos);
    EXPECT_EQ(DirEntries(dir), std::set<std::string>{});
}

TEST(RenderProgram, BadInputGetsOneLineStatusTwoAndNoFile) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string script;  // written to @/s.txt, or given as standard input for "-"
        std::string message;
    } cases[] = {
        {"unknown routine",
         {"script", "@/s.txt"},
         "FillGradient 0 0 10 10 0 0 1\n\nFillFoo 1 2\n",
         "@/s.txt:3: unknown routine 'FillFoo'"},
        {"too few arguments",
         {"script", "@/s.txt"},
         "FillGradient 0 0 10 10 0 0\n",
         "@/s.txt:1: FillGradient takes 7 arguments (l t r b from to direction), got 6"},
        {"too many arguments",
         {"script", "@/s.txt"},
         "DrawFrame 0 0 9 9 1 2 3 4 5 6 7\n",
         "@/s.txt:1: DrawFrame takes 10 arguments (l t r b tl tr bl br width style), got 11"},
        {"not an integer",
         {"script", "@/s.txt"},
         "DrawLine 0 0 1.5 0 255\n",
         "@/s.txt:1: DrawLine argument 3 (x2) is not an integer: '1.5'"},
        {"signed overflow",
         {"script", "@/s.txt"},
         "DesaturatePixels 0 0 10 10 2147483648\n",
         "@/s.txt:1: DesaturatePixels argument 5 (percent) does not fit a signed 32-bit integer: "
         "'2147483648'"},
        {"signed underflow",
         {"script", "@/s.txt"},
         "DrawFrame 0 0 9 9 1 2 3 4 -2147483649 1\n",
         "@/s.txt:1: DrawFrame argument 9 (width) does not fit a signed 32-bit integer: "
         "'-2147483649'"},
        {"negative colour",
         {"script", "@/s.txt"},
         "FillSolidRect 0 0 1 1 -1\n",
         "@/s.txt:1: FillSolidRect argument 5 (colour) does not fit an unsigned 32-bit colour: "
         "'-1'"},
        {"colour beyond 32 bits",
         {"script", "@/s.txt"},
         "FillInterlacedGradient 0 0 1 1 0 0x100000000 0 0 1\n",
         "@/s.txt:1: FillInterlacedGradient argument 6 (firstEnd) does not fit an unsigned 32-bit "
         "colour: '0x100000000'"},
        {"bad line from standard input",
         {"script", "-"},
         "DrawLine 0 0 1 1 1\nDrawLine 0 0\n",
         "<stdin>:2: DrawLine takes 5 arguments (x1 y1 x2 y2 colour), got 2"},
        {"missing script",
         {"script", "@/missing.txt"},
         "",
         "cannot read script '@/missing.txt': No such file or directory"},
        {"script is a directory",
         {"script", "@/."},
         "",
         "cannot read script '@/.': Is a directory"},
        {"zero width", {"showcase", "--size", "0x10"}, "", "--size: width 0 is outside 1 to 16384"},
        {"height too large",
         {"showcase", "--size", "10x16385"},
         "",
         "--size: height 16385 is outside 1 to 16384"},
        {"size without height",
         {"showcase", "--size", "10x"},
         "",
         "--size: '10x' is not WIDTHxHEIGHT in decimal"},
        {"background beyond 32 bits",
         {"showcase", "--background", "0x1FFFFFFFF"},
         "",
         "--background: '0x1FFFFFFFF' does not fit an unsigned 32-bit colour"},
        {"update rect of three",
         {"showcase", "--update-rect", "1,2,3"},
         "",
         "--update-rect: '1,2,3' is not L,T,R,B"},
        {"too many threads", {"showcase", "--threads", "5000"}, "", "--threads: 5000 is outside 0 to 1024"},
        {"unknown backend",
         {"showcase", "--backend", "vulkan"},
         "",
         "--backend: vulkan not in {raster,gdi} (see --help)"},
        {"GDI backend in a build without GDI",
         {"showcase", "--backend", "gdi"},
         "",
         "--backend gdi needs the Windows build: this one has no GDI"},
        {"no subcommand", {"--size", "10x10"}, "", "A subcommand is required (see --help)"},
        {"unknown option",
         {"showcase", "--colour"},
         "",
         "The following argument was not expected: --colour (see --help)"},
        {"second script",
         {"script", "@/s.txt", "@/s.txt"},
         "FillSolidRect 0 0 1 1 0\n",
         "The following argument was not expected: @/s.txt (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = ScratchDir();
        // Earlier outputs must survive a failed run untouched.
        WriteText(dir / "out.png", "old picture");
        WriteText(dir / "t.txt", "old trace");
        // The size test guards the index. A lone "-" in second place means the script travels
        // through standard input, in which case no s.txt is created.
        const bool fromStdin = c.args.size() > 1 && c.args[1] == "-";
        // Cases without a script text get no s.txt, so the folder holds only the two old outputs.
        if (!fromStdin && !c.script.empty()) WriteText(dir / "s.txt", c.script);
        // Taken after the setup, so that s.txt counts as present beforehand and the later
        // comparison shows only what the program added or removed.
        const std::set<std::string> before = DirEntries(dir);

        std::vector<std::string> args = c.args;
        // The outputs are added to every case because a missing --output is an error of its own.
        // With them present, the bad input named by the case is the thing left to complain about.
        for (const char* a : {"-o", "@/out.png", "--trace", "@/t.txt"}) args.push_back(a);
        const ProgramRun run = RunRenderer(args, dir, fromStdin ? c.script : "");
        EXPECT_EQ(run.status, 2);
        // Full equality, not a search: it proves there is one line, one newline and no second
        // message after the first error. The checks in this loop are all EXPECTs, so one wrong
        // message does not hide the cases that follow.
        EXPECT_EQ(run.err, "vemora-render: " + At(c.message, dir) + "\n");
        EXPECT_EQ(run.out, "");
        // The names and the contents are checked separately. Equal names rule out a leftover
        // temporary file, and the two reads below rule out an existing file rewritten in place.
        EXPECT_EQ(DirEntries(dir), before);
        EXPECT_EQ(ReadText(dir / "out.png"), "old picture");
        EXPECT_EQ(ReadText(dir / "t.txt"), "old trace");
    }
}

TEST(RenderProgram, UnwritableOutputsGetOneLineStatusTwoAndNoFile) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        // As in the table of bad input, the loop adds the program's prefix and the newline.
        std::string message;
    } cases[] = {
        {"missing output folder",
         {"-o", "@/no/out.png"},
         "cannot write '@/no/out.png': No such file or directory"},
        {"output is a folder", {"-o", "@/."}, "cannot write '@/.': is a directory"},
        // The picture could be written, but is not published without its trace.
        {"missing trace folder",
         {"-o", "@/out.png", "--trace", "@/no/t.txt"},
         "cannot write '@/no/t.txt': No such file or directory"},
        {"trace over the picture",
         {"-o", "@/out.png", "--trace", "@/out.png"},
         "--trace and --output name the same file '@/out.png'"},
        {"missing output", {}, "--output is required (see --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = ScratchDir();
        // The painting request itself is valid, so the output arguments appended to it are the
        // only possible cause of the error.
        std::vector<std::string> args{"showcase", "--size", "64x64"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunRenderer(args, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vemora-render: " + At(c.message, dir) + "\n");
        // The scratch directory starts empty and must end empty. This matters most for the missing
        // trace folder, where the picture's own path is writable, and for the shared name, where
        // either output alone would be fine.
        EXPECT_EQ(DirEntries(dir), std::set<std::string>{});
    }
}

// Every line is a routine at the ends of its arguments' ranges. Their work is
// bounded by the canvas, so they finish quickly, and none may touch memory
// outside it or overflow (the sanitize build runs this test as well).
TEST(RenderProgram, HostileArgumentsFinishCleanly) {
    // Each entry is a single call that parses correctly, so the program has to run it and exit
    // with 0. The extremes break ordinary int arithmetic: a rectangle from -2147483648 to
    // 2147483647 is 4294967295 wide, about twice what a signed 32-bit integer holds, and negating
    // or taking the absolute value of -2147483648 does not fit either.
    const char* const scripts[] = {
        // Gradients far beyond the canvas in the direction they walk.
        "FillGradient 0 0 256 2147483647 0x6464FF 0xFF6464 1",
        "FillGradient 0 0 2147483647 256 0x6464FF 0xFF6464 2",
        "FillGradient -2147483648 0 2147483647 256 0x6464FF 0xFF6464 1",
        "FillGradient 0 -2147483648 256 2147483647 0x6464FF 0xFF6464 2",
        "FillGradient 0 0 2147483647 2147483647 0x6464FF 0xFF6464 3",
        "FillGradient 0 0 2147483647 2147483647 0x6464FF 0xFF6464 4",
        "FillGradient 0 0 1000000 1000000 0x6464FF 0xFF6464 3",
        // Zero and negative step counts: infinities and NaN in the increments.
        "FillGradient 0 0 256 0 0x6464FF 0xFF6464 1",
        "FillGradient 0 0 0 256 0x6464FF 0xFF6464 2",
        "FillGradient 0 0 10 -10 0x6464FF 0xFF6464 3",
        "FillGradient 0 0 -10 10 0x6464FF 0xFF6464 4",
        "FillGradient 0 0 256 256 0x6464FF 0xFF6464 -2147483648",
        // Inverted rectangles.
        "FillGradient 200 200 10 10 0x6464FF 0xFF6464 1",
        "FillGradient 200 200 10 10 0x6464FF 0xFF6464 2",
        "FillGradient 200 200 10 10 0x6464FF 0xFF6464 3",
        "FillGradient 200 200 10 10 0x6464FF 0xFF6464 4",
        "FillFourCornerGradient 200 200 10 10 0x6464FF 0xFF6464 0xFF6464 0x6464FF",
        "FillInterlacedGradient 200 200 10 10 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 1",
        "FillInterlacedGradient 200 200 10 10 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 2",
        "DrawFlatRing 200 200 10 10 0x6464FF 0xFF6464 0xFF6464 0x6464FF",
        "DrawFrame 200 200 10 10 0x6464FF 0xFF6464 0xFF6464 0x6464FF 20 1",
        "DrawFrame 200 200 10 10 0x6464FF 0xFF6464 0xFF6464 0x6464FF 20 2",
        "DrawFrame 200 200 10 10 0x6464FF 0xFF6464 0xFF6464 0x6464FF 20 3",
        "DesaturatePixels 200 200 10 10 50",
        "LightenPixels 200 200 10 10 50",
        "DimRedGreenPixels 200 200 10 10 50",
        // Fills, lines and filters over the whole 32-bit plane.
        "FillSolidRect -2147483648 -2147483648 -1 -1 0xFFFFFFFF",
        "FillSolidRect 2147483647 2147483647 2147483647 2147483647 0x6464FF",
        "FillSolidRect 0 0 -2147483648 -2147483648 0x6464FF",
        "FillSolidRect -2147483648 -2147483648 2147483647 2147483647 0x6464FF",
        "DrawLine -2147483648 -2147483648 2147483647 2147483647 0x6464FF",
        "DrawLine 2147483647 -2147483648 -2147483648 2147483647 0x6464FF",
        "DrawLine -2147483648 5 2147483647 5 0x6464FF",
        "DrawLine 5 -2147483648 5 2147483647 0x6464FF",
        "FillFourCornerGradient 0 0 256 2147483647 0x6464FF 0xFF6464 0xFF6464 0x6464FF",
        "FillFourCornerGradient -2147483648 0 2147483647 256 0x6464FF 0xFF6464 0xFF6464 0x6464FF",
        "FillInterlacedGradient 0 0 256 2147483647 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 1",
        "FillInterlacedGradient 0 0 2147483647 256 0x6464FF 0xFF6464 0xC8C8FF 0xFFC8C8 2",
        "DrawFlatRing -2147483648 -2147483648 2147483647 2147483647 1 2 3 4",
        "DrawRaisedFrame -2147483648 -2147483648 2147483647 2147483647 1 2 3 4 1",
        "DrawSunkenFrame 0 0 2147483647 2147483647 1 2 3 4 300",
        "DrawRaisedFrame 0 0 256 256 0x6464FF 0xFF6464 0xFF6464 0x6464FF -2147483648",
        "DrawSunkenFrame 0 0 256 256 0x6464FF 0xFF6464 0xFF6464 0x6464FF -2147483648",
        "DrawFrame 0 0 256 256 1 2 3 4 -2147483648 -2147483648",
        "DrawFrame 0 0 256 256 1 2 3 4 2147483647 2147483647",
        "DesaturatePixels -2147483648 -2147483648 2147483647 2147483647 50",
        "LightenPixels -2147483648 -2147483648 2147483647 2147483647 2147483647",
        "DimRedGreenPixels -2147483648 -2147483648 2147483647 2147483647 -2147483648",
        "DesaturatePixels 0 0 256 256 -2147483648",
    };
    for (const char* script : scripts) {
        // The trace message names the script in any failure below. It is needed because the
        // assertion on the status ends the whole test at the first script that fails.
        SCOPED_TRACE(script);
        const auto dir = ScratchDir();
        // A gradient below, so the filters have colours to rework.
        const std::string text =
            std::string("FillGradient 0 0 256 256 0x6464FF 0xFF6464 2\n") + script + "\n";
        WriteText(dir / "s.txt", text);
        // Neither --size nor --background is given, so comparing with a 256 by 256 reference on
        // the dialog's background also fixes the program's defaults for scripts.
        const ProgramRun run =
            RunRenderer({"script", "@/s.txt", "-o", "@/out.png", "--trace", "@/t.txt"}, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The same extreme calls run here inside the test process, so a crash in a routine would
        // show up as a dying test program and not only as a bad exit status of the renderer.
        const DirectPaint direct = PaintScript(text, {256, 256}, kDialogBackground);
        EXPECT_TRUE(SameImage(dir / "out.png", direct.surface));
        // Pixels alone could agree while the operations differ, for example when drawing falls
        // wholly outside the canvas, so the recorded operations are compared as well.
        EXPECT_EQ(Lines(ReadText(dir / "t.txt")), direct.trace);
    }
}

}  // namespace
