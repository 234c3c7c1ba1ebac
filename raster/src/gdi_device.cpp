#include "vemora/raster/gdi_device.h"

#include <algorithm>
#include <utility>

namespace vemora {

namespace {

using i64 = std::int64_t;

// GDI reads bits 24 to 31 of a colour as a palette selection; the effects'
// colours are plain RGB, whatever those bits hold, as the raster takes them.
COLORREF PlainRgb(COLORREF colour) { return colour & 0x00FFFFFFu; }

}  // namespace

GdiDevice::GdiDevice(HDC dc) : dc_(dc), baseLevel_(::SaveDC(dc)) {
    bkColour_ = ::GetBkColor(dc_);
    ::RECT box{};
    const int kind = ::GetClipBox(dc_, &box);
    if (kind == SIMPLEREGION || kind == COMPLEXREGION)
        limit_ = PixelBox{box.left, box.top, box.right, box.bottom};
    // The clip region the context came with (a paint's update region, say)
    // joins the meta region, so no clip path selected later widens it.
    ::SetMetaRgn(dc_);
    stockPen_.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    if (::SelectObject(dc_, reinterpret_cast<::HGDIOBJ>(stockPen_.m_hObject)) != nullptr)
        selectedPen_ = &stockPen_;
}

GdiDevice::~GdiDevice() {
    // Also deselects our pens, so they can be deleted.
    if (baseLevel_ > 0) ::RestoreDC(dc_, baseLevel_);
    for (const auto& entry : plainPens_) ::DeleteObject(entry.second);
}

void GdiDevice::ApplyLimit() {
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = ::GetClipRgn(dc_, clip) == 1;
    HRGN limit = ::CreateRectRgn(limit_.left, limit_.top, limit_.right, limit_.bottom);
    ::SelectClipRgn(dc_, limit);
    ::SetMetaRgn(dc_);  // meta region &= limit; the clip region is reset
    ::SelectClipRgn(dc_, hadClip ? clip : nullptr);
    ::DeleteObject(limit);
    ::DeleteObject(clip);
}

void GdiDevice::LimitToUpdateRect(const RECT& update) {
    limit_ = IntersectBox(limit_, update.left, update.top, update.right, update.bottom);
    limited_ = true;
    ApplyLimit();
}

void GdiDevice::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    SetBkColor(colour);
    // The rectangle asked for, its extents added in 64 bits, then cut to what
    // the device can touch at all: GDI's own coordinates are 32-bit.
    i64 x0 = x, x1 = i64{x} + cx, y0 = y, y1 = i64{y} + cy;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const PixelBox box = IntersectBox(limit_, x0, y0, x1, y1);
    if (box.Empty()) return;
    const ::RECT rect{box.left, box.top, box.right, box.bottom};
    ::ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

CPen* GdiDevice::SelectObject(CPen* pen) {
    GdiObjectData data{};
    if (pen == nullptr || !GetPenData(pen->m_hObject, &data)) return nullptr;
    if (::SelectObject(dc_, PenFor(pen->m_hObject, data)) == nullptr) return nullptr;
    CPen* previous = selectedPen_;
    selectedPen_ = pen;
    pen_ = data;
    return previous;
}

::HGDIOBJ GdiDevice::PenFor(HGDIOBJ pen, const GdiObjectData& data) {
    const auto own = reinterpret_cast<::HGDIOBJ>(pen);  // pens are the platform's objects
    if (PlainRgb(data.colour) == data.colour) return own;
    for (const auto& [colour, substitute] : plainPens_)
        if (colour == data.colour) return substitute;
    ::HPEN substitute = ::CreatePen(data.penStyle, data.penWidth, PlainRgb(data.colour));
    if (substitute == nullptr) return own;
    plainPens_.emplace_back(data.colour, substitute);
    return substitute;
}

POINT GdiDevice::MoveTo(int x, int y) {
    ::POINT previous{0, 0};
    ::MoveToEx(dc_, x, y, &previous);
    return FromWin32(previous);
}

BOOL GdiDevice::LineTo(int x, int y) { return ::LineTo(dc_, x, y); }

POINT GdiDevice::GetCurrentPosition() const {
    ::POINT position{0, 0};
    ::GetCurrentPositionEx(dc_, &position);
    return FromWin32(position);
}

int GdiDevice::SaveDC() {
    if (::SaveDC(dc_) <= 0) return 0;
    saved_.push_back(Saved{selectedPen_, pen_, bkColour_});
    return static_cast<int>(saved_.size());
}

BOOL GdiDevice::RestoreDC(int savedDC) {
    const i64 depth = static_cast<i64>(saved_.size());
    const i64 level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    if (!::RestoreDC(dc_, baseLevel_ + static_cast<int>(level))) return FALSE;
    const Saved& state = saved_[static_cast<std::size_t>(level - 1)];
    selectedPen_ = state.selectedPen;
    pen_ = state.pen;
    bkColour_ = state.bkColour;
    saved_.resize(static_cast<std::size_t>(level - 1));
    // A state saved before the update rectangle came would bring back a
    // wider meta region.
    if (limited_) ApplyLimit();
    return TRUE;
}

BOOL GdiDevice::BeginPath() {
    pathOpen_ = true;
    pathClosed_ = false;
    pathHasRect_ = false;
    return ::BeginPath(dc_);
}

BOOL GdiDevice::EndPath() {
    if (!pathOpen_) return FALSE;
    pathOpen_ = false;
    pathClosed_ = ::EndPath(dc_) != FALSE;
    return pathClosed_ ? TRUE : FALSE;
}

BOOL GdiDevice::Rectangle(int left, int top, int right, int bottom) {
    if (!pathOpen_) return FALSE;
    if (pathHasRect_) {  // the path holds the latest rectangle only
        ::AbortPath(dc_);
        ::BeginPath(dc_);
    }
    pathHasRect_ = true;
    pathRect_ = RECT{left, top, right, bottom};
    // GDI would normalise an inverted rectangle; the effects rely on such a
    // path enclosing nothing (their band walks are bounded by it), so it is
    // left out and the path stays empty.
    if (right < left || bottom < top) return TRUE;
    return ::Rectangle(dc_, left, top, right, bottom);
}

bool GdiDevice::ClosedPathRectangle(RECT* rect) const {
    if (!pathClosed_ || !pathHasRect_) return false;
    if (rect != nullptr) *rect = pathRect_;
    return true;
}

BOOL GdiDevice::SelectClipPath(int mode) {
    if (!pathClosed_ || (mode != RGN_AND && mode != RGN_COPY)) return FALSE;
    pathClosed_ = false;  // selecting a path uses it up
    if (::SelectClipPath(dc_, mode)) return TRUE;
    // GDI refuses a path that encloses no pixel (a rectangle of no width or
    // no height). Such a path admits nothing: the clip becomes empty, as the
    // effects expect of a band painter's path over an empty rectangle.
    ::AbortPath(dc_);
    HRGN nothing = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::ExtSelectClipRgn(dc_, nothing, RGN_AND);
    ::DeleteObject(nothing);
    return kind == ERROR ? FALSE : TRUE;
}

int GdiDevice::SetBkMode(int mode) { return ::SetBkMode(dc_, mode); }
int GdiDevice::GetBkMode() const { return ::GetBkMode(dc_); }
COLORREF GdiDevice::SetBkColor(COLORREF colour) {
    ::SetBkColor(dc_, PlainRgb(colour));
    return std::exchange(bkColour_, colour);
}

COLORREF GdiDevice::GetPixel(int x, int y) { return ::GetPixel(dc_, x, y); }
COLORREF GdiDevice::SetPixel(int x, int y, COLORREF colour) {
    return ::SetPixel(dc_, x, y, PlainRgb(colour));
}
BOOL GdiDevice::PtVisible(int x, int y) { return ::PtVisible(dc_, x, y); }

int GdiDevice::GetClipBox(RECT* rect) const {
    ::RECT box{0, 0, 0, 0};
    const int kind = ::GetClipBox(dc_, &box);
    if (rect != nullptr) *rect = FromWin32(box);
    return kind;
}

DibSection::DibSection(int width, int height)
    : width_(std::clamp(width, 0, Surface::kMaxSide)),
      height_(std::clamp(height, 0, Surface::kMaxSide)) {
    if (width_ == 0 || height_ == 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = ::CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) return;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return;
    oldBitmap_ = ::SelectObject(dc_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
}

DibSection::~DibSection() {
    if (oldBitmap_ != nullptr) ::SelectObject(dc_, oldBitmap_);
    if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
    if (dc_ != nullptr) ::DeleteDC(dc_);
}

Surface DibSection::ToSurface() const {
    Surface surface(Valid() ? width_ : 0, Valid() ? height_ : 0);
    if (!Valid()) return surface;
    ::GdiFlush();
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * width_;
        COLORREF* out = surface.Row(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t v = row[x];
            out[x] = RGB((v >> 16) & 0xFFu, (v >> 8) & 0xFFu, v & 0xFFu);
        }
    }
    return surface;
}

void DibSection::CopyFrom(const Surface& surface) {
    if (!Valid()) return;
    ::GdiFlush();
    const int w = std::min(width_, surface.Width()), h = std::min(height_, surface.Height());
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bits_ + static_cast<std::size_t>(y) * width_;
        const COLORREF* in = surface.Row(y);
        for (int x = 0; x < w; ++x)
            row[x] = (std::uint32_t{GetRValue(in[x])} << 16) | (std::uint32_t{GetGValue(in[x])} << 8) |
                     std::uint32_t{GetBValue(in[x])};
    }
}

}  // namespace vemora
