// The raster as it ships, holding drawing back, against the immediate raster
// on the same input, pixel for pixel. The bytes choose a canvas size, an
// update rectangle and a stream of operations: device-context calls, effect
// routines, pixel reads, direct reads and writes of the surface in the
// middle of a paint, a second context taking turns and new paints. Every
// value read must agree on both sides, and so must the surfaces at every
// direct read and at the end.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/raster_device.h"
#include "vemora/raster/surface.h"

using namespace vemora;

namespace {

// Runs each fuzz input on two Sides, one holding its drawing back and one drawing at once, and
// aborts as soon as they disagree. Input turns the bytes into bounded choices. The entry point
// draws each value once and gives the same one to both sides, since unequal arguments would look
// like a difference between the rasters. A Side owns a surface and the contexts that draw on it
// through a pointer, so the surface must stay in place while they exist. The contexts are
// destroyed before the surfaces and before the pens they select.
struct Side {
    Surface surface;
    RasterDevice::Drawing drawing;
    RECT update;
    std::unique_ptr<CDC> dc, other;

    Side(int w, int h, RasterDevice::Drawing how, RECT limit)
        : surface(w, h), drawing(how), update(limit) {}
    std::unique_ptr<CDC> NewContext() {
        auto dc = std::make_unique<CDC>(std::make_unique<RasterDevice>(&surface, drawing));
        dc->LimitToUpdateRect(update);
        return dc;
    }
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

    bool More() { return in_.remaining_bytes() > 0; }
    // n must be at least 1. Gives 0 to n - 1, and 0 once the bytes have run out, so a step begun
    // on the last bytes still finishes, alike on both sides.
    int Pick(int n) { return in_.ConsumeIntegralInRange(0, n - 1); }
    // Mostly near the canvas; now and then anywhere in the 32-bit range.
    int Coord(int extent) {
        switch (Pick(10)) {
            case 0: return INT_MIN + Pick(3);
            case 1: return INT_MAX - Pick(3);
            case 2: return in_.ConsumeIntegral<int>();
            // For an extent of 96 this is -4 to 99, just over both edges.
            default: return Pick(extent + 8) - 4;
        }
    }
    // One in six is any int; the rest run from -2 to extent + 1, so empty and negative sizes come
    // up too.
    int Extent(int extent) { return Pick(6) == 0 ? in_.ConsumeIntegral<int>() : Pick(extent + 4) - 2; }
    COLORREF Colour() { return in_.ConsumeIntegral<COLORREF>(); }
    RECT Rect(int w, int h) { return RECT{Coord(w), Coord(h), Coord(w), Coord(h)}; }

private:
    FuzzedDataProvider in_;
};

// Reads the pixels directly, with no call beforehand to finish held drawing, so whatever is held
// back must already show in this read.
void SameSurfaces(const Side& held, const Side& immediate) {
    FuzzCheck(held.surface.Pixels() == immediate.surface.Pixels(),
              "the held raster's pixels differ from the immediate raster's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int w = 1 + in.Pick(96), h = 1 + in.Pick(96);
    const RECT update = in.Pick(3) == 0 ? in.Rect(w, h) : RECT{0, 0, w, h};
    Side held(w, h, RasterDevice::Drawing::Held, update);
    Side immediate(w, h, RasterDevice::Drawing::Immediate, update);
    // A patterned start, so a missed or misplaced write shows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel (1, 2) gets 0x010307 + 0x0E0602 = 0x0F0909. The mask keeps bits 24 to 31
            // clear, as CheckPixels() requires at the end.
            const COLORREF c = (static_cast<COLORREF>(x) * 0x010307u + static_cast<COLORREF>(y) * 0x070301u) & 0xFFFFFFu;
            held.surface.Put(x, y, c);
            immediate.surface.Put(x, y, c);
        }
    // Made only after the pattern is written, so the pattern does not count as a write in the
    // middle of a paint.
    held.dc = held.NewContext();
    immediate.dc = immediate.NewContext();

    const CPaintEffects fx;
    // Keeps every pen to the end, since a context, or a state saved by SaveDC, can still have it
    // selected.
    std::vector<std::unique_ptr<CPen>> pens;
    for (int step = 0; step < 48 && in.More(); ++step) {
        // Fetched anew in each step, because case 13 replaces the contexts.
        CDC* a = held.dc.get();
        CDC* b = immediate.dc.get();
        switch (in.Pick(16)) {
            case 0: {
                const int x = in.Coord(w), y = in.Coord(h), cx = in.Extent(w), cy = in.Extent(h);
                const COLORREF c = in.Colour();
                a->FillSolidRect(x, y, cx, cy, c);
                b->FillSolidRect(x, y, cx, cy, c);
                break;
            }
            case 1: {  // thin fills near each other: columns, rows, single pixels
                const int x = in.Pick(w + 2) - 1, y = in.Pick(h + 2) - 1;
                for (int i = 0, n = in.Pick(64); i < n; ++i) {
                    const int kind = in.Pick(3);
                    // Kind 0 is a column one pixel wide, kind 1 a row one pixel high, kind 2 a
                    // single pixel.
                    const int cx = kind == 1 ? in.Pick(w + 2) - 1 : 1, cy = kind == 0 ? in.Pick(h + 2) - 1 : 1;
                    // The shifts by i % 7 and i % 5 walk the fills past and over each other;
                    // single pixels stay within two columns of x, so they often land on the same
                    // spot.
                    const int px = x + in.Pick(5) - 2 + (kind == 2 ? 0 : i % 7), py = y + in.Pick(3) - 1 + i % 5;
                    const COLORREF c = in.Colour();
                    a->FillSolidRect(px, py, cx, cy, c);
                    b->FillSolidRect(px, py, cx, cy, c);
                }
                break;
            }
            case 2: {  // pixel operations where the drawing is
                const int x = in.Pick(w + 2) - 1, y = in.Pick(h + 2) - 1;
                // Read before the write below, so it must see earlier drawing that is still held
                // back. The coordinates reach one pixel outside the canvas.
                FuzzCheck(a->GetPixel(x, y) == b->GetPixel(x, y), "GetPixel differs");
                const COLORREF c = in.Colour();
                FuzzCheck(a->SetPixel(x, y, c) == b->SetPixel(x, y, c), "SetPixel differs");
                FuzzCheck(a->PtVisible(x, y) == b->PtVisible(x, y), "PtVisible differs");
                break;
            }
            case 3: {  // a pen line, often at 45 degrees
                pens.push_back(std::make_unique<CPen>(in.Pick(6) == 0 ? PS_NULL : PS_SOLID, 1, in.Colour()));
                a->SelectObject(pens.back().get());
                b->SelectObject(pens.back().get());
                const int x = in.Coord(w), y = in.Coord(h);
                a->MoveTo(x, y);
                b->MoveTo(x, y);
                // With w and h both 50, d runs from -100 to 99. Where both coordinates use it, as
                // in about nine of sixteen lines, the line is at 45 degrees. WrapAdd is used
                // because x can lie next to INT_MAX, where a plain sum would overflow.
                const int d = in.Pick(2 * (w + h)) - (w + h);
                const int x2 = in.Pick(4) != 0 ? WrapAdd(x, d) : in.Coord(w);
                const int y2 = in.Pick(4) != 0 ? WrapAdd(y, in.Pick(2) != 0 ? d : WrapSub(0, d)) : in.Coord(h);
                FuzzCheck(a->LineTo(x2, y2) == b->LineTo(x2, y2), "LineTo differs");
                break;
            }
            case 4: {
                FuzzCheck(a->SaveDC() == b->SaveDC(), "SaveDC differs");
                break;
            }
            case 5: {
                // Runs from -2 to 2, so negative, zero and positive levels come up, also when
                // nothing is saved.
                const int level = in.Pick(5) - 2;
                FuzzCheck(a->RestoreDC(level) == b->RestoreDC(level), "RestoreDC differs");
                break;
            }
            case 6: {  // a clip path of one rectangle
                const RECT r = in.Pick(2) != 0 ? in.Rect(w, h) : RECT{in.Pick(w), in.Pick(h), in.Pick(w + 3), in.Pick(h + 3)};
                // Three in four narrow the clip; RGN_COPY replaces it, so later drawing can reach
                // further again.
                const int mode = in.Pick(4) != 0 ? RGN_AND : RGN_COPY;
                for (CDC* dc : {a, b}) {
                    dc->BeginPath();
                    dc->Rectangle(r.left, r.top, r.right, r.bottom);
                    dc->EndPath();
                }
                FuzzCheck(a->SelectClipPath(mode) == b->SelectClipPath(mode), "SelectClipPath differs");
                break;
            }
            case 7: {
                const RECT r = in.Pick(2) != 0 ? in.Rect(w, h) : RECT{in.Pick(w) - 2, in.Pick(h) - 2, in.Pick(w + 4), in.Pick(h + 4)};
                const COLORREF from = in.Colour(), to = in.Colour();
                const int direction = in.Pick(5);
                fx.FillGradient(a, r, from, to, direction);
                fx.FillGradient(b, r, from, to, direction);
                break;
            }
            case 8: {
                const RECT r = in.Pick(2) != 0 ? in.Rect(w, h) : RECT{-2, -2, w + 2, h + 2};
                const COLORREF c1 = in.Colour(), c2 = in.Colour(), c3 = in.Colour(), c4 = in.Colour();
                switch (in.Pick(3)) {
                    case 0:
                        fx.FillFourCornerGradient(a, r, c1, c2, c3, c4);
                        fx.FillFourCornerGradient(b, r, c1, c2, c3, c4);
                        break;
                    case 1: {
                        const int direction = in.Pick(3);
                        fx.FillInterlacedGradient(a, r, c1, c2, c3, c4, direction);
                        fx.FillInterlacedGradient(b, r, c1, c2, c3, c4, direction);
                        break;
                    }
                    default: {
                        // For w = 10 the usual width is 0 to 6, past half the canvas; one in four
                        // may be negative or huge.
                        const int width = in.Pick(4) == 0 ? in.Extent(w) : in.Pick(w / 2 + 2);
                        const int style = in.Pick(4);
                        fx.DrawFrame(a, r, c1, c2, c3, c4, width, style);
                        fx.DrawFrame(b, r, c1, c2, c3, c4, width, style);
                        break;
                    }
                }
                break;
            }
            case 9: {
                const RECT r = in.Pick(2) != 0 ? in.Rect(w, h) : RECT{in.Pick(w) - 2, in.Pick(h) - 2, in.Pick(w + 4), in.Pick(h + 4)};
                const int percent = in.Pick(8) == 0 ? in.Extent(100) : in.Pick(101);
                const int which = in.Pick(3);
                for (CDC* dc : {a, b}) {
                    if (which == 0) fx.DesaturatePixels(dc, r, percent);
                    if (which == 1) fx.LightenPixels(dc, r, percent);
                    if (which == 2) fx.DimRedGreenPixels(dc, r, percent);
                }
                break;
            }
            case 10: {  // the surface read directly in the middle of the paint
                SameSurfaces(held, immediate);
                const int x = in.Pick(w), y = in.Pick(h);
                FuzzCheck(held.surface.At(x, y) == immediate.surface.At(x, y), "a direct read differs");
                break;
            }
            case 11: {  // the surface written directly in the middle of the paint
                const int x = in.Pick(w), y = in.Pick(h);
                const COLORREF c = in.Colour() & 0xFFFFFFu;
                held.surface.Put(x, y, c);
                immediate.surface.Put(x, y, c);
                const int left = x - in.Pick(3), right = x + in.Pick(4), bottom = y + in.Pick(3);
                // Clipped to the surface, as left can be negative and right or bottom past the
                // edge. One box serves both surfaces, which have the same size.
                const PixelBox box = IntersectBox(held.surface.Bounds(), left, y, right, bottom);
                // c has only 24 bits, so ~c has bits 24 to 31 set; the surface must drop them for
                // CheckPixels() to pass.
                held.surface.FillBox(box, ~c);
                immediate.surface.FillBox(box, ~c);
                break;
            }
            case 12: {  // a second context on the same surface takes a turn
                // Made on both sides together and kept across steps, even when case 13 replaces
                // dc, so its drawing interleaves with that of the first context.
                for (Side* side : {&held, &immediate})
                    if (!side->other) side->other = side->NewContext();
                const RECT r = in.Rect(w, h);
                const COLORREF from = in.Colour(), to = in.Colour();
                const int direction = in.Pick(4) + 1;
                fx.FillGradient(held.other.get(), r, from, to, direction);
                fx.FillGradient(immediate.other.get(), r, from, to, direction);
                const int x = in.Pick(w), y = in.Pick(h);
                FuzzCheck(held.other->GetPixel(x, y) == immediate.other->GetPixel(x, y),
                          "the second context's GetPixel differs");
                if (in.Pick(2) != 0) {
                    held.other.reset();
                    immediate.other.reset();
                }
                break;
            }
            case 13: {  // the paint ends and another begins
                // The new context is made before the assignment destroys the old one, so for a
                // moment both are on the surface. The pen, clip and saved states of the old one do
                // not carry over.
                held.dc = held.NewContext();
                immediate.dc = immediate.NewContext();
                break;
            }
            case 14: {
                const int x1 = in.Coord(w), y1 = in.Coord(h);
                const int x2 = in.Pick(3) != 0 ? WrapAdd(x1, in.Pick(w + 1) - w / 2) : in.Coord(w);
                // One third are horizontal, one third at 45 degrees and the rest go anywhere: from
                // (10, 20) to x2 = 17 the slanted one ends at y2 = 27.
                const int y2 = in.Pick(3) == 0 ? y1 : in.Pick(2) != 0 ? WrapAdd(y1, WrapSub(x2, x1)) : in.Coord(h);
                const COLORREF c = in.Colour();
                fx.DrawLine(a, x1, y1, x2, y2, c);
                fx.DrawLine(b, x1, y1, x2, y2, c);
                break;
            }
            default: {
                RECT ra, rb;
                FuzzCheck(a->GetClipBox(&ra) == b->GetClipBox(&rb) && ra == rb, "GetClipBox differs");
                FuzzCheck(a->GetBkColor() == b->GetBkColor(), "GetBkColor differs");
                break;
            }
        }
    }
    // Compared here with the contexts alive and again below once they are gone, so drawing that
    // their destruction adds or loses shows as well.
    SameSurfaces(held, immediate);
    held.other.reset();
    immediate.other.reset();
    held.dc.reset();
    immediate.dc.reset();
    SameSurfaces(held, immediate);
    // Checking one surface is enough, since the two were just found equal.
    CheckPixels(held.surface);
    return 0;
}
