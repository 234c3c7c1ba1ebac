/// \file
/// The device context the effects draw through. It takes their operations,
/// records them when asked, and hands each to its device: by default the
/// software raster over a Surface. The device keeps the drawing state (clip,
/// pen, current position, background mode and colour, saved states).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/dc_device.h"
#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

/// One recorded device-context operation. Recording is optional; tests use it
/// to check drawing order and the renderer prints it as a trace.
struct DcOp {
    /// Which operation, and so what its arguments mean.
    enum class Kind {
        FillSolidRect,  ///< args: x, y, width, height; colour
        PenLine,        ///< args: x1, y1, x2, y2; colour (one LineTo with a pen)
        SaveDC,         ///< no arguments
        SetBkMode,      ///< args: mode
        ClipRectangle,  ///< args: l, t, r, b (a clip path of one Rectangle, RGN_AND)
        RestoreDC,      ///< args: saved level
        GetPixel,       ///< args: x, y
        SetPixel,       ///< args: x, y; colour
        PtVisible,      ///< args: x, y
    };
    /// The operation.
    Kind kind;
    /// Its integer arguments, in the order Kind names them; unused ones 0.
    std::int32_t args[4] = {0, 0, 0, 0};
    /// Its colour, or 0 when it takes none.
    COLORREF colour = 0;

    /// Same operation with the same arguments and colour.
    bool operator==(const DcOp&) const = default;
};

/// One trace line: the operation's name and its arguments, integers in
/// decimal and colours as 0xBBGGRR.
VEMORA_RASTER_API std::string FormatDcOp(const DcOp& op);

/// The device context: every drawing operation the effects use, handed to
/// a device (DcDevice) and, when asked, recorded as a DcOp.
///
/// A context is not copyable and is used from one thread at a time.
class VEMORA_RASTER_API CDC {
public:
    /// A context over the whole surface, drawn by the software raster
    /// (RasterDevice, holding thin fills back). The surface must outlive the
    /// context.
    explicit CDC(Surface* surface);
    /// A context over another device, which it owns.
    explicit CDC(std::unique_ptr<DcDevice> device);
    /// Not copyable: the context owns its device.
    CDC(const CDC&) = delete;
    /// Not copyable: the context owns its device.
    CDC& operator=(const CDC&) = delete;
    /// Frees the device, which writes out whatever it still holds.
    virtual ~CDC();

    /// The device the context draws on.
    DcDevice* GetDevice() const { return device_.get(); }
    /// The surface of a software raster context; null for other devices. Its
    /// pixels always show everything drawn so far.
    Surface* GetSurface() const { return device_->GetSurface(); }
    /// Hands on drawing the device holds back. Never needed for correct pixels:
    /// a surface writes out what is held before anyone touches its pixels.
    void Flush() { device_->Flush(); }

    /// Narrows what this context may ever touch, as a paint of part of a
    /// window does; no later clip selection can widen it again.
    void LimitToUpdateRect(const RECT& update) { device_->LimitToUpdateRect(update); }

    /// Starts (or, with nullptr or an empty function, stops) recording: every
    /// operation is appended to ops, or handed to sink, as it is applied.
    /// Recording only observes: the operations reach the device exactly as
    /// they would without it.
    void SetRecorder(std::vector<DcOp>* ops);
    /// \copydoc SetRecorder(std::vector<DcOp>*)
    void SetRecorder(std::function<void(const DcOp&)> sink);

    /// Paints the normalised rectangle between x and x + cx, y and y + cy
    /// (a negative extent paints towards smaller coordinates); sets the
    /// background colour to the colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
        if (recorder_) Record(DcOp::Kind::FillSolidRect, x, y, cx, cy, colour);
        device_->FillSolidRect(x, y, cx, cy, colour);
    }
    /// The rectangle's fill, as FillSolidRect(left, top, right - left,
    /// bottom - top, colour) with 32-bit wrapping extents; nothing for a null
    /// rect.
    void FillSolidRect(const RECT* rect, COLORREF colour);
    /// The FillSolidRect calls of a run, in order, handed to the device as
    /// one; a recorder sees each call.
    void FillSolidRects(const FillRun& run, const COLORREF* colours);
    /// Several runs of FillSolidRect calls, run r in colours[r], in order,
    /// handed to the device as one; a recorder sees each call.
    void FillSolidRectRuns(const FillRun* runs, const COLORREF* const* colours, std::size_t count);

    /// Selects the pen for LineTo and returns the one selected before, or
    /// null (selecting nothing) when pen holds no pen object. The pen must
    /// outlive its selection.
    CPen* SelectObject(CPen* pen) { return device_->SelectObject(pen); }
    /// Makes (x, y) the current position and returns the one before.
    POINT MoveTo(int x, int y) { return device_->MoveTo(x, y); }
    /// Draws from the current position to (x, y), end point excluded, with the
    /// selected pen, and makes (x, y) the current position.
    BOOL LineTo(int x, int y);
    /// Where the next LineTo starts.
    POINT GetCurrentPosition() const { return device_->GetCurrentPosition(); }

    /// Saves the drawing state (clip, pen, current position, background mode
    /// and colour) and returns its level, counted from 1.
    int SaveDC();
    /// A positive level restores that saved state and drops every state saved
    /// after it; a negative one counts back from the latest save.
    BOOL RestoreDC(int savedDC);

    /// Opens a path, dropping any path before it; nothing is drawn while it
    /// is open.
    BOOL BeginPath();
    /// Closes the open path; FALSE when none is open.
    BOOL EndPath();
    /// Inside an open path adds the rectangle to it; paths hold one rectangle.
    BOOL Rectangle(int left, int top, int right, int bottom);
    /// Selects the closed path as clip region: RGN_AND intersects it with the
    /// clip, RGN_COPY makes it the clip. A Rectangle path admits
    /// l <= x <= r - 2, t <= y <= b - 2.
    BOOL SelectClipPath(int mode);

    /// Sets the background mode, TRANSPARENT or OPAQUE, and returns the one
    /// before; 0, changing nothing, for any other mode.
    int SetBkMode(int mode);
    /// The background mode.
    int GetBkMode() const { return device_->GetBkMode(); }
    /// Sets the background colour and returns the one before.
    COLORREF SetBkColor(COLORREF colour) { return device_->SetBkColor(colour); }
    /// The background colour, as last set (FillSolidRect sets it too).
    COLORREF GetBkColor() const { return device_->GetBkColor(); }

    /// The colour of pixel (x, y); CLR_INVALID outside the clip region.
    COLORREF GetPixel(int x, int y) {
        if (recorder_) Record(DcOp::Kind::GetPixel, x, y);
        return device_->GetPixel(x, y);
    }
    /// Sets pixel (x, y) and returns the colour it got (bits 24 to 31
    /// clear); CLR_INVALID, with nothing drawn, outside the clip region.
    COLORREF SetPixel(int x, int y, COLORREF colour) {
        if (recorder_) Record(DcOp::Kind::SetPixel, x, y, 0, 0, colour);
        return device_->SetPixel(x, y, colour);
    }
    /// Whether pixel (x, y) lies inside the clip region.
    BOOL PtVisible(int x, int y) {
        if (recorder_) Record(DcOp::Kind::PtVisible, x, y);
        return device_->PtVisible(x, y);
    }

    /// The smallest rectangle around the clip region; NULLREGION when empty.
    int GetClipBox(RECT* rect) const { return device_->GetClipBox(rect); }

    /// A pixel filter's walk over walked, column by column: PtVisible first
    /// when askVisible, then GetPixel, and SetPixel of the colour tables give
    /// for the old one, for every pixel, handed to the device as one; a
    /// recorder sees each call.
    void RecolourPixels(const RECT& walked, bool askVisible, const PixelTables& tables);

private:
    void Record(DcOp::Kind kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0,
                std::int32_t d = 0, COLORREF colour = 0);

    std::unique_ptr<DcDevice> device_;
    std::function<void(const DcOp&)> recorder_;
};

}  // namespace vemora
