// Frames: concentric one-pixel rings, each made of four one-pixel strips, each
// strip a two-colour gradient. Strips of one ring share its corner pixels and
// rings may cross on small rectangles; the strip drawn later keeps a shared
// pixel, so the drawing order below is part of every style's look.
//
// Ring rectangles move with SetRect and InflateRect, which wrap at 32 bits;
// nothing is normalised or compared with the rectangle's size.
#include "effects/paint_effects.h"

namespace {

// Top and bottom strips run left to right, left and right strips top to
// bottom.
int StripDirection(int side) {
    return side == SIDE_TOP || side == SIDE_BOTTOM ? GRAD_HORIZONTAL : GRAD_VERTICAL;
}

void FillStrip(const CPaintEffects& fx, CDC* dc, RECT rect, int side, COLORREF from,
               COLORREF to) {
    fx.FillGradient(dc, fx.EdgeStrip(rect, side), from, to, StripDirection(side));
}

// One corner colour as it moves ring by ring: towards white (Brighten,
// offset added) or towards half intensity (Deepen, offset subtracted).
// Always advanced against its own base colour, by repeated addition.
class CornerShade {
public:
    CornerShade(const CPaintEffects& fx, int kind, COLORREF base, int rings)
        : fx_(fx), base_(base), step_(fx.ShadeStep(kind, base, rings)) {}

    COLORREF Lit() const { return fx_.OffsetColor(OFFSET_ADD, base_, acc_); }
    COLORREF Shadowed() const { return fx_.OffsetColor(OFFSET_SUBTRACT, base_, acc_); }
    void Brighten() { fx_.AccumulateUp(acc_, base_, step_); }
    void Deepen() { fx_.AccumulateDown(acc_, base_, step_); }

private:
    const CPaintEffects& fx_;
    COLORREF base_;
    ColorDelta step_;
    ColorDelta acc_{};
};

}  // namespace

RECT CPaintEffects::EdgeStrip(RECT rect, int side) const {
    if (side == SIDE_LEFT)
        SetRect(&rect, rect.left, rect.top, WrapAdd(rect.left, 1), rect.bottom);
    else if (side == SIDE_TOP)
        SetRect(&rect, rect.left, rect.top, rect.right, WrapAdd(rect.top, 1));
    else if (side == SIDE_RIGHT)
        SetRect(&rect, WrapSub(rect.right, 1), rect.top, rect.right, rect.bottom);
    else if (side == SIDE_BOTTOM)
        SetRect(&rect, rect.left, WrapSub(rect.bottom, 1), rect.right, rect.bottom);
    return rect;
}

// Horizontal strips first, vertical ones last, so the four corner pixels show
// the colours of the left and right strips.
void CPaintEffects::DrawFlatRing(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                 COLORREF bottomLeft, COLORREF bottomRight) const {
    FillStrip(*this, dc, rect, SIDE_TOP, topLeft, topRight);
    FillStrip(*this, dc, rect, SIDE_BOTTOM, bottomLeft, bottomRight);
    FillStrip(*this, dc, rect, SIDE_LEFT, topLeft, bottomLeft);
    FillStrip(*this, dc, rect, SIDE_RIGHT, topRight, bottomRight);
}

// Lit top and left, shadowed bottom and right. Several rings take two
// passes: the lit strips outermost ring first, then the shadowed strips
// innermost ring first, so where rings cross the shadow stays on top.
void CPaintEffects::DrawRaisedFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                    COLORREF bottomLeft, COLORREF bottomRight, int width) const {
    if (width <= 1) {
        const COLORREF litTopLeft = Lighten(topLeft, 50);
        FillStrip(*this, dc, rect, SIDE_TOP, litTopLeft, Lighten(topRight, 50));
        FillStrip(*this, dc, rect, SIDE_LEFT, litTopLeft, Lighten(bottomLeft, 50));
        const COLORREF darkBottomRight = Darken(bottomRight, 40);
        FillStrip(*this, dc, rect, SIDE_BOTTOM, Darken(bottomLeft, 40), darkBottomRight);
        FillStrip(*this, dc, rect, SIDE_RIGHT, Darken(topRight, 40), darkBottomRight);
        return;
    }

    CornerShade lightTopLeft(*this, SHADE_TO_WHITE, topLeft, width);
    CornerShade lightTopRight(*this, SHADE_TO_WHITE, topRight, width);
    CornerShade lightBottomLeft(*this, SHADE_TO_WHITE, bottomLeft, width);
    CornerShade shadowTopRight(*this, SHADE_TO_HALF, topRight, width);
    CornerShade shadowBottomLeft(*this, SHADE_TO_HALF, bottomLeft, width);
    CornerShade shadowBottomRight(*this, SHADE_TO_HALF, bottomRight, width);

    for (int ring = 0; ring < width; ++ring) {
        const COLORREF litTopLeft = lightTopLeft.Lit();
        FillStrip(*this, dc, rect, SIDE_TOP, litTopLeft, lightTopRight.Lit());
        FillStrip(*this, dc, rect, SIDE_LEFT, litTopLeft, lightBottomLeft.Lit());
        lightTopLeft.Brighten();
        lightTopRight.Brighten();
        lightBottomLeft.Brighten();
        InflateRect(&rect, -1, -1);
    }
    // The shadow advances before each ring is drawn, so even the innermost
    // ring sits one step below the base colours.
    for (int ring = width - 1; ring >= 0; --ring) {
        InflateRect(&rect, 1, 1);
        shadowTopRight.Deepen();
        shadowBottomLeft.Deepen();
        shadowBottomRight.Deepen();
        const COLORREF darkBottomRight = shadowBottomRight.Shadowed();
        FillStrip(*this, dc, rect, SIDE_BOTTOM, shadowBottomLeft.Shadowed(), darkBottomRight);
        FillStrip(*this, dc, rect, SIDE_RIGHT, shadowTopRight.Shadowed(), darkBottomRight);
    }
}

// Shadowed top and left, lit bottom and right, in one pass outermost ring
// first; each ring draws its lit strips, advances every corner, then draws
// its shadowed strips, so where rings cross the inner ring stays on top.
void CPaintEffects::DrawSunkenFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                    COLORREF bottomLeft, COLORREF bottomRight, int width) const {
    if (width <= 1) {
        const COLORREF litBottomRight = Lighten(bottomRight, 50);
        FillStrip(*this, dc, rect, SIDE_BOTTOM, Lighten(bottomLeft, 50), litBottomRight);
        FillStrip(*this, dc, rect, SIDE_RIGHT, Lighten(topRight, 50), litBottomRight);
        const COLORREF darkTopLeft = Darken(topLeft, 40);
        FillStrip(*this, dc, rect, SIDE_TOP, darkTopLeft, Darken(topRight, 40));
        FillStrip(*this, dc, rect, SIDE_LEFT, darkTopLeft, Darken(bottomLeft, 40));
        return;
    }

    CornerShade lightTopRight(*this, SHADE_TO_WHITE, topRight, width);
    CornerShade lightBottomLeft(*this, SHADE_TO_WHITE, bottomLeft, width);
    CornerShade lightBottomRight(*this, SHADE_TO_WHITE, bottomRight, width);
    CornerShade shadowTopLeft(*this, SHADE_TO_HALF, topLeft, width);
    CornerShade shadowTopRight(*this, SHADE_TO_HALF, topRight, width);
    CornerShade shadowBottomLeft(*this, SHADE_TO_HALF, bottomLeft, width);

    for (int ring = 0; ring < width; ++ring) {
        const COLORREF litBottomRight = lightBottomRight.Lit();
        FillStrip(*this, dc, rect, SIDE_BOTTOM, lightBottomLeft.Lit(), litBottomRight);
        FillStrip(*this, dc, rect, SIDE_RIGHT, lightTopRight.Lit(), litBottomRight);
        lightTopRight.Brighten();
        lightBottomLeft.Brighten();
        lightBottomRight.Brighten();
        shadowTopLeft.Deepen();
        shadowTopRight.Deepen();
        shadowBottomLeft.Deepen();
        const COLORREF darkTopLeft = shadowTopLeft.Shadowed();
        FillStrip(*this, dc, rect, SIDE_TOP, darkTopLeft, shadowTopRight.Shadowed());
        FillStrip(*this, dc, rect, SIDE_LEFT, darkTopLeft, shadowBottomLeft.Shadowed());
        InflateRect(&rect, -1, -1);
    }
}

// A flat frame is width rings of DrawFlatRing, each on the previous ring's
// rectangle shrunk by one pixel, all with the same four colours. The ring
// count is compared with > 0 rather than counted down to exactly 0, so a
// negative width draws nothing instead of some four billion rings.
void CPaintEffects::DrawFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                              COLORREF bottomLeft, COLORREF bottomRight, int width,
                              int style) const {
    switch (style) {
        case FRAME_RAISED:
            DrawRaisedFrame(dc, rect, topLeft, topRight, bottomLeft, bottomRight, width);
            return;
        case FRAME_SUNKEN:
            DrawSunkenFrame(dc, rect, topLeft, topRight, bottomLeft, bottomRight, width);
            return;
        case FRAME_FLAT:
            for (int rings = width; rings > 0; --rings) {
                DrawFlatRing(dc, rect, topLeft, topRight, bottomLeft, bottomRight);
                InflateRect(&rect, -1, -1);
            }
            return;
        default: return;
    }
}
