// CPaintEffects: colour effects drawn with plain device-context primitives.
// The object is stateless; every routine takes the context it draws on and
// keeps nothing after it returns. Colour arithmetic is IEEE double precision
// in a fixed order of operations, truncated; channels wrap modulo 256.
#pragma once

#include "vemora/export.h"
#include "vemora/effects/color_delta.h"
#include "vemora/effects/effect_codes.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

class VEMORA_EFFECTS_API CPaintEffects {
public:
    CPaintEffects() {}
    ~CPaintEffects() {}

    // Colour arithmetic.
    COLORREF Lighten(COLORREF colour, int percent) const;
    COLORREF Darken(COLORREF colour, int percent) const;
    void AccumulateUp(ColorDelta& accumulator, COLORREF base, ColorDelta step) const;
    void AccumulateDown(ColorDelta& accumulator, COLORREF base, ColorDelta step) const;
    ColorDelta ShadeStep(int kind, COLORREF colour, int steps) const;
    ColorDelta GradientStep(COLORREF from, COLORREF to, int steps) const;
    COLORREF OffsetColor(int mode, COLORREF colour, ColorDelta offset) const;

    // Lines and gradient fills.
    void DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour) const;
    int GradientLength(RECT rect, int direction) const;
    void FillRowBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment, int spacing) const;
    void FillColumnBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                         int spacing) const;
    void FillDiagonalBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment, int direction,
                           int spacing) const;
    void FillGradient(CDC* dc, RECT rect, COLORREF from, COLORREF to, int direction) const;
    void FillFourCornerGradient(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                COLORREF bottomLeft, COLORREF bottomRight) const;
    void FillInterlacedGradient(CDC* dc, RECT rect, COLORREF firstStart, COLORREF firstEnd,
                                COLORREF secondEnd, COLORREF secondStart, int direction) const;

    // Frames.
    RECT EdgeStrip(RECT rect, int side) const;
    void DrawFlatRing(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                      COLORREF bottomLeft, COLORREF bottomRight) const;
    void DrawRaisedFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                         COLORREF bottomLeft, COLORREF bottomRight, int width) const;
    void DrawSunkenFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                         COLORREF bottomLeft, COLORREF bottomRight, int width) const;
    void DrawFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight, COLORREF bottomLeft,
                   COLORREF bottomRight, int width, int style) const;

    // Pixel filters: read, recompute and write back every pixel of a rectangle.
    void DesaturatePixels(CDC* dc, RECT rect, int percent) const;
    void LightenPixels(CDC* dc, RECT rect, int percent) const;
    void DimRedGreenPixels(CDC* dc, RECT rect, int percent) const;
};

}  // namespace vemora
