// The effects painted through the platform's own GDI, on a DIB section,
// against the software raster: the same pixels and the same operations for
// the showcase, whole and in part, for every case of the golden table, for
// further seeded calls of every routine and for pen lines at every slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "golden/golden.h"
#include "golden/golden_calls.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/gdi_device.h"
#include "vemora/raster/surface.h"

extern const char kGoldenTable[];

// Inside the namespace: <windows.h> has the same names at global scope.
namespace vemora {

namespace {

void PaintThroughGdi(Surface& canvas, const std::function<void(CDC&)>& paint) {
    DibSection dib(canvas.Width(), canvas.Height());
    ASSERT_TRUE(dib.Valid());
    dib.CopyFrom(canvas);
    {
        CDC dc(std::make_unique<GdiDevice>(dib.GetHdc()));
        paint(dc);
    }
    canvas = dib.ToSurface();
}

// Runs a golden case on both backends; empty when they agree.
std::string Disagreement(const std::string& recipe) {
    const GoldenResult raster = RunGoldenCase(recipe);
    const GoldenResult gdi = RunGoldenCase(recipe, PaintThroughGdi);
    return FirstDifference(raster, "raster", gdi, "GDI");
}

TEST(GdiBackend, DibSectionRoundTripsEveryChannel) {
    Surface in(256, 3);
    for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<BYTE>(x);
        in.Put(x, 0, RGB(v, 0, 0));
        in.Put(x, 1, RGB(0, v, 0));
        in.Put(x, 2, RGB(0, 0, v));
    }
    DibSection dib(256, 3);
    ASSERT_TRUE(dib.Valid());
    dib.CopyFrom(in);
    // GDI reads the same colours the surface holds, so the layouts agree.
    EXPECT_EQ(::GetPixel(dib.GetHdc(), 200, 0), RGB(200, 0, 0));
    EXPECT_EQ(::GetPixel(dib.GetHdc(), 17, 2), RGB(0, 0, 17));
    EXPECT_EQ(dib.ToSurface().Pixels(), in.Pixels());
}

// The showcase at several sizes and update rectangles, and every seeded call
// of the table with its extreme arguments.
TEST(GdiBackend, EveryGoldenPictureMatchesTheRaster) {
    const std::vector<GoldenEntry> entries = ParseGoldenTable(::kGoldenTable);
    int pictures = 0;
    for (const GoldenEntry& e : entries) {
        if (e.c.recipe.rfind("values", 0) == 0) continue;
        ++pictures;
        EXPECT_EQ(Disagreement(e.c.recipe), "") << e.c.name << ": " << e.c.recipe;
    }
    EXPECT_GT(pictures, 150);
}

TEST(GdiBackend, ShowcasePartialPaintsMatchTheRaster) {
    const char* cases[] = {
        "showcase 320x200",
        "showcase 831x536 update 0,0,1,1",
        "showcase 831x536 update 830,535,831,536",
        "showcase 831x536 update 13,0,14,536",
        "showcase 831x536 update 0,267,831,268",
        "showcase 831x536 update 400,200,-5,600",
        "showcase 831x536 update 2147483647,2147483647,-2147483648,-2147483648",
        "showcase 200x700 update -50,-50,150,650",
    };
    for (const char* recipe : cases) EXPECT_EQ(Disagreement(recipe), "") << recipe;
}

// A call of the routine; DrawLine's ends stay within +-2^27, beyond which
// GDI's own lines are inexact when both ends lie far outside.
std::string ExactCall(golden_calls::Calls& calls, const std::string& routine) {
    for (;;) {
        const std::string call = calls.Call(routine);
        if (routine != "DrawLine") return call;
        std::istringstream words(call.substr(routine.size()));
        bool inRange = true;
        for (int i = 0; i < 4; ++i) {
            long long v = 0;
            words >> v;
            inRange = inRange && v >= -(1LL << 27) && v <= (1LL << 27);
        }
        if (inRange) return call;
    }
}

// Seeds other than the table's: scripts of several calls over every
// routine, some as partial paints.
TEST(GdiBackend, SeededScriptsMatchTheRaster) {
    using namespace golden_calls;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Random random(seed * 7919);
        Calls calls(random);
        for (const char* routine : kRoutines) {
            for (int i = 0; i < 8; ++i) {
                std::string recipe = "call 64x64" + calls.Update() + " " + ExactCall(calls, routine);
                for (int more = static_cast<int>(random.Between(0, 2)); more > 0; --more)
                    recipe += "; " + ExactCall(calls, kRoutines[random.Next() % std::size(kRoutines)]);
                EXPECT_EQ(Disagreement(recipe), "") << "seed " << seed << ": " << recipe;
            }
        }
    }
}

// What a context admits: its clip box and, pixel by pixel, PtVisible.
std::string Admitted(CDC& dc) {
    RECT box{};
    const int kind = dc.GetClipBox(&box);
    std::string text = std::to_string(kind) + " " + std::to_string(box.left) + "," + std::to_string(box.top) +
                       "," + std::to_string(box.right) + "," + std::to_string(box.bottom) + "\n";
    for (int y = -1; y <= 32; ++y) {
        for (int x = -1; x <= 32; ++x) text += dc.PtVisible(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Clip paths after an update rectangle, saved and restored states: RGN_COPY
// and a state saved before the update rectangle never widen what a partial
// paint may touch.
TEST(GdiBackend, ClipRegionsMatchTheRaster) {
    struct Step {
        const char* what;
        std::function<void(CDC&)> apply;
    };
    const auto path = [](int l, int t, int r, int b, int mode) {
        return [=](CDC& dc) {
            dc.BeginPath();
            dc.Rectangle(l, t, r, b);
            dc.EndPath();
            dc.SelectClipPath(mode);
        };
    };
    const std::vector<std::vector<Step>> scripts = {
        {{"update", [](CDC& dc) { dc.LimitToUpdateRect(RECT{4, 6, 20, 25}); }},
         {"copy", path(0, 0, 40, 40, RGN_COPY)},
         {"and", path(10, -5, 30, 12, RGN_AND)}},
        {{"save", [](CDC& dc) { dc.SaveDC(); }},
         {"and", path(2, 2, 28, 28, RGN_AND)},
         {"update", [](CDC& dc) { dc.LimitToUpdateRect(RECT{8, 0, 16, 32}); }},
         {"restore", [](CDC& dc) { dc.RestoreDC(-1); }},
         {"copy", path(-100, 5, 100, 9, RGN_COPY)}},
        {{"and", path(3, 3, 13, 13, RGN_AND)},
         {"update", [](CDC& dc) { dc.LimitToUpdateRect(RECT{5, 5, 40, 40}); }},
         {"save", [](CDC& dc) { dc.SaveDC(); }},
         {"copy", path(0, 0, 30, 30, RGN_COPY)},
         {"restore", [](CDC& dc) { dc.RestoreDC(1); }}},
        {{"update inverted", [](CDC& dc) { dc.LimitToUpdateRect(RECT{20, 20, 10, 10}); }},
         {"copy", path(0, 0, 30, 30, RGN_COPY)}},
        {{"flat path", path(4, 9, 20, 9, RGN_AND)}},
        {{"inverted path", path(20, 4, 4, 20, RGN_COPY)}},
        {{"one pixel", path(7, 7, 9, 9, RGN_COPY)}},
    };
    for (const auto& script : scripts) {
        Surface surface(32, 32);
        CDC raster(&surface);
        DibSection dib(32, 32);
        CDC gdi(std::make_unique<GdiDevice>(dib.GetHdc()));
        std::string steps;
        for (const Step& step : script) {
            steps += std::string(step.what) + "; ";
            step.apply(raster);
            step.apply(gdi);
            EXPECT_EQ(Admitted(gdi), Admitted(raster)) << steps;
        }
    }
}

// A context handed over already clipped, as a paint's context is to its
// update region: clip paths, RGN_COPY included, stay inside that region.
TEST(GdiBackend, TheClipRegionAContextComesWithIsNeverWidened) {
    DibSection dib(32, 32);
    ASSERT_TRUE(dib.Valid());
    HRGN update = ::CreateRectRgn(4, 6, 20, 25);
    ::SelectClipRgn(dib.GetHdc(), update);
    ::DeleteObject(update);
    CDC gdi(std::make_unique<GdiDevice>(dib.GetHdc()));
    Surface surface(32, 32);
    CDC raster(&surface);
    raster.LimitToUpdateRect(RECT{4, 6, 20, 25});
    for (CDC* dc : {&gdi, &raster}) {
        dc->BeginPath();
        dc->Rectangle(0, 10, 40, 40);
        dc->EndPath();
        dc->SelectClipPath(RGN_COPY);
    }
    EXPECT_EQ(Admitted(gdi), Admitted(raster));
}

// One pen line on its own canvas, on both backends.
struct LineResult {
    std::vector<COLORREF> pixels;
    std::vector<DcOp> ops;
};

LineResult DrawPenLine(bool gdi, int x1, int y1, int x2, int y2, const RECT* update = nullptr) {
    constexpr int kSide = 48;
    Surface surface(kSide, kSide, RGB(250, 250, 250));
    std::unique_ptr<DibSection> dib;
    std::unique_ptr<CDC> dc;
    if (gdi) {
        dib = std::make_unique<DibSection>(kSide, kSide);
        dib->CopyFrom(surface);
        dc = std::make_unique<CDC>(std::make_unique<GdiDevice>(dib->GetHdc()));
    } else {
        dc = std::make_unique<CDC>(&surface);
    }
    LineResult result;
    if (update != nullptr) dc->LimitToUpdateRect(*update);
    dc->SetRecorder(&result.ops);
    CPen pen(PS_SOLID, 1, RGB(200, 10, 30));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
    dc.reset();
    result.pixels = gdi ? dib->ToSurface().Pixels() : surface.Pixels();
    return result;
}

void ExpectSameLine(int x1, int y1, int x2, int y2, const RECT* update = nullptr) {
    const LineResult raster = DrawPenLine(false, x1, y1, x2, y2, update);
    const LineResult gdi = DrawPenLine(true, x1, y1, x2, y2, update);
    EXPECT_TRUE(raster.pixels == gdi.pixels) << "(" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ")";
    EXPECT_TRUE(raster.ops == gdi.ops);
}

// From two starting points to every point of a square around them, both
// ways: every slope a line across the canvas can have, each octant and both
// directions of travel.
TEST(GdiBackend, PenLinesAtEverySlopeMatchTheRaster) {
    for (const POINT from : {POINT{24, 24}, POINT{3, 40}}) {
        for (int k = -22; k <= 22; ++k) {
            const POINT ends[] = {{24 + k, 2}, {24 + k, 46}, {2, 24 + k}, {46, 24 + k}};
            for (const POINT to : ends) {
                ExpectSameLine(from.x, from.y, to.x, to.y);
                ExpectSameLine(to.x, to.y, from.x, from.y);
            }
        }
    }
}

// Long lines that cross the canvas from far away, within +-2^27 where GDI
// itself is exact, whole and clipped to update rectangles.
TEST(GdiBackend, LongPenLinesMatchTheRaster) {
    golden_calls::Random random(27);
    const long long kFar = 1LL << 27;
    const RECT updates[] = {{5, 7, 40, 30}, {20, 0, 21, 48}, {0, 33, 48, 34}};
    for (int i = 0; i < 300; ++i) {
        const int x1 = static_cast<int>(random.Between(-kFar, kFar));
        const int y1 = static_cast<int>(random.Between(-kFar, kFar));
        // Through a point of the canvas, out the other side.
        const long long px = random.Between(0, 47), py = random.Between(0, 47);
        const int x2 = static_cast<int>(std::clamp(2 * px - x1, -kFar, kFar));
        const int y2 = static_cast<int>(std::clamp(2 * py - y1, -kFar, kFar));
        ExpectSameLine(x1, y1, x2, y2);
        ExpectSameLine(x1, y1, x2, y2, &updates[i % 3]);
    }
}

}  // namespace

}  // namespace vemora
