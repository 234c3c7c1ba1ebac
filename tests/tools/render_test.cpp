// The renderer's painting in process: the showcase is the dialog's painting,
// a partial repaint changes exactly its rectangle, and every script line is
// the direct routine call it names, pixel for pixel and operation for
// operation.
#include "render.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "vemora/showcase/showcase.h"
#include "direct_paint.h"
#include "image_compare.h"
#include "scratch_dir.h"
#include "script_routines.h"

using namespace vemora;

namespace {

using Painter = std::function<void(CDC*, const CPaintEffects&)>;

// What one call of Render left behind. The trace is already read into memory, but the picture is
// only a path, so it has to be compared before another rendering under the same name overwrites
// it.
struct Rendered {
    std::filesystem::path png;
    std::vector<std::string> trace;
};

// Takes the request by value and sets both output paths in its copy, so the caller's request stays
// as it was and any paths it held are ignored. The two files share the name and differ in
// extension.
Rendered RenderRequestTo(RenderRequest request, const std::filesystem::path& dir,
                         const std::string& name) {
    request.outputPath = (dir / (name + ".png")).string();
    request.tracePath = (dir / (name + ".trace")).string();
    Render(request, ScriptRoutines());
    // The trace is read after Render returns, when the file is complete.
    return Rendered{request.outputPath, Lines(ReadText(*request.tracePath))};
}

RenderRequest ShowcaseRequest(CanvasSize size, COLORREF background) {
    RenderRequest request;
    request.source = RenderSource::Showcase;
    request.size = size;
    request.background = background;
    return request;
}

// Captures the size by value, because the painter is called after this function has returned. The
// effects argument is unused: it is there only to fit the Painter signature shared with the script
// cases.
Painter Showcase(CanvasSize size) {
    return [size](CDC* dc, const CPaintEffects&) {
        PaintShowcase(dc, RECT{0, 0, size.width, size.height});
    };
}

TEST(RenderShowcase, EqualsTheDialogsPainting) {
    const auto dir = ScratchDir();
    const CanvasSize sizes[] = {
        DefaultRenderSettings().showcaseSize,
        {300, 200},   // cuts the later columns and the lower swatches off
        {831, 420},   // the lowest swatch partly outside
        {1000, 700},  // room to the right of the frame and below the swatches
        {1, 1},
    };
    for (const CanvasSize size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const Rendered rendered =
            RenderRequestTo(ShowcaseRequest(size, kDialogBackground), dir, name);
        // The expected result comes from calling the painting code directly, without a request or
        // a PNG, at the same size and on the same background.
        const DirectPaint direct(size.width, size.height, kDialogBackground, Showcase(size));
        EXPECT_TRUE(SameImage(rendered.png, direct.surface));
        EXPECT_EQ(rendered.trace, direct.trace);
    }
}

TEST(RenderShowcase, PartialRepaintEqualsTheFullOneInsideAndBackgroundOutside) {
    const auto dir = ScratchDir();
    const CanvasSize size = DefaultRenderSettings().showcaseSize;
    constexpr COLORREF kBackground = RGB(12, 34, 56);
    // Painted once without a limit; each case below takes its expected pixels from it.
    const DirectPaint full(size.width, size.height, kBackground, Showcase(size));
    const struct {
        const char* name;
        RECT update;
    } cases[] = {
        {"across the swatches and the gap", {95, 95, 305, 360}},
        {"frame corner", {800, 0, 831, 30}},
        {"one pixel inside the interlacing", {420, 1, 421, 2}},
        {"partly left of and above the canvas", {-50, -50, 20, 20}},
        {"partly beyond the bottom right", {700, 500, 5000, 5000}},
        {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"inverted", {300, 300, 100, 100}},
        {"empty", {50, 50, 50, 90}},
        {"outside", {900, 0, 1000, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderRequest request = ShowcaseRequest(size, kBackground);
        request.updateRect = c.update;
        const Rendered rendered = RenderRequestTo(request, dir, "part");

        // Starts as plain background and copies from the full painting only what lies inside the
        // rectangle, whose right and bottom edges are excluded: {420, 1, 421, 2} copies the single
        // pixel 420, 1. The inverted rectangle copies nothing, as no x is both at least 300 and
        // below 100. Looping over the canvas and only comparing with the limits keeps INT_MIN and
        // INT_MAX out of any arithmetic.
        Surface expected(size.width, size.height, kBackground);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (x >= c.update.left && x < c.update.right && y >= c.update.top &&
                    y < c.update.bottom)
                    expected.Put(x, y, full.surface.At(x, y));
        EXPECT_TRUE(SameImage(rendered.png, expected));

        // The picture cannot show which operations were made, so the trace is compared with a
        // direct painting under the same limit.
        const DirectPaint limited(size.width, size.height, kBackground, Showcase(size), c.update);
        EXPECT_EQ(rendered.trace, limited.trace);
    }
}

// One script and the direct calls it stands for.
struct ScriptCase {
    const char* script;
    // Must make the same calls as the script, in the same order and with the same numbers.
    Painter direct;
};

// COLORREFs hold blue, green and red from the high byte down, so 0x6464FF is red 255 with green
// and blue 100. The scripts below spell these values out, so a change here has to be made there
// too.
constexpr COLORREF kRose = 0x6464FF, kBlue = 0xFF6464, kPale = 0xC8C8FF, kMint = 0x99FFCC;

// The list is built on the first call and then shared by the tests that walk it, which is why it
// is handed out as a const reference.
const std::vector<ScriptCase>& ScriptCases() {
    static const std::vector<ScriptCase> cases = {
        {"FillSolidRect 3 4 -2 10 0x6464FF\n",
         [](CDC* dc, const CPaintEffects&) { dc->FillSolidRect(3, 4, -2, 10, kRose); }},
        {"DrawLine 2 40 30 12 0xFF6464\nDrawLine 5 5 5 30 0x6464FF\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.DrawLine(dc, 2, 40, 30, 12, kBlue);
             fx.DrawLine(dc, 5, 5, 5, 30, kRose);
         }},
        {"FillGradient 0 0 64 48 0x6464FF 0xFF6464 1\n",
         [](CDC* dc, const CPaintEffects& fx) {
             // The first four numbers of the line are the rectangle's left, top, right and bottom;
             // the colours and the final mode follow in the order of the routine's parameters.
             fx.FillGradient(dc, {0, 0, 64, 48}, kRose, kBlue, 1);
         }},
        {"FillGradient 4 4 60 40 0x6464FF 0xFF6464 2\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.FillGradient(dc, {4, 4, 60, 40}, kRose, kBlue, 2);
         }},
        {"FillGradient 4 4 60 40 0x6464FF 0xFF6464 3\nFillGradient 10 20 50 47 0xFF6464 0x6464FF "
         "4\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.FillGradient(dc, {4, 4, 60, 40}, kRose, kBlue, 3);
             fx.FillGradient(dc, {10, 20, 50, 47}, kBlue, kRose, 4);
         }},
        // Bits 24 to 31 of a colour reach the routine, which ignores them.
        {"FillGradient 0 0 64 48 0xFF6464FF 4278215780 1\n",
         [](CDC* dc, const CPaintEffects& fx) {
             // 4278215780 is 0xFF006464 written in decimal, so both colours have their top byte
             // set, one in each notation.
             fx.FillGradient(dc, {0, 0, 64, 48}, 0xFF6464FF, 4278215780u, 1);
         }},
        {"FillFourCornerGradient 2 3 62 45 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.FillFourCornerGradient(dc, {2, 3, 62, 45}, kRose, kBlue, kPale, kMint);
         }},
        {"FillInterlacedGradient 0 0 64 48 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 1\n"
         "FillInterlacedGradient 8 8 56 40 0x99FFCC 0xC8C8FF 0xFF6464 0x6464FF 2\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.FillInterlacedGradient(dc, {0, 0, 64, 48}, kRose, kBlue, kPale, kMint, 1);
             fx.FillInterlacedGradient(dc, {8, 8, 56, 40}, kMint, kPale, kBlue, kRose, 2);
         }},
        {"DrawFlatRing 1 1 63 47 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.DrawFlatRing(dc, {1, 1, 63, 47}, kRose, kBlue, kPale, kMint);
         }},
        {"DrawRaisedFrame 0 0 64 48 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 9\n"
         "DrawRaisedFrame 20 16 44 32 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 1\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.DrawRaisedFrame(dc, {0, 0, 64, 48}, kRose, kBlue, kPale, kMint, 9);
             fx.DrawRaisedFrame(dc, {20, 16, 44, 32}, kRose, kBlue, kPale, kMint, 1);
         }},
        {"DrawSunkenFrame 0 0 64 48 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 7\n",
         [](CDC* dc, const CPaintEffects& fx) {
             fx.DrawSunkenFrame(dc, {0, 0, 64, 48}, kRose, kBlue, kPale, kMint, 7);
         }},
        {"DrawFrame 0 0 64 48 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 5 1\n"
         "DrawFrame 6 6 58 42 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 5 2\n"
         "DrawFrame 12 12 52 36 0x6464FF 0xFF6464 0xC8C8FF 0x99FFCC 5 3\n",
         [](CDC* dc, const CPaintEffects& fx) {
             // Ties the script's last number to the constants: 1 must be FRAME_RAISED, 2
             // FRAME_SUNKEN and 3 FRAME_FLAT. Renumbering them would change what existing scripts
             // draw, and this case would fail.
             fx.DrawFrame(dc, {0, 0, 64, 48}, kRose, kBlue, kPale, kMint, 5, FRAME_RAISED);
             fx.DrawFrame(dc, {6, 6, 58, 42}, kRose, kBlue, kPale, kMint, 5, FRAME_SUNKEN);
             fx.DrawFrame(dc, {12, 12, 52, 36}, kRose, kBlue, kPale, kMint, 5, FRAME_FLAT);
         }},
        // The filters read back what the line before painted, the cleared
        // background included.
        {"FillGradient 0 0 40 48 0x6464FF 0xFF6464 2\n"
         "DesaturatePixels 10 0 50 16 50\n"
         "LightenPixels 10 16 50 32 30\n"
         "DimRedGreenPixels 10 32 50 48 150\n",
         [](CDC* dc, const CPaintEffects& fx) {
             // The gradient has to come first, as the filters work on its pixels. It ends at x 40
             // while the filters run from 10 to 50, so their last ten columns hold plain
             // background. Each filter has its own band of 16 rows, so none works on another's
             // result.
             fx.FillGradient(dc, {0, 0, 40, 48}, kRose, kBlue, 2);
             fx.DesaturatePixels(dc, {10, 0, 50, 16}, 50);
             fx.LightenPixels(dc, {10, 16, 50, 32}, 30);
             fx.DimRedGreenPixels(dc, {10, 32, 50, 48}, 150);
         }},
    };
    return cases;
}

// Leaves the update rectangle and the trace unset; tests that need them add them to the returned
// request.
RenderRequest ScriptRequest(const std::filesystem::path& script, CanvasSize size,
                            COLORREF background) {
    RenderRequest request;
    request.source = RenderSource::Script;
    request.scriptPath = script.string();
    request.size = size;
    request.background = background;
    return request;
}

TEST(RenderScript, EachLineIsTheDirectCallItNames) {
    const auto dir = ScratchDir();
    constexpr COLORREF kBackground = RGB(240, 240, 240);
    // Each case reuses the same script and output names, so its files must be compared before the
    // next turn replaces them.
    for (const ScriptCase& c : ScriptCases()) {
        SCOPED_TRACE(c.script);
        WriteText(dir / "s.txt", c.script);
        const Rendered rendered =
            RenderRequestTo(ScriptRequest(dir / "s.txt", {64, 48}, kBackground), dir, "s");
        const DirectPaint direct(64, 48, kBackground, c.direct);
        EXPECT_TRUE(SameImage(rendered.png, direct.surface));
        EXPECT_EQ(rendered.trace, direct.trace);
        // Two empty traces would be equal, so this makes sure that the script painted something at
        // all.
        EXPECT_FALSE(rendered.trace.empty());
    }
}

TEST(RenderScript, UpdateRectLimitsTheScriptAsItLimitsTheContext) {
    const auto dir = ScratchDir();
    // Lies wholly inside the 64 by 48 canvas, so the limit cuts on all four sides. The first
    // script fills near x 3, left of the limit, so nothing of it may show.
    const RECT update{10, 5, 40, 30};
    for (const ScriptCase& c : ScriptCases()) {
        SCOPED_TRACE(c.script);
        WriteText(dir / "s.txt", c.script);
        RenderRequest request = ScriptRequest(dir / "s.txt", {64, 48}, kBlue);
        request.updateRect = update;
        const Rendered rendered = RenderRequestTo(request, dir, "s");
        const DirectPaint direct(64, 48, kBlue, c.direct, update);
        EXPECT_TRUE(SameImage(rendered.png, direct.surface));
        EXPECT_EQ(rendered.trace, direct.trace);
    }
}

TEST(RenderScript, EmptyScriptLeavesTheBackgroundAndAnEmptyTrace) {
    const auto dir = ScratchDir();
    WriteText(dir / "s.txt", "# nothing to draw\n\n");
    const Rendered rendered =
        RenderRequestTo(ScriptRequest(dir / "s.txt", {7, 5}, 0xFF123456), dir, "s");
    EXPECT_TRUE(SameImage(rendered.png, Surface(7, 5, 0x123456)));
    EXPECT_TRUE(rendered.trace.empty());
}

TEST(RenderScript, WithoutTraceWritesOnlyThePng) {
    const auto dir = ScratchDir();
    WriteText(dir / "s.txt", "FillSolidRect 0 0 2 2 0x0000FF\n");
    RenderRequest request = ScriptRequest(dir / "s.txt", {4, 4}, 0);
    // Sets the output path by hand, because RenderRequestTo would ask for a trace as well.
    request.outputPath = (dir / "out.png").string();
    Render(request, ScriptRoutines());
    // Compares the whole directory, in which s.txt is the input, so a trace or a leftover
    // temporary file would fail the test.
    EXPECT_EQ(DirEntries(dir), (std::set<std::string>{"out.png", "s.txt"}));
}

}  // namespace
