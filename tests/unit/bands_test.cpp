// Painting in bands on several threads gives the one-context paint's pixels:
// the showcase at several sizes and update rectangles, seeded scripts of
// every routine, drawing that meets the bands' edges, more threads than rows,
// empty update rectangles, a canvas large enough for streaming stores. The bands tile the update rectangle, each is
// painted once on a context limited to it, and a paint that throws reaches
// the caller once every thread has ended. The threads kept from call to call
// do every task of a call once and none after it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <climits>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "golden/golden.h"
#include "golden/golden_calls.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/dc.h"
#include "vemora/showcase/showcase.h"

using namespace vemora;

namespace {

constexpr int kThreadCounts[] = {1, 2, 7};

// A surface whose pixels all differ, so a missed write or a stray one shows.
Surface PatternSurface(int w, int h) {
    Surface s(w, h);
    std::mt19937 rng(static_cast<std::uint32_t>(w * 7919 + h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Put(x, y, rng() & 0x00FFFFFFu);
    return s;
}

std::vector<COLORREF> OneContext(Surface surface, const RECT& update, const std::function<void(CDC&)>& paint) {
    {
        CDC dc(&surface);
        dc.LimitToUpdateRect(update);
        paint(dc);
    }
    return surface.Pixels();
}

std::vector<COLORREF> InBands(Surface surface, const RECT& update, int threads,
                              const std::function<void(CDC&)>& paint) {
    PaintInBands(surface, update, threads, paint);
    return surface.Pixels();
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Where two pictures first differ, for a readable failure.
std::string FirstDifferingPixel(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int width) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "first difference at (" + std::to_string(i % static_cast<std::size_t>(width)) + ", " +
                   std::to_string(i / static_cast<std::size_t>(width)) + ")";
    return a.size() == b.size() ? "" : "sizes differ";
}

void ExpectSameAsOneContext(const Surface& start, const RECT& update, const std::function<void(CDC&)>& paint) {
    const std::vector<COLORREF> reference = OneContext(start, update, paint);
    for (const int threads : kThreadCounts) {
        const std::vector<COLORREF> banded = InBands(start, update, threads, paint);
        EXPECT_TRUE(banded == reference) << threads << " threads, update " << Describe(update) << ": "
                                         << FirstDifferingPixel(banded, reference, start.Width());
    }
}

TEST(PaintBandEdges, TileTheRowsInNearlyEqualBands) {
    const struct {
        int top, bottom, threads;
        std::size_t bands;
    } cases[] = {
        {0, 536, 1, 1},     {0, 536, 2, 8},       {0, 536, 7, 28},     {100, 350, 2, 8},
        {-5, 3, 2, 8},      {0, 5, 7, 5},         {0, 1, 7, 1},        {0, 2, 2, 2},
        {0, 9, 2, 8},       {0, 29, 7, 28},       {0, 16384, 3, 12},   {INT_MIN, INT_MAX, 2, 8},
        {7, 7, 4, 1},       {9, 2, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + ".." + std::to_string(c.bottom) + ", " + std::to_string(c.threads) +
                     " threads");
        const std::vector<int> edges = PaintBandEdges(c.top, c.bottom, c.threads);
        ASSERT_EQ(edges.size(), c.bands + 1);
        EXPECT_EQ(edges.front(), c.top);
        EXPECT_EQ(edges.back(), std::max(c.top, c.bottom));
        if (c.bottom <= c.top) continue;
        std::int64_t lowest = INT64_MAX, highest = 0;
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            const std::int64_t height = std::int64_t{edges[i + 1]} - edges[i];
            lowest = std::min(lowest, height);
            highest = std::max(highest, height);
        }
        EXPECT_GE(lowest, 1);
        EXPECT_LE(highest - lowest, 1);
    }
    // Anything but a positive count means the machine's threads.
    EXPECT_EQ(PaintThreads(3), 3);
    EXPECT_GE(PaintThreads(0), 1);
    EXPECT_EQ(PaintThreads(-4), PaintThreads(0));
    EXPECT_EQ(PaintBandEdges(0, 1000, 0), PaintBandEdges(0, 1000, PaintThreads(0)));
}

// Each band is painted once, on a context whose clip is the band within the
// update rectangle, and the bands together are the update rectangle.
TEST(PaintInBands, PaintsEachBandOnceLimitedToIt) {
    const struct {
        int w, h;
        RECT update;
        int threads;
    } cases[] = {
        {64, 100, {0, 0, 64, 100}, 2},
        {64, 100, {-10, 13, 30, 2000}, 7},
        {64, 100, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 3},
        {40, 5, {0, 0, 40, 5}, 7},  // more threads than rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.update) + ", " + std::to_string(c.threads) + " threads");
        Surface surface(c.w, c.h);
        std::mutex lock;
        std::vector<RECT> clips;
        std::set<std::thread::id> threads;
        PaintInBands(surface, c.update, c.threads, [&](CDC& dc) {
            RECT clip;
            EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
            const std::lock_guard<std::mutex> hold(lock);
            clips.push_back(clip);
            threads.insert(std::this_thread::get_id());
        });
        const PixelBox box = IntersectBox(surface.Bounds(), c.update.left, c.update.top, c.update.right,
                                          c.update.bottom);
        const std::vector<int> edges = PaintBandEdges(box.top, box.bottom, c.threads);
        std::sort(clips.begin(), clips.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
        ASSERT_EQ(clips.size() + 1, edges.size());
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(clips[i], (RECT{box.left, edges[i], box.right, edges[i + 1]})) << "band " << i;
        EXPECT_LE(threads.size(), static_cast<std::size_t>(c.threads));
    }
}

// The showcase whole and in part, at the dialog's size, smaller (columns cut
// off), larger, as tall as a few bands and one row high, on a pattern.
TEST(PaintInBands, ShowcaseEqualsTheOneContextPaint) {
    const struct {
        int w, h;
        std::vector<RECT> updates;
    } cases[] = {
        {831, 536,
         {{0, 0, 831, 536}, {100, 100, 300, 350}, {700, 17, 790, 530}, {0, 250, 831, 251}, {0, 99, 831, 101},
          {INT_MIN, 600, INT_MAX, INT_MAX}}},
        {160, 120, {{0, 0, 160, 120}, {150, -5, INT_MAX, 101}}},
        {1000, 700, {{0, 0, 1000, 700}, {200, 250, 650, 560}}},
        {640, 13, {{0, 0, 640, 13}}},
        {831, 1, {{0, 0, 831, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Surface start = PatternSurface(c.w, c.h);
        const RECT client{0, 0, c.w, c.h};
        for (const RECT& update : c.updates)
            ExpectSameAsOneContext(start, update, [client](CDC& dc) { PaintShowcase(&dc, client); });
    }
}

// A canvas far larger than the caches is filled with streaming stores by one
// context; its bands, each small, are not: both give the same pixels.
TEST(PaintInBands, StreamingStoresOfALargeCanvasGiveTheSamePixels) {
    const int w = 4096, h = 2048;
    const Surface start(w, h, kDialogBackground);
    const CPaintEffects fx;
    ExpectSameAsOneContext(start, RECT{0, 0, w, h}, [&fx](CDC& dc) {
        dc.FillSolidRect(3, 1, w - 5, h - 2, 0xFF123456);
        fx.FillGradient(&dc, RECT{0, 7, w - 1, h}, kShowcaseRose, kShowcaseBlue, GRAD_VERTICAL);
        fx.FillGradient(&dc, RECT{5, 0, w, h / 2}, kShowcasePaleBlue, kShowcaseRose, GRAD_HORIZONTAL);
        // A frame's strips come as one batch of runs, each top and bottom
        // strip a streamed row of its own, fenced once after the batch.
        fx.DrawFrame(&dc, RECT{2, 3, w - 300, h - 1}, kShowcaseBlue, kShowcaseRose, kShowcasePaleBlue, kShowcaseRose,
                     400, FRAME_RAISED);
    });
}

// Seeded scripts of every routine, each several calls long so later calls
// rework what earlier ones drew, on canvases of several shapes; every fourth
// script a partial paint.
TEST(PaintInBands, SeededScriptsEqualTheOneContextPaint) {
    using namespace golden_calls;
    Random random(7041);
    Calls calls(random);
    const char* const sizes[] = {"64x64", "64x9", "17x100", "100x37", "3x2"};
    int pictures = 0;
    for (const char* size : sizes)
        for (int script = 0; script < 40; ++script) {
            std::string recipe = std::string("call ") + size + (script % 4 == 3 ? calls.Update() : "");
            const auto count = random.Between(1, 6);
            for (long long i = 0; i < count; ++i) recipe += (i == 0 ? " " : "; ") + calls.Call(random.Pick(kRoutines));
            const GoldenResult reference = RunGoldenCase(recipe);
            for (const int threads : {2, 7}) {
                const GoldenResult banded = RunGoldenCaseInBands(recipe, threads);
                ASSERT_EQ(banded.width, reference.width);
                EXPECT_TRUE(banded.pixels == reference.pixels) << threads << " threads: " << recipe;
                ++pictures;
            }
            if (HasFailure()) return;
        }
    EXPECT_EQ(pictures, 400);
}

// Drawing that starts, ends or turns exactly at the bands' edges: fills and
// filters one row either side of each edge, 45-degree and steep lines across
// it, gradients and frames whose rectangles begin and end on it.
TEST(PaintInBands, DrawingAtTheEdgesOfBands) {
    const CPaintEffects fx;
    for (const int threads : {2, 7}) {
        const int w = 90, h = 97;
        const std::vector<int> edges = PaintBandEdges(0, h, threads);
        ASSERT_GT(edges.size(), 2u);
        const auto paint = [&](CDC& dc) {
            CPen pen(PS_SOLID, 1, RGB(10, 200, 30));
            dc.SelectObject(&pen);
            for (std::size_t i = 1; i + 1 < edges.size(); ++i) {
                const int e = edges[i], x = static_cast<int>(i * 3 % 50);
                dc.FillSolidRect(x, e - 1, 7, 1, RGB(200, 0, 0));
                dc.FillSolidRect(x + 8, e, 1, 1, RGB(0, 0, 200));
                dc.MoveTo(x, e - 4);
                dc.LineTo(x + 8, e + 4);  // 45 degrees across the edge
                dc.MoveTo(x + 20, e + 3);
                dc.LineTo(x + 21, e - 6);  // steep, upwards
                fx.FillGradient(&dc, RECT{x + 25, e, x + 40, e + 6}, RGB(255, 0, 0), RGB(0, 0, 255),
                                static_cast<int>(i % 4) + 1);
                fx.LightenPixels(&dc, RECT{x, e - 1, x + 45, e + 1}, 40);
            }
            fx.DrawRaisedFrame(&dc, RECT{3, edges[1], w - 3, edges[edges.size() - 2]}, RGB(255, 100, 100),
                               RGB(100, 100, 255), RGB(100, 100, 255), RGB(255, 100, 100), 5);
            fx.FillFourCornerGradient(&dc, RECT{60, edges[1] - 2, 85, edges[2] + 2}, RGB(255, 0, 0), RGB(0, 255, 0),
                                      RGB(0, 0, 255), RGB(255, 255, 255));
            fx.DesaturatePixels(&dc, RECT{0, 0, w, h}, 30);
        };
        ExpectSameAsOneContext(PatternSurface(w, h), RECT{0, 0, w, h}, paint);
    }
}

// An update rectangle without rows, or outside the surface, leaves every
// pixel as it was and still calls paint once, as a one-context paint does.
TEST(PaintInBands, EmptyUpdateRectanglesPaintNothing) {
    const Surface start = PatternSurface(50, 40);
    for (const RECT update : {RECT{5, 5, 5, 30}, RECT{5, 5, 30, 5}, RECT{30, 30, 10, 10}, RECT{0, 40, 50, 90},
                              RECT{-20, 0, 0, 40}, RECT{INT_MAX, INT_MIN, INT_MIN, INT_MAX}}) {
        for (const int threads : kThreadCounts) {
            Surface surface = start;
            int calls = 0;
            PaintInBands(surface, update, threads, [&calls](CDC& dc) {
                ++calls;
                dc.FillSolidRect(-100, -100, 1000, 1000, RGB(1, 2, 3));
            });
            EXPECT_EQ(calls, 1) << Describe(update);
            EXPECT_TRUE(surface.Pixels() == start.Pixels()) << Describe(update) << ", " << threads << " threads";
        }
    }
}

// Drawing a context still holds for the surface reaches the pixels before
// the bands paint over it, and a context used after the bands sees them.
TEST(PaintInBands, DrawingHeldBeforeComesFirst) {
    const CPaintEffects fx;
    const Surface start = PatternSurface(120, 80);
    const auto before = [&](CDC& dc) {
        // One-pixel columns: the kind of drawing a context holds back.
        fx.FillGradient(&dc, RECT{0, 0, 120, 80}, RGB(255, 0, 0), RGB(0, 0, 255), GRAD_HORIZONTAL);
    };
    const auto bands = [&](CDC& dc) { fx.DimRedGreenPixels(&dc, RECT{10, 10, 110, 70}, 50); };
    Surface reference = start;
    {
        CDC dc(&reference);
        before(dc);
        bands(dc);
        dc.FillSolidRect(0, 0, 1, 80, RGB(9, 9, 9));
    }
    for (const int threads : kThreadCounts) {
        Surface surface = start;
        CDC earlier(&surface);
        before(earlier);
        PaintInBands(surface, RECT{0, 0, 120, 80}, threads, bands);
        earlier.FillSolidRect(0, 0, 1, 80, RGB(9, 9, 9));
        earlier.Flush();
        EXPECT_TRUE(surface.Pixels() == reference.Pixels()) << threads << " threads";
    }
}

// What one call of RunOnThreads shares out: tasks taken from a counter, each
// counted as it is done, and any call of work once the call has returned.
// Kept on the heap past the call, so that a late call is seen, not undefined.
struct SharedTasks {
    explicit SharedTasks(std::size_t n) : done(n) {}
    std::atomic<std::size_t> next{0};
    std::vector<std::atomic<int>> done;
    std::atomic<bool> returned{false};
    std::atomic<int> late{0};
};

std::function<void()> TakeTasks(const std::shared_ptr<SharedTasks>& t) {
    return [t]() noexcept {
        if (t->returned.load()) ++t->late;
        for (std::size_t i; (i = t->next.fetch_add(1)) < t->done.size();) ++t->done[i];
    };
}

// Calls one after another, on the threads kept from call to call: every task
// of each is done once, and no thread comes to a call's work after the call
// has returned, even when the caller took every task before a helper woke.
TEST(RunOnThreads, EachCallDoesEveryTaskOnceAndNoneAfterReturning) {
    std::vector<std::shared_ptr<SharedTasks>> calls;
    std::vector<std::shared_ptr<std::function<void()>>> works;  // alive to the end, as late calls would use them
    for (int round = 0; round < 300; ++round) {
        const int threads = round % 3 == 0 ? 7 : 2;
        const auto tasks = static_cast<std::size_t>(1 + round % 9);
        calls.push_back(std::make_shared<SharedTasks>(tasks));
        works.push_back(std::make_shared<std::function<void()>>(TakeTasks(calls.back())));
        RunOnThreads(threads, tasks, *works.back());
        calls.back()->returned = true;
        for (std::size_t i = 0; i < tasks; ++i) ASSERT_EQ(calls.back()->done[i].load(), 1) << round << ", task " << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (std::size_t round = 0; round < calls.size(); ++round) EXPECT_EQ(calls[round]->late.load(), 0) << round;
}

// A call from within work, and calls from two threads at once, find the kept
// threads busy and start their own: none waits on another, and every task of
// every call is done once.
TEST(RunOnThreads, CallsWhileTheKeptThreadsAreBusy) {
    constexpr std::size_t kOuter = 6, kInner = 5;
    std::atomic<std::size_t> next{0};
    std::atomic<int> inner{0};
    RunOnThreads(3, kOuter, [&]() noexcept {
        while (next.fetch_add(1) < kOuter) {
            std::atomic<std::size_t> mine{0};
            RunOnThreads(2, kInner, [&]() noexcept {
                while (mine.fetch_add(1) < kInner) ++inner;
            });
        }
    });
    EXPECT_EQ(inner.load(), static_cast<int>(kOuter * kInner));

    std::atomic<int> failures{0};
    const auto caller = [&failures] {
        for (int round = 0; round < 100; ++round) {
            const auto t = std::make_shared<SharedTasks>(7);
            RunOnThreads(4, 7, TakeTasks(t));
            for (const auto& d : t->done)
                if (d.load() != 1) ++failures;
        }
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_EQ(failures.load(), 0);
}

// A paint that throws in one band: the exception reaches the caller after
// every thread has ended, and the bands that did not throw were painted or
// never started, never half done by another thread afterwards.
TEST(PaintInBands, AnExceptionReachesTheCallerOnce) {
    for (const int threads : kThreadCounts) {
        Surface surface(30, 60, RGB(0, 0, 0));
        std::atomic<int> calls{0};
        const auto paint = [&calls](CDC& dc) {
            ++calls;
            RECT clip;
            dc.GetClipBox(&clip);
            if (clip.top <= 20 && 20 < clip.bottom) throw std::runtime_error("band with row 20");
            dc.FillSolidRect(0, 0, 30, 60, RGB(255, 255, 255));
        };
        try {
            PaintInBands(surface, RECT{0, 0, 30, 60}, threads, paint);
            ADD_FAILURE() << threads << " threads: nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "band with row 20");
        }
        EXPECT_GE(calls.load(), 1);
        EXPECT_LE(static_cast<std::size_t>(calls.load()), PaintBandEdges(0, 60, threads).size() - 1);
        // Every row is black or white whole: each band was painted entirely or not at all.
        for (int y = 0; y < 60; ++y) {
            const COLORREF first = surface.At(0, y);
            for (int x = 1; x < 30; ++x) ASSERT_EQ(surface.At(x, y), first) << "(" << x << ", " << y << ")";
        }
        EXPECT_EQ(surface.At(0, 20), RGB(0, 0, 0));
    }
    // When every band throws, one exception comes out all the same.
    Surface surface(10, 100);
    EXPECT_THROW(PaintInBands(surface, RECT{0, 0, 10, 100}, 7, [](CDC&) { throw std::logic_error("each"); }),
                 std::logic_error);
}

}  // namespace
