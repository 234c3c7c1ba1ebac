// The software raster holds thin fills and 45-degree lines back and writes
// them out in row order; the immediate raster applies every operation at
// once and is the reference. Seeded random scripts over every routine drive
// both side by side: each return value, each recorded operation and, at every
// check point, every pixel must agree. Check points also read and write the
// surface directly while the context is alive, as the window presenter and
// the tests do, and recorders come and go, which must change nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "vemora/raster/raster_device.h"
#include "vemora/showcase/showcase.h"

using namespace vemora;

namespace {

// A surface whose pixels all differ, so a read or a missed write shows.
Surface PatternSurface(int w, int h, std::uint32_t seed) {
    // The same seed gives the same pattern again. The mask clears the top byte, so each pixel
    // starts as a plain 24-bit colour.
    Surface s(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Put(x, y, rng() & 0x00FFFFFFu);
    return s;
}

// One side of the comparison: a surface, and the contexts over it (a second
// context on the same surface joins in now and then).
struct Side {
    // The devices are handed this member's address, so a Side must stay where it was built. Being
    // declared before the contexts, the surface is also destroyed after them.
    Surface surface;
    RasterDevice::Drawing drawing;
    std::unique_ptr<CDC> dc;
    std::unique_ptr<CDC> other;
    // Both contexts of a side append here, and the list outlives each context, so the order of
    // operations across contexts is compared too.
    std::vector<DcOp> ops;

    Side(const Surface& start, RasterDevice::Drawing how) : surface(start), drawing(how) { Open(); }
    // The new context has no recorder yet; callers attach one themselves.
    std::unique_ptr<CDC> NewContext() {
        return std::make_unique<CDC>(std::make_unique<RasterDevice>(&surface, drawing));
    }
    // The new context is built before the assignment destroys the old one, so for a moment two
    // contexts share the surface. Clip limits, pen and position are not carried over, and the
    // recorder has to be attached again.
    void Open() {
        dc = NewContext();
        dc->SetRecorder(&ops);
    }
};

// The single source of random choices for a script. Each call advances the generator, so a value
// meant for both sides must be drawn once into a local and then passed to each; drawing it again
// would give the sides different input.
class Script {
public:
    Script(std::uint32_t seed, int w, int h) : rng_(seed), w_(w), h_(h) {}

    // A coordinate: mostly near the surface, sometimes at the ends of the
    // 32-bit range or just inside them.
    int Coord(int extent) {
        // Seven draws in twelve take the default, which reaches eight pixels beyond either edge:
        // for an extent of 7, Pick(23) - 8 yields -8 to 14. The other five produce values whose
        // sums and differences can overflow 32 bits.
        switch (Pick(12)) {
            case 0: return INT_MIN;
            case 1: return INT_MAX;
            case 2: return INT_MIN + Pick(3);
            case 3: return INT_MAX - Pick(3);
            case 4: return static_cast<int>(rng_()) / 2;
            default: return Pick(extent + 16) - 8;
        }
    }
    int X() { return Coord(w_); }
    int Y() { return Coord(h_); }
    RECT Rect() {
        // Braced initialisers are evaluated left to right, so the four draws happen in a fixed
        // order.
        RECT r{X(), Y(), X(), Y()};
        // Mostly ordered, sometimes inverted on either axis.
        if (Pick(4) != 0 && r.left > r.right) std::swap(r.left, r.right);
        if (Pick(4) != 0 && r.top > r.bottom) std::swap(r.top, r.bottom);
        return r;
    }
    // Extents: small, negative, or wild.
    int Extent() {
        // Half of the draws stay between 0 and the longer side plus 3. The negative case also
        // yields 0, as Pick(10) runs from 0 to 9.
        switch (Pick(8)) {
            case 0: return INT_MIN;
            case 1: return INT_MAX;
            case 2: return -Pick(10);
            case 3: return static_cast<int>(rng_());
            default: return Pick(std::max(w_, h_) + 4);
        }
    }
    // One colour in eight keeps a random top byte, so both rasters must treat the bits above the
    // 24-bit colour alike.
    COLORREF Colour() { return Pick(8) == 0 ? static_cast<COLORREF>(rng_()) : rng_() & 0xFFFFFFu; }
    // The usual range is -10 to 110, ten past either end of 0 to 100; one draw in six may be any
    // int.
    int Percent() { return Pick(6) == 0 ? static_cast<int>(rng_()) : Pick(121) - 10; }
    int FrameWidth() {
        switch (Pick(6)) {
            case 0: return INT_MAX;
            case 1: return -Pick(5);
            default: return Pick(std::max(w_, h_));
        }
    }
    // Returns 0 to n - 1, and n must be positive: zero would divide by zero. A raw draw of 29 with
    // n = 12 gives 5. The standard fixes the output of mt19937 but not that of its distributions,
    // so a plain remainder keeps draws independent of the library.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

private:
    std::mt19937 rng_;
    int w_, h_;
};

// Evaluates the call once on each side, fast first, so it also serves for calls that change state,
// such as LineTo or SaveDC. Arguments must be locals already drawn: an s.X() inside would run
// twice and differ. It relies on the names fast, slow and step where it is used.
#define EXPECT_SAME(call) EXPECT_EQ(fast.call, slow.call) << "step " << step << ": " #call

// Runs `steps` random operations on both sides and checks their results and
// pixels as it goes.
void RunScript(std::uint32_t seed, int w, int h, int steps) {
    // Adds the seed and size to every failure message, which is enough to run the failing script
    // alone.
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(w) + "x" + std::to_string(h));
    Script s(seed, w, h);
    const Surface start = PatternSurface(w, h, seed);
    Side fast(start, RasterDevice::Drawing::Held), slow(start, RasterDevice::Drawing::Immediate);
    // One const object draws on both sides, so a difference points to the context beneath it and
    // not to its settings.
    const CPaintEffects fx;
    // One script in three starts with an update limit, either near the surface (w + 1 lets the
    // right edge equal the width) or wild. It applies to the first contexts; those opened later by
    // the script start without it.
    if (s.Pick(3) == 0) {
        const RECT update = s.Pick(2) ? RECT{s.Pick(w), s.Pick(h), s.Pick(w + 1), s.Pick(h + 1)}
                                      : s.Rect();
        fast.dc->LimitToUpdateRect(update);
        slow.dc->LimitToUpdateRect(update);
    }
    // Contexts receive raw pointers, so each pen is kept for the whole script, even after another
    // is selected. Holding them through unique_ptr keeps their addresses stable while the vector
    // grows.
    std::vector<std::unique_ptr<CPen>> pens;
    // Once the fast side has missed operations its list can no longer match, so this is not set
    // back to true, even if a recorder returns.
    bool opsComparable = true;
    for (int step = 0; step < steps; ++step) {
        // Fetched anew at each step because a step may replace the contexts, which would leave
        // older pointers dangling.
        CDC* f = fast.dc.get();
        CDC* l = slow.dc.get();
        // Draws 0 to 26: the numbered cases take 0 to 25 and 26 falls to the default. A new case
        // needs a larger bound here, or it would take the default's only number.
        switch (s.Pick(27)) {
            case 0: {
                const int x = s.X(), y = s.Y(), cx = s.Extent(), cy = s.Extent();
                const COLORREF c = s.Colour();
                f->FillSolidRect(x, y, cx, cy, c);
                l->FillSolidRect(x, y, cx, cy, c);
                break;
            }
            case 1: {  // thin fills: columns, rows and single pixels near each other
                const int x = s.Pick(w + 2) - 1, y = s.Pick(h + 2) - 1;
                // Columns and rows step one pixel right each time and cycle through three rows;
                // single pixels fill a block five wide, so i = 7 lands at x, y + 1. The fills
                // overlap, so the later colour must win whatever order they are written out in.
                // Lengths start at -2 to cover empty and negative extents.
                for (int i = 0, n = s.Pick(40); i < n; ++i) {
                    const int kind = s.Pick(3);
                    const int cx = kind == 1 ? s.Pick(w + 1) - 2 : 1;
                    const int cy = kind == 0 ? s.Pick(h + 1) - 2 : 1;
                    const int px = x + (kind == 2 ? i % 5 : i) - 2, py = y + (kind == 2 ? i / 5 : i % 3);
                    const COLORREF c = s.Colour();
                    f->FillSolidRect(px, py, cx, cy, c);
                    l->FillSolidRect(px, py, cx, cy, c);
                }
                break;
            }
            case 2: {
                const int x = s.X(), y = s.Y();
                EXPECT_SAME(dc->GetPixel(x, y));
                break;
            }
            case 3: {  // a pixel read right where the script drew
                // The range takes in one pixel outside each edge. Reading before and after the
                // write checks that earlier drawing is visible to GetPixel and that the new pixel
                // is too.
                const int x = s.Pick(w + 2) - 1, y = s.Pick(h + 2) - 1;
                EXPECT_SAME(dc->GetPixel(x, y));
                const COLORREF c = s.Colour();
                EXPECT_EQ(f->SetPixel(x, y, c), l->SetPixel(x, y, c)) << "step " << step;
                EXPECT_SAME(dc->PtVisible(x, y));
                EXPECT_SAME(dc->GetPixel(x, y));
                break;
            }
            case 4: {
                const int x = s.Pick(4) ? s.Pick(w + 2) - 1 : s.X(), y = s.Pick(4) ? s.Pick(h + 2) - 1 : s.Y();
                const COLORREF c = s.Colour();
                EXPECT_EQ(f->SetPixel(x, y, c), l->SetPixel(x, y, c)) << "step " << step;
                break;
            }
            case 5: {
                const int x = s.X(), y = s.Y();
                EXPECT_SAME(dc->PtVisible(x, y));
                break;
            }
            case 6: {
                // Both sides select the same pen object. One in five is a null pen, with which
                // lines leave no pixels.
                pens.push_back(std::make_unique<CPen>(s.Pick(5) == 0 ? PS_NULL : PS_SOLID, 1, s.Colour()));
                f->SelectObject(pens.back().get());
                l->SelectObject(pens.back().get());
                break;
            }
            case 7: {
                const int x = s.X(), y = s.Y();
                f->MoveTo(x, y);
                l->MoveTo(x, y);
                // Coordinates wrap at 32 bits, as the effects' own do.
                const int x2 = s.Pick(2) ? WrapAdd(x, s.Pick(2 * w) - w) : s.X();
                // A plain subtraction could overflow, which is undefined for int. Adding dx or its
                // negative to y gives an exact 45-degree line: x = 10 and x2 = 14 give dx = 4, so
                // y2 is y + 4 or y - 4.
                const int dx = WrapSub(x2, x);
                const int y2 = s.Pick(2) ? WrapAdd(y, s.Pick(2) ? dx : WrapSub(0, dx)) : s.Y();
                EXPECT_SAME(dc->LineTo(x2, y2));
                break;
            }
            case 8: EXPECT_SAME(dc->SaveDC()); break;
            case 9: {
                // Gives -3 to 2, which includes 0 and levels that may not have been saved, so
                // refused restores must agree as well.
                const int level = s.Pick(6) - 3;
                EXPECT_SAME(dc->RestoreDC(level));
                break;
            }
            case 10: {
                const RECT r = s.Pick(2) ? s.Rect() : RECT{s.Pick(w), s.Pick(h), s.Pick(w + 3), s.Pick(h + 3)};
                // RGN_AND can only shrink the clip; the one RGN_COPY in five replaces it, so a
                // long script does not end up with everything clipped away for good.
                const int mode = s.Pick(5) ? RGN_AND : RGN_COPY;
                for (CDC* dc : {f, l}) {
                    // Between BeginPath and EndPath the rectangle goes into the path instead of
                    // being drawn, and the path must be closed before SelectClipPath can use it.
                    dc->BeginPath();
                    dc->Rectangle(r.left, r.top, r.right, r.bottom);
                    dc->EndPath();
                }
                EXPECT_SAME(dc->SelectClipPath(mode));
                break;
            }
            case 11: {
                const int mode = s.Pick(3);
                EXPECT_SAME(dc->SetBkMode(mode));
                const COLORREF c = s.Colour();
                EXPECT_SAME(dc->SetBkColor(c));
                break;
            }
            case 12: {
                const RECT r = s.Rect();
                const COLORREF a = s.Colour(), b = s.Colour();
                const int direction = s.Pick(5);
                fx.FillGradient(f, r, a, b, direction);
                fx.FillGradient(l, r, a, b, direction);
                break;
            }
            case 13: {
                const RECT r = s.Pick(2) ? s.Rect() : RECT{-3, -3, w + 3, h + 3};
                const COLORREF a = s.Colour(), b = s.Colour(), c = s.Colour(), d = s.Colour();
                fx.FillFourCornerGradient(f, r, a, b, c, d);
                fx.FillFourCornerGradient(l, r, a, b, c, d);
                break;
            }
            case 14: {
                const RECT r = s.Rect();
                const COLORREF a = s.Colour(), b = s.Colour(), c = s.Colour(), d = s.Colour();
                const int direction = s.Pick(3);
                fx.FillInterlacedGradient(f, r, a, b, c, d, direction);
                fx.FillInterlacedGradient(l, r, a, b, c, d, direction);
                break;
            }
            case 15: {
                const RECT r = s.Pick(2) ? s.Rect() : RECT{s.Pick(w) - 2, s.Pick(h) - 2, w - s.Pick(w) + 2, h - s.Pick(h) + 2};
                const COLORREF a = s.Colour(), b = s.Colour(), c = s.Colour(), d = s.Colour();
                const int width = s.FrameWidth(), style = s.Pick(4);
                fx.DrawFrame(f, r, a, b, c, d, width, style);
                fx.DrawFrame(l, r, a, b, c, d, width, style);
                break;
            }
            case 16: {
                const RECT r = s.Rect();
                const COLORREF a = s.Colour(), b = s.Colour(), c = s.Colour(), d = s.Colour();
                fx.DrawFlatRing(f, r, a, b, c, d);
                fx.DrawFlatRing(l, r, a, b, c, d);
                break;
            }
            case 17:
            case 18: {
                const RECT r = s.Pick(2) ? s.Rect() : RECT{s.Pick(w) - 2, s.Pick(h) - 2, s.Pick(w) + 4, s.Pick(h) + 4};
                const int percent = s.Percent(), which = s.Pick(3);
                for (CDC* dc : {f, l}) {
                    if (which == 0) fx.DesaturatePixels(dc, r, percent);
                    if (which == 1) fx.LightenPixels(dc, r, percent);
                    if (which == 2) fx.DimRedGreenPixels(dc, r, percent);
                }
                break;
            }
            case 19: {
                const int x1 = s.X(), y1 = s.Y();
                // One time in three x2 is unrelated to x1; otherwise it lies within half a width.
                // Then y2 gives a horizontal line one time in three, and the rest split between
                // exact 45-degree lines and arbitrary ones.
                const int x2 = s.Pick(3) ? WrapAdd(x1, s.Pick(w) - w / 2) : s.X();
                const int y2 = s.Pick(3) == 0 ? y1 : s.Pick(2) ? WrapAdd(y1, WrapSub(x2, x1)) : s.Y();
                const COLORREF c = s.Colour();
                fx.DrawLine(f, x1, y1, x2, y2, c);
                fx.DrawLine(l, x1, y1, x2, y2, c);
                break;
            }
            case 20: {  // a gradient of thin columns interleaved with reads
                const RECT r{s.Pick(w) - 2, s.Pick(h) - 2, s.Pick(w) + 3, s.Pick(h) + 3};
                const COLORREF a = s.Colour(), b = s.Colour();
                const int direction = s.Pick(4);
                fx.FillGradient(f, r, a, b, direction);
                fx.FillGradient(l, r, a, b, direction);
                const int x = s.Pick(w), y = s.Pick(h);
                EXPECT_SAME(dc->GetPixel(x, y));
                break;
            }
            case 21: {  // the surface read directly while the contexts live
                // ASSERT leaves RunScript at once, which is allowed because the function returns
                // void. The pixels are read past the contexts, so drawing still held back has to
                // be on the surface by the time Pixels() returns.
                ASSERT_EQ(fast.surface.Pixels(), slow.surface.Pixels()) << "step " << step;
                const int x = s.Pick(w), y = s.Pick(h);
                ASSERT_EQ(fast.surface.At(x, y), slow.surface.At(x, y)) << "step " << step;
                break;
            }
            case 22: {  // the surface written directly while the contexts live
                const int x = s.Pick(w), y = s.Pick(h);
                const COLORREF c = s.Colour() & 0xFFFFFFu;
                fast.surface.Put(x, y, c);
                slow.surface.Put(x, y, c);
                // Next to an edge the box would reach outside the surface, so it is cut to the
                // bounds first. Drawing from earlier steps must end up beneath these direct
                // writes, and later drawing above them.
                const PixelBox box = IntersectBox(fast.surface.Bounds(), x - 1, y - 1, x + 2, y + 1);
                fast.surface.FillBox(box, ~c);
                slow.surface.FillBox(box, ~c);
                break;
            }
            case 23: {  // a second context on the same surface takes turns
                for (Side* side : {&fast, &slow}) {
                    // A second context left over from an earlier step is reused. It must see what
                    // the first one drew, and both record into the same list.
                    if (!side->other) side->other = side->NewContext();
                    side->other->SetRecorder(&side->ops);
                }
                const RECT r = s.Rect();
                const COLORREF a = s.Colour(), b = s.Colour();
                fx.FillGradient(fast.other.get(), r, a, b, GRAD_HORIZONTAL);
                fx.FillGradient(slow.other.get(), r, a, b, GRAD_HORIZONTAL);
                const int x = s.Pick(w), y = s.Pick(h);
                EXPECT_EQ(fast.other->GetPixel(x, y), slow.other->GetPixel(x, y)) << "step " << step;
                // Half of the time it stays open, so later steps run with two live contexts on the
                // surface.
                if (s.Pick(2) != 0) {
                    fast.other.reset();
                    slow.other.reset();
                }
                break;
            }
            case 24: {  // the held side's recorder changes or goes: it only observes
                if (s.Pick(3) == 0) {
                    f->SetRecorder(nullptr);
                    opsComparable = false;
                } else {
                    // This recorder appends to the same list as the one it replaces, so the trace
                    // goes on without a gap. The slow side's recorder is left alone and keeps the
                    // full reference trace.
                    f->SetRecorder([&fast](const DcOp& op) { fast.ops.push_back(op); });
                }
                break;
            }
            case 25: {  // a new paint: the context ends and another begins
                // After this f and l point to destroyed contexts, so nothing further in the step
                // may use them.
                fast.Open();
                slow.Open();
                break;
            }
            default: {
                RECT fb, sb;
                EXPECT_EQ(f->GetClipBox(&fb), l->GetClipBox(&sb)) << "step " << step;
                EXPECT_EQ(fb.left, sb.left);
                EXPECT_EQ(fb.top, sb.top);
                EXPECT_EQ(fb.right, sb.right);
                EXPECT_EQ(fb.bottom, sb.bottom);
                EXPECT_SAME(dc->GetBkColor());
                EXPECT_SAME(dc->GetBkMode());
                const POINT fp = f->GetCurrentPosition(), sp = l->GetCurrentPosition();
                EXPECT_EQ(fp.x, sp.x);
                EXPECT_EQ(fp.y, sp.y);
                break;
            }
        }
        // EXPECT failures do not return by themselves. Stopping at the first failing step keeps
        // later steps from burying it under mismatches that merely follow from it.
        if (::testing::Test::HasFailure()) return;
    }
    // Compared once while the contexts are alive and again after they are gone: closing a context
    // must neither lose nor change a pixel.
    EXPECT_EQ(fast.surface.Pixels(), slow.surface.Pixels());
    if (opsComparable) {
        EXPECT_TRUE(fast.ops == slow.ops) << "the two sides recorded different operations";
    }
    fast.other.reset();
    slow.other.reset();
    fast.dc.reset();
    slow.dc.reset();
    EXPECT_EQ(fast.surface.Pixels(), slow.surface.Pixels());
}

#undef EXPECT_SAME

// Runs 440 scripts over five sizes, from a single pixel, where nearly everything is clipped, to a
// wide, low surface.
TEST(HeldDrawingDifferential, RandomScriptsMatchTheImmediateRaster) {
    const struct {
        int w, h, scripts, steps;
    } sizes[] = {{1, 1, 40, 60}, {7, 5, 150, 80}, {33, 17, 150, 120}, {64, 64, 80, 200},
                 {300, 40, 20, 150}};
    // The counter runs on across sizes, so no seed repeats: 1x1 uses 1 to 40 and 7x5 uses 41 to
    // 190. Changing a row's script count shifts the seeds of the rows after it.
    std::uint32_t seed = 1;
    for (const auto& size : sizes)
        for (int i = 0; i < size.scripts; ++i) {
            RunScript(seed++, size.w, size.h, size.steps);
            if (HasFailure()) return;
        }
}

// The showcase whole and under update rectangles, at the dialog's size and
// at sizes that cut its columns: the same pixels and the same trace.
TEST(HeldDrawingDifferential, ShowcaseMatchesTheImmediateRaster) {
    // Right and bottom are exclusive, so {0, 250, 831, 251} is a single row and {400, 300, 401,
    // 700} a single column.
    const struct {
        int w, h;
        RECT update;
    } cases[] = {
        {831, 536, {0, 0, 831, 536}},     {831, 536, {100, 90, 313, 401}},
        {831, 536, {629, 0, 831, 536}},   {831, 536, {0, 250, 831, 251}},
        {640, 480, {0, 0, 640, 480}},     {220, 700, {15, 33, 211, 690}},
        {1024, 768, {400, 300, 401, 700}}, {33, 17, {0, 0, 33, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // With a patterned start, a pixel wrongly painted outside the update rectangle differs
        // from the other side.
        const Surface start = PatternSurface(c.w, c.h, 7);
        Side fast(start, RasterDevice::Drawing::Held), slow(start, RasterDevice::Drawing::Immediate);
        for (Side* side : {&fast, &slow}) {
            side->dc->LimitToUpdateRect(c.update);
            PaintShowcase(side->dc.get(), RECT{0, 0, c.w, c.h});
        }
        EXPECT_EQ(fast.surface.Pixels(), slow.surface.Pixels());
        // Two empty traces would compare equal, so this makes sure that something was recorded.
        EXPECT_FALSE(slow.ops.empty());
        EXPECT_EQ(fast.ops, slow.ops);
    }
}

}  // namespace
