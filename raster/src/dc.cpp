#include "vemora/raster/dc.h"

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
            if (const char* name = BkModeName(a[0])) return std::string("SetBkMode ") + name;
            std::snprintf(buf, sizeof buf, "SetBkMode %d", a[0]);
            break;
        case DcOp::Kind::ClipRectangle:
            std::snprintf(buf, sizeof buf, "ClipRectangle %d %d %d %d", a[0], a[1], a[2], a[3]);
            break;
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

CDC::CDC(std::unique_ptr<DcDevice> device)
    : device_(std::move(device)), raster_(dynamic_cast<RasterDevice*>(device_.get())), fast_(raster_) {}

CDC::~CDC() = default;

void CDC::SetRecorder(std::vector<DcOp>* ops) {
    if (ops == nullptr)
        recorder_ = nullptr;
    else
        recorder_ = [ops](const DcOp& op) { ops->push_back(op); };
    RecorderChanged();
}

void CDC::SetRecorder(std::function<void(const DcOp&)> sink) {
    recorder_ = std::move(sink);
    RecorderChanged();
}

// A recorded context applies every operation as it comes: what was held back
// before the recording starts is written out first.
void CDC::RecorderChanged() {
    const bool recording = static_cast<bool>(recorder_);
    if (raster_ != nullptr) raster_->SetDeferring(!recording);
    fast_ = recording ? nullptr : raster_;
}

void CDC::Record(DcOp::Kind kind, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                 COLORREF colour) {
    if (recorder_) recorder_(DcOp{kind, {a, b, c, d}, colour});
}

void CDC::FillSolidRectRecorded(int x, int y, int cx, int cy, COLORREF colour) {
    Record(DcOp::Kind::FillSolidRect, x, y, cx, cy, colour);
    device_->FillSolidRect(x, y, cx, cy, colour);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
    if (rect == nullptr) return;
    FillSolidRect(rect->left, rect->top, WrapSub(rect->right, rect->left),
                  WrapSub(rect->bottom, rect->top), colour);
}

BOOL CDC::LineTo(int x, int y) {
    if (recorder_) {
        const POINT from = device_->GetCurrentPosition();
        Record(DcOp::Kind::PenLine, from.x, from.y, x, y, device_->GetPenColour());
    }
    return device_->LineTo(x, y);
}

int CDC::SaveDC() {
    Record(DcOp::Kind::SaveDC);
    return device_->SaveDC();
}

BOOL CDC::RestoreDC(int savedDC) {
    Record(DcOp::Kind::RestoreDC, savedDC);
    return device_->RestoreDC(savedDC);
}

BOOL CDC::BeginPath() {
    pathOpen_ = true;
    pathHasRect_ = false;
    return device_->BeginPath();
}

BOOL CDC::EndPath() {
    pathOpen_ = false;
    return device_->EndPath();
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (pathOpen_) {
        pathRect_ = RECT{left, top, right, bottom};
        pathHasRect_ = true;
    }
    return device_->Rectangle(left, top, right, bottom);
}

BOOL CDC::SelectClipPath(int mode) {
    const bool hadRect = pathHasRect_;
    const BOOL selected = device_->SelectClipPath(mode);
    pathHasRect_ = false;
    if (selected && hadRect)
        Record(DcOp::Kind::ClipRectangle, pathRect_.left, pathRect_.top, pathRect_.right,
               pathRect_.bottom);
    return selected;
}

int CDC::SetBkMode(int mode) {
    Record(DcOp::Kind::SetBkMode, mode);
    return device_->SetBkMode(mode);
}

COLORREF CDC::GetPixelRecorded(int x, int y) {
    Record(DcOp::Kind::GetPixel, x, y);
    return device_->GetPixel(x, y);
}

COLORREF CDC::SetPixelRecorded(int x, int y, COLORREF colour) {
    Record(DcOp::Kind::SetPixel, x, y, 0, 0, colour);
    return device_->SetPixel(x, y, colour);
}

BOOL CDC::PtVisibleRecorded(int x, int y) {
    Record(DcOp::Kind::PtVisible, x, y);
    return device_->PtVisible(x, y);
}

}  // namespace vemora
