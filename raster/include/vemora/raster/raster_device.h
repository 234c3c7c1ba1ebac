// The device over a software Surface: our own implementation of the drawing
// rules the effects rely on. Every operation is bounded by the surface for any
// argument.
#pragma once

#include <cstdint>
#include <vector>

#include "vemora/raster/dc_device.h"
#include "vemora/raster/surface.h"

class RasterDevice final : public DcDevice {
public:
    // A device over the whole surface, which must outlive it.
    explicit RasterDevice(Surface* surface);

    Surface* GetSurface() const { return surface_; }

    void LimitToUpdateRect(const RECT& update) override;

    // Paints the normalised rectangle between x and x + cx, y and y + cy (a
    // negative extent paints towards smaller coordinates); sets the
    // background colour to the colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;

    CPen* SelectObject(CPen* pen) override;
    POINT MoveTo(int x, int y) override;
    // Draws from the current position to (x, y), end point excluded, with the
    // selected pen, and makes (x, y) the current position.
    BOOL LineTo(int x, int y) override;
    POINT GetCurrentPosition() const override { return state_.position; }
    COLORREF GetPenColour() const override { return state_.pen.colour; }

    int SaveDC() override;
    // A positive level restores that saved state and drops every state saved
    // after it; a negative one counts back from the latest save.
    BOOL RestoreDC(int savedDC) override;

    BOOL BeginPath() override;
    BOOL EndPath() override;
    // Inside an open path adds the rectangle to it and draws nothing; paths
    // hold one rectangle, a later one replaces it. Outside a path nothing is
    // drawn either: no caller fills shapes with a brush.
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    // Selects the closed path as clip region: RGN_AND intersects it with the
    // clip, RGN_COPY makes it the clip (within the update rectangle); other
    // modes fail. A Rectangle path admits l <= x <= r - 2, t <= y <= b - 2.
    BOOL SelectClipPath(int mode) override;

    int SetBkMode(int mode) override;
    int GetBkMode() const override { return state_.bkMode; }
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF GetBkColor() const override { return state_.bkColor; }

    COLORREF GetPixel(int x, int y) override;
    COLORREF SetPixel(int x, int y, COLORREF colour) override;
    BOOL PtVisible(int x, int y) override;
    // The smallest rectangle around the clip region; NULLREGION when empty.
    int GetClipBox(RECT* rect) const override;

private:
    struct State {
        PixelBox clip;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        CPen* selectedPen = nullptr;
        GdiObjectData pen{PS_SOLID, 1, RGB(0, 0, 0)};
        POINT position{0, 0};
    };

    void DrawPenLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     COLORREF colour);

    Surface* surface_;
    PixelBox limit_;  // what the device may touch at all
    State state_;
    std::vector<State> saved_;
    CPen stockPen_;
    bool pathOpen_ = false;
    bool pathClosed_ = false;
    bool pathHasRect_ = false;
    RECT pathRect_{0, 0, 0, 0};
};
