// The device context: a surface plus the drawing state the effects rely on
// (clip, pen, current position, background mode and colour) and a stack of
// saved states. Every operation is bounded by the surface for any argument.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vemora/raster/gdi_objects.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

// One recorded device-context operation. Recording is optional; tests use it
// to check drawing order and the renderer prints it as a trace.
struct DcOp {
    enum class Kind {
        FillSolidRect,  // args: x, y, width, height; colour
        PenLine,        // args: x1, y1, x2, y2; colour (one LineTo with a pen)
        SaveDC,
        SetBkMode,      // args: mode
        ClipRectangle,  // args: l, t, r, b (a clip path of one Rectangle, RGN_AND)
        RestoreDC,      // args: saved level
        GetPixel,       // args: x, y
        SetPixel,       // args: x, y; colour
        PtVisible,      // args: x, y
    };
    Kind kind;
    std::int32_t args[4] = {0, 0, 0, 0};
    COLORREF colour = 0;

    bool operator==(const DcOp&) const = default;
};

// One trace line: the operation's name and its arguments, integers in
// decimal and colours as 0xBBGGRR.
std::string FormatDcOp(const DcOp& op);

class CDC {
public:
    // A context over the whole surface. The surface must outlive the context.
    explicit CDC(Surface* surface);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    Surface* GetSurface() const { return surface_; }

    // Narrows what this context may ever touch, as a paint of part of a
    // window does; no later clip selection can widen it again.
    void LimitToUpdateRect(const RECT& update);

    // Starts (or, with nullptr or an empty function, stops) recording: every
    // operation applied is appended to ops, or handed to sink as it happens.
    void SetRecorder(std::vector<DcOp>* ops);
    void SetRecorder(std::function<void(const DcOp&)> sink) { recorder_ = std::move(sink); }

    // Paints the normalised rectangle between x and x + cx, y and y + cy
    // (a negative extent paints towards smaller coordinates); sets the
    // background colour to the colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillSolidRect(const RECT* rect, COLORREF colour);

    CPen* SelectObject(CPen* pen);
    POINT MoveTo(int x, int y);
    // Draws from the current position to (x, y), end point excluded, with the
    // selected pen, and makes (x, y) the current position.
    BOOL LineTo(int x, int y);
    POINT GetCurrentPosition() const { return state_.position; }

    int SaveDC();
    // A positive level restores that saved state and drops every state saved
    // after it; a negative one counts back from the latest save.
    BOOL RestoreDC(int savedDC);

    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    // Inside an open path adds the rectangle to it and draws nothing; paths
    // hold one rectangle, a later one replaces it. Outside a path nothing is
    // drawn either: no caller fills shapes with a brush.
    BOOL Rectangle(int left, int top, int right, int bottom);
    // Selects the closed path as clip region: RGN_AND intersects, RGN_COPY
    // replaces. A Rectangle path admits l <= x <= r - 2, t <= y <= b - 2.
    BOOL SelectClipPath(int mode);

    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return state_.bkColor; }
    int GetGraphicsMode() const { return GM_COMPATIBLE; }

    COLORREF GetPixel(int x, int y);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    BOOL PtVisible(int x, int y);

    // The smallest rectangle around the clip region; NULLREGION when empty.
    int GetClipBox(RECT* rect) const;
    PixelBox ClipBox() const { return state_.clip; }

private:
    struct State {
        PixelBox clip;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        CPen* selectedPen = nullptr;
        GdiObjectData pen{PS_SOLID, 1, RGB(0, 0, 0)};
        POINT position{0, 0};
    };

    void Record(DcOp::Kind kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0,
                std::int32_t d = 0, COLORREF colour = 0);
    void DrawPenLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     COLORREF colour);

    Surface* surface_;
    PixelBox limit_;  // what the context may touch at all
    State state_;
    std::vector<State> saved_;
    CPen stockPen_;
    bool pathOpen_ = false;
    bool pathClosed_ = false;
    bool pathHasRect_ = false;
    RECT pathRect_{0, 0, 0, 0};
    std::function<void(const DcOp&)> recorder_;
};
