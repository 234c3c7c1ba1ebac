#include "vemora/raster/dc.h"

#include "vemora/raster/raster_device.h"

#include <cstdio>
#include <utility>

namespace vemora {

namespace {

const char* BkModeName(int mode) {
    switch (mode) {
        case TRANSPARENT: return "TRANSPARENT";
        case OPAQUE: return "OPAQUE";
        default: return nullptr;
    }
}

}  // namespace

// The longest line, a fill with four 11-character coordinates and an eight-digit colour, takes 72
// characters, so the buffer holds any operation. Colours print in COLORREF order: pure red is
// 0x0000FF.
std::string FormatDcOp(const DcOp& op) {
    char buf[128];
    const auto* a = op.args;
    const unsigned c = op.colour;
    switch (op.kind) {
        case DcOp::Kind::FillSolidRect:
            std::snprintf(buf, sizeof buf, "FillSolidRect %d %d %d %d 0x%06X", a[0], a[1], a[2], a[3], c);
            break;
        case DcOp::Kind::PenLine:
            std::snprintf(buf, sizeof buf, "PenLine %d %d %d %d 0x%06X", a[0], a[1], a[2], a[3], c);
            break;
        case DcOp::Kind::SaveDC: return "SaveDC";
        case DcOp::Kind::SetBkMode:
            // A mode without a name falls through to its number, so the trace still tells it
            // apart.
            if (const char* name = BkModeName(a[0])) return std::string("SetBkMode ") + name;
            std::snprintf(buf, sizeof buf, "SetBkMode %d", a[0]);
            break;
        case DcOp::Kind::ClipRectangle:
            std::snprintf(buf, sizeof buf, "ClipRectangle %d %d %d %d", a[0], a[1], a[2], a[3]);
            break;
        // The level passed to RestoreDC is in the record but is left out of the text.
        case DcOp::Kind::RestoreDC: return "RestoreDC";
        case DcOp::Kind::GetPixel:
            std::snprintf(buf, sizeof buf, "GetPixel %d %d", a[0], a[1]);
            break;
        case DcOp::Kind::SetPixel:
            std::snprintf(buf, sizeof buf, "SetPixel %d %d 0x%06X", a[0], a[1], c);
            break;
        case DcOp::Kind::PtVisible:
            std::snprintf(buf, sizeof buf, "PtVisible %d %d", a[0], a[1]);
            break;
        default: return "?";
    }
    return buf;
}

CDC::CDC(Surface* surface) : CDC(std::make_unique<RasterDevice>(surface)) {}

CDC::CDC(std::unique_ptr<DcDevice> device) : device_(std::move(device)) {}

// A RasterDevice writes out its held drawing as it goes, so the surface must still exist here.
CDC::~CDC() = default;

// The sink keeps the pointer, so the vector must outlive the recording; null turns recording off.
void CDC::SetRecorder(std::vector<DcOp>* ops) {
    if (ops == nullptr)
        recorder_ = nullptr;
    else
        recorder_ = [ops](const DcOp& op) { ops->push_back(op); };
}

void CDC::SetRecorder(std::function<void(const DcOp&)> sink) { recorder_ = std::move(sink); }

// Calling an empty std::function throws, so callers test recorder_ first.
void CDC::Record(DcOp::Kind kind, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                 COLORREF colour) {
    recorder_(DcOp{kind, {a, b, c, d}, colour});
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
    // Extents may be negative: left 10 and right 4 give a width of -6.
    if (rect == nullptr) return;
    FillSolidRect(rect->left, rect->top, WrapSub(rect->right, rect->left),
                  WrapSub(rect->bottom, rect->top), colour);
}

void CDC::FillSolidRects(const FillRun& run, const COLORREF* colours) {
    if (run.count == 0) return;
    // A run is traced as single fills, though the device gets it in one call.
    if (recorder_)
        for (std::size_t i = 0; i < run.count; ++i)
            Record(DcOp::Kind::FillSolidRect, run.X(i), run.Y(i), run.cx, run.cy, colours[i]);
    device_->FillSolidRects(run, colours);
}

void CDC::FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count) {
    if (recorder_)
        for (std::size_t r = 0; r < count; ++r)
            for (std::size_t i = 0; i < runs[r].count; ++i)
                Record(DcOp::Kind::FillSolidRect, runs[r].X(i), runs[r].Y(i), runs[r].cx, runs[r].cy, colours[r][i]);
    device_->FillSolidRectRuns(runs, colours, count);
}

// The device reports what it saw of each pixel, so the record is that of the
// walk, in its order, whichever order the device worked in.
void CDC::RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables) {
    if (!recorder_) {
        device_->RecolourPixels(walked, askVisible, tables, nullptr);
        return;
    }
    std::vector<COLORREF> seen;
    device_->RecolourPixels(walked, askVisible, tables, &seen);
    const std::int64_t width = std::int64_t{walked.right} - walked.left;
    // The device may leave seen empty for an empty rectangle.
    if (width <= 0 || walked.bottom <= walked.top) return;
    for (std::int64_t x = walked.left; x < walked.right; ++x) {
        for (std::int64_t y = walked.top; y < walked.bottom; ++y) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            if (askVisible) Record(DcOp::Kind::PtVisible, px, py);
            // seen is stored by rows although the walk goes down columns: with walked (10, 20, 13,
            // 22), pixel (11, 21) is at 1 * 3 + 1 = 4.
            const COLORREF old = seen[static_cast<std::size_t>((y - walked.top) * width + (x - walked.left))];
            // A skipped pixel leaves at most its visibility query in the trace.
            if (old == kSkippedPixel) continue;
            Record(DcOp::Kind::GetPixel, px, py);
            Record(DcOp::Kind::SetPixel, px, py, 0, 0, tables.Apply(old));
        }
    }
}

BOOL CDC::LineTo(int x, int y) {
    if (recorder_) {
        // The start must be read before drawing, since LineTo moves the current position to (x,
        // y).
        const POINT from = device_->GetCurrentPosition();
        Record(DcOp::Kind::PenLine, from.x, from.y, x, y, device_->GetPenColour());
    }
    return device_->LineTo(x, y);
}

int CDC::SaveDC() {
    if (recorder_) Record(DcOp::Kind::SaveDC);
    return device_->SaveDC();
}

BOOL CDC::RestoreDC(int savedDC) {
    if (recorder_) Record(DcOp::Kind::RestoreDC, savedDC);
    return device_->RestoreDC(savedDC);
}

BOOL CDC::BeginPath() { return device_->BeginPath(); }

BOOL CDC::EndPath() { return device_->EndPath(); }

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    return device_->Rectangle(left, top, right, bottom);
}

// The trace names the rectangle a selected path held, as the clip it became.
BOOL CDC::SelectClipPath(int mode) {
    RECT path{0, 0, 0, 0};
    const bool hasRect = recorder_ && device_->ClosedPathRectangle(&path);
    const BOOL selected = device_->SelectClipPath(mode);
    // A failed selection leaves no entry, as the clip did not come from this path.
    if (selected && hasRect)
        Record(DcOp::Kind::ClipRectangle, path.left, path.top, path.right, path.bottom);
    return selected;
}

int CDC::SetBkMode(int mode) {
    if (recorder_) Record(DcOp::Kind::SetBkMode, mode);
    return device_->SetBkMode(mode);
}

}  // namespace vemora
