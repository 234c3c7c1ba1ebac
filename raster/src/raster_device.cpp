#include "vemora/raster/raster_device.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "column_batch.h"
#include "held_drawing.h"
#include "pixel_kernels.h"

namespace vemora {

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// Which way a step whose exact minor offset lies halfway between two pixels
// rounds: the platform sends it to the smaller minor coordinate, so towards
// the start (1) when the line moves to larger minor coordinates and away from
// it (0) otherwise, whichever way the line runs along its major axis.
int TieBias(i64 minorDelta) { return minorDelta > 0 ? 1 : 0; }

// The minor offset of step i of a line `major` steps long that moves `minor`
// pixels across (0 <= minor <= major < 2^32):
//   offset(i) = floor((2*i*minor + major - bias) / (2*major)).
// With i*minor = q*major + r this is q, plus 1 when 2r >= major + bias, so
// every intermediate fits 64 bits.
struct MinorRounding {
    i64 major, minor;
    int bias;

    MinorRounding(i64 majorSteps, i64 minorSteps, int tieBias)
        : major(majorSteps), minor(minorSteps), bias(tieBias) {}

    struct Position {
        i64 offset;
        // The remainder of the offset's division less 2 * major, so it lies
        // in [-2 * major, 0) and reaching 0 means the offset moves on.
        i64 error;
    };

    Position At(i64 step) const {
        const u64 product = static_cast<u64>(step) * static_cast<u64>(minor);
        const auto q = static_cast<i64>(product / static_cast<u64>(major));
        const auto r = static_cast<i64>(product % static_cast<u64>(major));
        i64 error = 2 * r - major - bias;
        if (error >= 0) return Position{q + 1, error - 2 * major};
        return Position{q, error};
    }

    // Moves the error one step on; true when the offset grows by one.
    bool Advance(i64& error) const {
        error += 2 * minor;
        if (error < 0) return false;
        error -= 2 * major;
        return true;
    }

    // The first step whose offset is at least k, for 1 <= k <= minor: the
    // least i with i*minor >= (k - 1)*major + ceil((major + bias) / 2).
    i64 FirstStepReaching(i64 k) const {
        const u64 threshold = static_cast<u64>(k - 1) * static_cast<u64>(major) +
                              static_cast<u64>((major + bias + 1) / 2);
        return static_cast<i64>((threshold + static_cast<u64>(minor) - 1) / static_cast<u64>(minor));
    }
};

}  // namespace

class RasterDevice::Impl final : private HeldWrites {
public:
    struct State {
        PixelBox clip;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        CPen* selectedPen = nullptr;
        GdiObjectData pen{PS_SOLID, 1, RGB(0, 0, 0)};
        POINT position{0, 0};
    };

    Impl(Surface* target, PixelRows borrowed, PixelBox bounds, Drawing drawing)
        : surface(target), rows(borrowed), limit(bounds) {
        state.clip = limit;
        stockPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        state.selectedPen = &stockPen;
        if (drawing == Drawing::Held) held = std::make_unique<HeldDrawing>();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Flush(); }

    void Flush() {
        if (held && !held->Empty()) WriteOut();
    }

    // The pixels, with everything held before written out: a surface's gate
    // sees to that, borrowed memory has only this device to wait for.
    PixelRows Pixels() {
        if (surface != nullptr) return surface->Access();
        Flush();
        return rows;
    }
    // Drawing has just been held: a surface must know whom to ask for it.
    void Holding() {
        if (surface != nullptr) surface->Hold(this);
    }

    // A clipped, non-empty box: held when it can be, otherwise drawn at once,
    // after what is held.
    void PlaceBox(const PixelBox& box, COLORREF colour) {
        if (held && held->HoldFill(box, colour)) {
            Holding();
            return;
        }
        const PixelRows pixels = Pixels();
        const auto width = static_cast<std::size_t>(box.right - box.left);
        FillRows(pixels.Row(box.top) + box.left, pixels.stride, static_cast<std::size_t>(box.bottom - box.top), width,
                 &colour, 0);
    }

    // Whether rows of this width go through the streaming loops: when the
    // device covers a picture far larger than the caches.
    bool Streams(std::size_t width) const {
        const auto area = static_cast<std::uint64_t>(limit.right - limit.left) *
                          static_cast<std::uint64_t>(limit.bottom - limit.top);
        return width >= kStreamingRow && !limit.Empty() && area >= kStreamingArea;
    }
    // rows rows of n pixels from first, stride apart: row k in
    // colours[k * colourStep], or each a copy of src. Streamed row by row
    // where Streams says so, side by side by the level's kernels otherwise.
    void FillRows(COLORREF* first, std::ptrdiff_t stride, std::size_t rows, std::size_t n, const COLORREF* colours,
                  std::size_t colourStep) {
        const PixelKernels& kernels = ActivePixelKernels();
        if (!Streams(n)) {
            kernels.fillRows(first, stride, rows, n, colours, colourStep);
            return;
        }
        for (std::size_t k = 0; k < rows; ++k, first += stride)
            kernels.fillStreaming(first, n, colours[k * colourStep] & 0x00FFFFFFu);
        Streamed();
    }
    void CopyRows(COLORREF* first, std::ptrdiff_t stride, std::size_t rows, const COLORREF* src, std::size_t n) {
        const PixelKernels& kernels = ActivePixelKernels();
        if (!Streams(n)) {
            kernels.copyRows(first, stride, rows, src, 0, n);
            return;
        }
        for (std::size_t k = 0; k < rows; ++k, first += stride) kernels.copyStreaming(first, src, n);
        Streamed();
    }
    // Streamed stores are ordered for everyone else by a fence: after the
    // operation, or once after a whole batch of runs, whose rows may each be
    // a call of their own.
    void Streamed() {
        if (fenceLater)
            unfenced = true;
        else
            ActivePixelKernels().finishStreaming();
    }
    struct FenceAfter {
        explicit FenceAfter(Impl& impl) : d(impl) { d.fenceLater = true; }
        FenceAfter(const FenceAfter&) = delete;
        FenceAfter& operator=(const FenceAfter&) = delete;
        ~FenceAfter() {
            d.fenceLater = false;
            if (d.unfenced) ActivePixelKernels().finishStreaming();
            d.unfenced = false;
        }
        Impl& d;
    };

    void DrawPenLine(i64 x1, i64 y1, i64 x2, i64 y2, COLORREF colour);

    Surface* surface;  // null when the pixels are borrowed
    PixelRows rows;    // the borrowed pixels
    PixelBox limit;    // what the device may touch at all
    State state;
    std::vector<State> saved;
    CPen stockPen;
    bool pathOpen = false;
    bool pathClosed = false;
    bool pathHasRect = false;
    RECT pathRect{0, 0, 0, 0};
    std::unique_ptr<HeldDrawing> held;  // null when every operation is applied at once
    ColumnBatch columns;                 // within FillSolidRectRuns only
    bool fenceLater = false;             // streamed stores fenced by a FenceAfter
    bool unfenced = false;               // some made since

private:
    void WriteOut() override {
        if (surface == nullptr) {
            held->WriteOut(rows);
            return;
        }
        surface->Release(this);
        held->WriteOut(surface->Access());
    }
};

RasterDevice::RasterDevice(Surface* surface, Drawing drawing)
    : impl_(std::make_unique<Impl>(surface, PixelRows{}, surface->Bounds(), drawing)) {}

RasterDevice::RasterDevice(PixelRows pixels, PixelBox bounds, Drawing drawing)
    : impl_(std::make_unique<Impl>(nullptr, pixels, bounds, drawing)) {}

RasterDevice::~RasterDevice() = default;

Surface* RasterDevice::GetSurface() { return impl_->surface; }

void RasterDevice::Flush() { impl_->Flush(); }

void RasterDevice::LimitToUpdateRect(const RECT& update) {
    Impl& d = *impl_;
    d.limit = IntersectBox(d.limit, update.left, update.top, update.right, update.bottom);
    d.state.clip = IntersectBox(d.state.clip, d.limit.left, d.limit.top, d.limit.right, d.limit.bottom);
    for (Impl::State& s : d.saved)
        s.clip = IntersectBox(s.clip, d.limit.left, d.limit.top, d.limit.right, d.limit.bottom);
}

void RasterDevice::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    Impl& d = *impl_;
    d.state.bkColor = colour;
    // Extents are added in 64 bits: the rectangle is exactly the one asked
    // for, never a wrapped-around one.
    i64 x0 = x, x1 = i64{x} + cx, y0 = y, y1 = i64{y} + cy;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const PixelBox box = IntersectBox(d.state.clip, x0, y0, x1, y1);
    if (!box.Empty()) d.PlaceBox(box, colour & 0x00FFFFFFu);
}

namespace {

// The i in [0, count) for which first + i * step (step >= 1) lies in [lo, hi).
std::pair<i64, i64> StepsWithin(i64 first, i64 step, i64 count, i64 lo, i64 hi) {
    i64 begin = 0, end = count;
    if (first < lo) begin = std::max(begin, (lo - first + step - 1) / step);
    if (hi <= first) return {0, 0};
    end = std::min(end, (hi - 1 - first) / step + 1);
    return {begin, std::max(begin, end)};
}

}  // namespace

// Runs of rows one pixel high and of columns one pixel wide, the band
// painters' lines, are placed whole: clipped once, then written row by row,
// or held when they are single pixels down a column (a strip) or along a row
// behind held drawing. Any other run is taken call by call.
void RasterDevice::FillSolidRects(const FillRun& run, const COLORREF* colours) {
    if (run.count == 0) return;
    Impl& d = *impl_;
    const bool rows = run.dx == 0 && run.dy >= 1 && run.cy == 1 && run.cx >= 1;
    const bool columns = run.dy == 0 && run.dx >= 1 && run.cx == 1 && run.cy >= 1;
    if (!rows && !columns) {
        DcDevice::FillSolidRects(run, colours);
        return;
    }
    d.state.bkColor = colours[run.count - 1];
    const PixelBox& clip = d.state.clip;
    const auto count = static_cast<i64>(run.count);
    if (rows) {
        const i64 left = std::max<i64>(run.x, clip.left), right = std::min<i64>(i64{run.x} + run.cx, clip.right);
        const auto [first, end] = StepsWithin(run.y, run.dy, count, clip.top, clip.bottom);
        if (left >= right || first >= end) return;
        const auto n = static_cast<std::size_t>(end - first);
        const int top = run.Y(static_cast<std::size_t>(first));
        if (run.cx == 1 && run.dy == 1 && d.held &&
            d.held->HoldColumn(static_cast<int>(left), top, n, colours + first)) {
            d.Holding();
            return;
        }
        const PixelRows pixels = d.Pixels();
        d.FillRows(pixels.Row(top) + left, pixels.stride * run.dy, n, static_cast<std::size_t>(right - left),
                   colours + first, 1);
        return;
    }
    const i64 top = std::max<i64>(run.y, clip.top), bottom = std::min<i64>(i64{run.y} + run.cy, clip.bottom);
    const auto [first, end] = StepsWithin(run.x, run.dx, count, clip.left, clip.right);
    if (top >= bottom || first >= end) return;
    const auto n = static_cast<std::size_t>(end - first);
    const int left = run.X(static_cast<std::size_t>(first));
    // Pixels along a row wait behind held drawing; columns every other pixel
    // are held, so a second set filling their gaps turns both into one copy
    // per row.
    if (d.held && ((run.cy == 1 && !d.held->Empty()) || (run.cy > 1 && run.dx == 2)) &&
        d.held->HoldRows(left, static_cast<int>(top), static_cast<int>(bottom), run.dx, n, colours + first)) {
        d.Holding();
        return;
    }
    const PixelRows pixels = d.Pixels();
    const COLORREF* shown = colours + first;
    if (run.dx == 1) {  // each row a copy of the visible colours
        d.CopyRows(pixels.Row(static_cast<int>(top)) + left, pixels.stride, static_cast<std::size_t>(bottom - top), shown,
                   n);
        return;
    }
    const auto step = static_cast<std::size_t>(run.dx);
    for (i64 y = top; y < bottom; ++y) {
        COLORREF* row = pixels.Row(static_cast<int>(y)) + left;
        for (std::size_t i = 0; i < n; ++i) row[i * step] = shown[i] & 0x00FFFFFFu;
    }
}

// Single pixels down a column wait until the batch is done, or until a run
// would paint over them, and then go side by side with their neighbours;
// every other run is carried out as it comes.
void RasterDevice::FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count) {
    Impl& d = *impl_;
    const Impl::FenceAfter fence(d);
    if (!d.held) {
        DcDevice::FillSolidRectRuns(runs, colours, count);
        return;
    }
    ColumnBatch& columns = d.columns;
    for (std::size_t r = 0; r < count; ++r) {
        const FillRun& run = runs[r];
        if (run.count == 0) continue;
        const bool pixelColumn = run.dx == 0 && run.dy == 1 && run.cx == 1 && run.cy == 1;
        if (!pixelColumn) {
            if (!columns.MayGoAhead(run, colours[r])) columns.WriteOut(d.Pixels(), d.held->Tally());
            FillSolidRects(run, colours[r]);
            continue;
        }
        d.state.bkColor = colours[r][run.count - 1];
        const PixelBox& clip = d.state.clip;
        const auto [first, end] = StepsWithin(run.y, 1, static_cast<i64>(run.count), clip.top, clip.bottom);
        if (run.x < clip.left || run.x >= clip.right || first >= end) continue;
        const int top = run.Y(static_cast<std::size_t>(first));
        const int bottom = static_cast<int>(top + (end - first));
        if (columns.AddColumn(run.x, top, bottom, colours[r] + first)) continue;
        columns.WriteOut(d.Pixels(), d.held->Tally());
        columns.AddColumn(run.x, top, bottom, colours[r] + first);
    }
    if (!columns.Empty()) columns.WriteOut(d.Pixels(), d.held->Tally());
}

CPen* RasterDevice::SelectObject(CPen* pen) {
    GdiObjectData data{};
    if (pen == nullptr || !GetPenData(pen->m_hObject, &data)) return nullptr;
    Impl::State& state = impl_->state;
    CPen* previous = state.selectedPen;
    state.selectedPen = pen;
    state.pen = data;  // a copy: drawing never goes through the handle
    return previous;
}

POINT RasterDevice::MoveTo(int x, int y) {
    const POINT previous = impl_->state.position;
    impl_->state.position = POINT{x, y};
    return previous;
}

BOOL RasterDevice::LineTo(int x, int y) {
    Impl::State& state = impl_->state;
    const POINT from = state.position;
    if (state.pen.penStyle != PS_NULL) impl_->DrawPenLine(from.x, from.y, x, y, state.pen.colour);
    state.position = POINT{x, y};
    return TRUE;
}

POINT RasterDevice::GetCurrentPosition() const { return impl_->state.position; }
COLORREF RasterDevice::GetPenColour() const { return impl_->state.pen.colour; }

// Draws the pixels of the line from (x1, y1) towards (x2, y2), end point
// excluded: one pixel for each of the `major` steps along the longer axis,
// the shorter (minor) axis moving by `minor` in all. Step i lies on the minor
// offset i * minor / major rounded to the nearest pixel, halves towards the
// smaller coordinate, a 45-degree line thus covering exactly
// (x1 + i*sx, y1 + i*sy). The visible run of steps is found analytically, so
// cost follows the visible pixels, not the line's length. All products stay
// below 2^64: coordinates are 32-bit, so major < 2^32.
void RasterDevice::Impl::DrawPenLine(i64 x1, i64 y1, i64 x2, i64 y2, COLORREF colour) {
    const PixelBox clip = state.clip;
    if (clip.Empty() || (x1 == x2 && y1 == y2)) return;

    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const i64 majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const i64 majorDelta = xMajor ? x2 - x1 : y2 - y1, minorDelta = xMajor ? y2 - y1 : x2 - x1;
    const MinorRounding rounding(std::abs(majorDelta), std::abs(minorDelta),
                                 TieBias(minorDelta));
    const i64 majorSign = majorDelta < 0 ? -1 : 1, minorSign = minorDelta < 0 ? -1 : 1;
    const i64 majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
    const i64 minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;

    // Steps in [0, major) whose major coordinate lies in [majorLo, majorHi).
    i64 first = 0, last = rounding.major - 1;
    if (majorSign > 0) {
        first = std::max(first, majorLo - majorStart);
        last = std::min(last, majorHi - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorHi - 1));
        last = std::min(last, majorStart - majorLo);
    }
    // ... and whose minor offset lies in [offsetLo, offsetHi].
    const i64 offsetLo = minorSign > 0 ? minorLo - minorStart : minorStart - (minorHi - 1);
    const i64 offsetHi = minorSign > 0 ? minorHi - 1 - minorStart : minorStart - minorLo;
    if (offsetLo > rounding.minor || offsetHi < 0) return;
    if (offsetLo > 0) first = std::max(first, rounding.FirstStepReaching(offsetLo));
    if (offsetHi < rounding.minor) last = std::min(last, rounding.FirstStepReaching(offsetHi + 1) - 1);
    if (first > last) return;

    if (rounding.minor == 0) {  // straight pen line: one span
        const i64 a = majorStart + majorSign * first, b = majorStart + majorSign * last;
        const i64 lo = std::min(a, b), hi = std::max(a, b);
        const PixelBox box = xMajor ? IntersectBox(clip, lo, minorStart, hi + 1, minorStart + 1)
                                    : IntersectBox(clip, minorStart, lo, minorStart + 1, hi + 1);
        if (!box.Empty()) PlaceBox(box, colour & 0x00FFFFFFu);
        return;
    }

    const i64 xStart = xMajor ? majorStart : minorStart, yStart = xMajor ? minorStart : majorStart;
    const i64 xSign = xMajor ? majorSign : minorSign, ySign = xMajor ? minorSign : majorSign;
    if (held && rounding.minor == rounding.major) {
        // 45 degrees: step i lies exactly on (xStart + i*xSign, yStart + i*ySign),
        // one pixel per row, held back as such.
        const i64 topStep = ySign > 0 ? first : last;
        const i64 rows = last - first + 1;
        const auto top = static_cast<int>(yStart + ySign * topStep);
        if (held->HoldDiagonal(top, static_cast<int>(rows), static_cast<int>(xStart + xSign * topStep),
                               static_cast<int>(xSign * ySign), colour & 0x00FFFFFFu)) {
            Holding();
            return;
        }
    }

    // Bresenham from the first visible step: offset and error carried along.
    const PixelRows pixels = Pixels();
    auto [offset, error] = rounding.At(first);
    const COLORREF c = colour & 0x00FFFFFFu;
    for (i64 step = first; step <= last; ++step) {
        const i64 u = majorStart + majorSign * step, v = minorStart + minorSign * offset;
        if (xMajor)
            pixels.Row(static_cast<int>(v))[u] = c;
        else
            pixels.Row(static_cast<int>(u))[v] = c;
        if (rounding.Advance(error)) ++offset;
    }
}

int RasterDevice::SaveDC() {
    impl_->saved.push_back(impl_->state);
    return static_cast<int>(impl_->saved.size());
}

BOOL RasterDevice::RestoreDC(int savedDC) {
    std::vector<Impl::State>& saved = impl_->saved;
    const i64 depth = static_cast<i64>(saved.size());
    const i64 level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    impl_->state = saved[static_cast<std::size_t>(level - 1)];
    saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

BOOL RasterDevice::BeginPath() {
    impl_->pathOpen = true;
    impl_->pathClosed = false;
    impl_->pathHasRect = false;
    return TRUE;
}

BOOL RasterDevice::EndPath() {
    if (!impl_->pathOpen) return FALSE;
    impl_->pathOpen = false;
    impl_->pathClosed = true;
    return TRUE;
}

BOOL RasterDevice::Rectangle(int left, int top, int right, int bottom) {
    if (!impl_->pathOpen) return FALSE;
    impl_->pathRect = RECT{left, top, right, bottom};
    impl_->pathHasRect = true;
    return TRUE;
}

bool RasterDevice::ClosedPathRectangle(RECT* rect) const {
    if (!impl_->pathClosed || !impl_->pathHasRect) return false;
    if (rect != nullptr) *rect = impl_->pathRect;
    return true;
}

BOOL RasterDevice::SelectClipPath(int mode) {
    Impl& d = *impl_;
    if (!d.pathClosed || (mode != RGN_AND && mode != RGN_COPY)) return FALSE;
    d.pathClosed = false;  // selecting a path uses it up
    if (!d.pathHasRect) {
        d.state.clip = PixelBox{};  // an empty path admits nothing
        return TRUE;
    }
    // Without a pen, Rectangle covers l <= x < r - 1, t <= y < b - 1.
    const RECT r = d.pathRect;
    const PixelBox& base = mode == RGN_AND ? d.state.clip : d.limit;
    d.state.clip = IntersectBox(base, r.left, r.top, i64{r.right} - 1, i64{r.bottom} - 1);
    return TRUE;
}

int RasterDevice::SetBkMode(int mode) {
    const int previous = impl_->state.bkMode;
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    impl_->state.bkMode = mode;
    return previous;
}

int RasterDevice::GetBkMode() const { return impl_->state.bkMode; }

COLORREF RasterDevice::SetBkColor(COLORREF colour) {
    const COLORREF previous = impl_->state.bkColor;
    impl_->state.bkColor = colour;
    return previous;
}

COLORREF RasterDevice::GetBkColor() const { return impl_->state.bkColor; }

COLORREF RasterDevice::GetPixel(int x, int y) {
    if (!impl_->state.clip.Contains(x, y)) return CLR_INVALID;
    return impl_->Pixels().Row(y)[x];
}

COLORREF RasterDevice::SetPixel(int x, int y, COLORREF colour) {
    if (!impl_->state.clip.Contains(x, y)) return CLR_INVALID;
    impl_->Pixels().Row(y)[x] = colour & 0x00FFFFFFu;
    return colour & 0x00FFFFFFu;
}

BOOL RasterDevice::PtVisible(int x, int y) { return impl_->state.clip.Contains(x, y) ? TRUE : FALSE; }

// Every pixel depends only on itself, so the walk goes row by row, in memory
// order. The clip is a rectangle: a pixel inside it is visible, one outside
// is turned away by PtVisible or reads as CLR_INVALID and takes no write.
void RasterDevice::RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables,
                                  std::vector<COLORREF>* seen) {
    const i64 width = i64{walked.right} - walked.left, height = i64{walked.bottom} - walked.top;
    if (width <= 0 || height <= 0) return;
    if (seen != nullptr)
        seen->assign(static_cast<std::size_t>(width * height), askVisible ? kSkippedPixel : CLR_INVALID);
    const PixelBox box = IntersectBox(impl_->state.clip, walked.left, walked.top, walked.right, walked.bottom);
    if (box.Empty()) return;
    const PixelRows pixels = impl_->Pixels();
    const auto n = static_cast<std::size_t>(box.right - box.left);
    // All rows go to the kernels in one call, so what the walk sees is taken
    // first; rows are apart, so the order changes nothing.
    if (seen != nullptr)
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(pixels.Row(y) + box.left, n,
                        seen->data() + (i64{y} - walked.top) * width + (box.left - walked.left));
    RecolourRows(pixels.Row(box.top) + box.left, pixels.stride, static_cast<std::size_t>(box.bottom - box.top), n,
                 tables);
}

int RasterDevice::GetClipBox(RECT* rect) const {
    const PixelBox& c = impl_->state.clip;
    if (rect != nullptr) *rect = c.Empty() ? RECT{0, 0, 0, 0} : RECT{c.left, c.top, c.right, c.bottom};
    return c.Empty() ? NULLREGION : SIMPLEREGION;
}

}  // namespace vemora
