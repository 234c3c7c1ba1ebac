/// \file
/// CPaintEffects: colour effects drawn with plain device-context primitives.
/// The object is stateless; every routine takes the context it draws on and
/// keeps nothing after it returns. Colour arithmetic is IEEE double precision
/// in a fixed order of operations, truncated; channels wrap modulo 256.
#pragma once

#include "vemora/export.h"
#include "vemora/effects/color_delta.h"
#include "vemora/effects/effect_codes.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/wintypes.h"

namespace vemora {

/// Colour effects drawn with plain device-context primitives: gradients,
/// frames and pixel filters.
///
/// Stateless: every routine takes the context it draws on and keeps nothing
/// after it returns, so one object, or a new one for every call, does. Every
/// colour channel is worked out in IEEE doubles in a fixed order of
/// operations and truncated towards zero, wrapping modulo 256; no argument is
/// refused, and percentages, step counts and coordinates outside the usual
/// ranges do what the arithmetic gives. A picture is therefore the same, bit
/// for bit, on every machine.
///
/// The routines draw only through the context: one-pixel lines and solid
/// fills (CDC::FillSolidRect, a pen's CDC::LineTo), clip paths, and pixel
/// reads and writes. Every routine leaves the context's state (pen, clip,
/// background mode) as it found it, and its cost follows what the clip
/// region lets show, not the size of the rectangle.
class VEMORA_EFFECTS_API CPaintEffects {
public:
    /// The effects object; it holds nothing.
    CPaintEffects() {}
    /// Nothing to free.
    ~CPaintEffects() {}

    /// \name Colour arithmetic
    /// The per-colour steps every painter is made of.
    ///@{

    /// Each channel c moved towards 255 by percent of the distance:
    /// ((255 - c) * percent) * 0.01 + c, truncated.
    COLORREF Lighten(COLORREF colour, int percent) const;
    /// Each channel c moved towards 0 by percent of itself:
    /// c - ((percent * c) * 0.01), truncated.
    COLORREF Darken(COLORREF colour, int percent) const;
    /// Adds step to each channel of accumulator unless base + accumulator +
    /// step would pass 255. Green adds the step before the accumulator, red
    /// and blue after it; next to 255 the two orders round differently, and
    /// that difference is part of the result.
    void AccumulateUp(ColorDelta& accumulator, COLORREF base, ColorDelta step) const;
    /// Adds step to each channel of accumulator unless base - accumulator -
    /// step would fall below 0.
    void AccumulateDown(ColorDelta& accumulator, COLORREF base, ColorDelta step) const;
    /// The per-step amount that shades colour in steps steps: towards white,
    /// (255 - c) / steps, for SHADE_TO_WHITE; towards half intensity,
    /// (c / steps) * 0.5, for any other kind. A step count of 0 gives IEEE
    /// infinities or NaN, which the accumulators and the truncation absorb.
    ColorDelta ShadeStep(int kind, COLORREF colour, int steps) const;
    /// The per-step amount from one colour to another: (to - from) / steps
    /// for each channel. A step count of 0 gives infinities or NaN, as in
    /// ShadeStep.
    ColorDelta GradientStep(COLORREF from, COLORREF to, int steps) const;
    /// The colour with offset added to each channel (OFFSET_ADD) or
    /// subtracted (any other mode), truncated.
    COLORREF OffsetColor(int mode, COLORREF colour, ColorDelta offset) const;
    ///@}

    /// \name Lines and gradient fills
    /// A gradient is a run of one-pixel lines, each in one colour: base
    /// offset by a running accumulator (OffsetColor with OFFSET_ADD) that
    /// AccumulateUp advances by the increment after every line.
    ///@{

    /// A one-pixel line from (x1, y1) to (x2, y2), end point excluded: one
    /// FillSolidRect when it is horizontal or vertical, otherwise a solid
    /// one-pixel pen of the colour, selected for the line only. A line that
    /// ends where it starts paints nothing.
    void DrawLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour) const;
    /// How many lines a gradient in direction has on rect: its height
    /// (GRAD_VERTICAL), its width (GRAD_HORIZONTAL) or both added (the
    /// diagonals), in wrapping 32-bit arithmetic; 0 for any other direction.
    int GradientLength(RECT rect, int direction) const;
    /// Rows y = top, top + spacing, ... while y < bottom, each from left to
    /// right. A spacing below 1 draws nothing.
    void FillRowBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment, int spacing) const;
    /// Columns x = left, left + spacing, ... while x < right, each from top to
    /// bottom. A spacing below 1 draws nothing.
    void FillColumnBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment,
                         int spacing) const;
    /// 45-degree lines across rect, every spacing-th one, moving from the
    /// top-left corner (GRAD_DIAGONAL_DOWN) or the bottom-left corner
    /// (GRAD_DIAGONAL_UP) across to the opposite one. They are drawn with a
    /// pen inside a clip path of the rectangle, in a saved state that is
    /// restored after; the clip keeps every painted pixel inside rect. Any
    /// other direction draws nothing.
    void FillDiagonalBands(CDC* dc, RECT rect, COLORREF base, ColorDelta increment, int direction,
                           int spacing) const;
    /// A gradient from one colour to another across rect, one line per
    /// pixel in the direction: GradientStep over GradientLength lines, drawn
    /// by the band painter of the direction. Any other direction draws
    /// nothing.
    void FillGradient(CDC* dc, RECT rect, COLORREF from, COLORREF to, int direction) const;
    /// A blend of four corner colours, row by row: the left and right edges
    /// each run down from their top colour towards their bottom one, and
    /// every row is a horizontal gradient between its two edge colours.
    void FillFourCornerGradient(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                COLORREF bottomLeft, COLORREF bottomRight) const;
    /// Two gradients on alternating rows (GRAD_VERTICAL) or columns
    /// (GRAD_HORIZONTAL); any other direction draws nothing. Lines at an even
    /// distance from the leading edge go from firstStart towards firstEnd,
    /// those at an odd distance from secondStart towards secondEnd (mind the
    /// order of the second pair). Both increments span the whole length, so
    /// each set only goes about half way. The first set is drawn completely
    /// before the second.
    void FillInterlacedGradient(CDC* dc, RECT rect, COLORREF firstStart, COLORREF firstEnd,
                                COLORREF secondEnd, COLORREF secondStart, int direction) const;
    ///@}

    /// \name Frames
    /// Concentric one-pixel rings, each made of four one-pixel strips, each
    /// strip a two-colour FillGradient: the top and bottom strips left to
    /// right, the left and right ones top to bottom. Strips share corner
    /// pixels and rings may cross on small rectangles; the strip drawn later
    /// keeps a shared pixel, so the drawing order is part of every style's
    /// look. Ring rectangles wrap at 32 bits and are never normalised.
    ///@{

    /// The one-pixel strip of rect along a side (SIDE_LEFT, SIDE_TOP,
    /// SIDE_RIGHT or SIDE_BOTTOM); rect itself for any other side.
    RECT EdgeStrip(RECT rect, int side) const;
    /// One ring along rect's edges: the top strip from topLeft to topRight,
    /// the bottom one from bottomLeft to bottomRight, then the left and right
    /// ones down from their top colour to their bottom one, so the four
    /// corner pixels show the colours of the left and right strips.
    void DrawFlatRing(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                      COLORREF bottomLeft, COLORREF bottomRight) const;
    /// Lit top and left, shadowed bottom and right. A width of 1 or less is
    /// one ring, its lit strips Lighten by 50 and its shadowed ones Darken by
    /// 40. A wider frame has width rings, each one pixel inside the last;
    /// ring by ring the lit corners move towards white and the shadowed ones
    /// towards half intensity (ShadeStep over width steps). The lit strips
    /// are drawn outermost ring first, then the shadowed strips innermost
    /// ring first, so where rings cross the shadow stays on top.
    void DrawRaisedFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                         COLORREF bottomLeft, COLORREF bottomRight, int width) const;
    /// Shadowed top and left, lit bottom and right: DrawRaisedFrame's light
    /// the other way round. Several rings are drawn in one pass, outermost
    /// ring first; each ring draws its lit strips, moves every corner on,
    /// then draws its shadowed strips, so where rings cross the inner ring
    /// stays on top.
    void DrawSunkenFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                         COLORREF bottomLeft, COLORREF bottomRight, int width) const;
    /// A frame of the style: FRAME_RAISED is DrawRaisedFrame, FRAME_SUNKEN
    /// DrawSunkenFrame, and FRAME_FLAT width rings of DrawFlatRing, each one
    /// pixel inside the last, all in the same four colours (a width below 1
    /// draws nothing). Any other style draws nothing.
    void DrawFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight, COLORREF bottomLeft,
                   COLORREF bottomRight, int width, int style) const;
    ///@}

    /// \name Pixel filters
    /// Read, recompute and write back every pixel of a rectangle, column by
    /// column, each from its own old colour and a percentage. Only the part
    /// inside the clip box is walked: outside it a read fails and a write is
    /// clipped away, so those pixels stay as they were either way. A
    /// rectangle whose right lies left of its left, or whose bottom above its
    /// top, walks nothing.
    ///@{

    /// Moves every channel towards the pixel's integer grey value, (red +
    /// green + blue) / 3, by percent of the distance. The difference is
    /// scaled by 0.01 before the percentage: the other order truncates
    /// differently for some colours.
    void DesaturatePixels(CDC* dc, RECT rect, int percent) const;
    /// Lightens every pixel as Lighten does, skipping those PtVisible turns
    /// away.
    void LightenPixels(CDC* dc, RECT rect, int percent) const;
    /// Darkens red and green as Darken does and keeps blue, skipping the
    /// pixels PtVisible turns away.
    void DimRedGreenPixels(CDC* dc, RECT rect, int percent) const;
    ///@}
};

}  // namespace vemora
