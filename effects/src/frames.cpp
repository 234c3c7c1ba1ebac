// Frames: concentric one-pixel rings, each made of four one-pixel strips, each
// strip a two-colour gradient. Strips of one ring share its corner pixels and
// rings may cross on small rectangles; the strip drawn later keeps a shared
// pixel, so the drawing order below is part of every style's look.
//
// Ring rectangles move with SetRect and InflateRect, which wrap at 32 bits;
// nothing is normalised or compared with the rectangle's size.
//
// Ring k paints only on two rows and two columns, so only the rings whose
// rows or columns cross the clip box are drawn; the corner colours are moved
// over the others with exact multi-ring advances. A frame thousands or
// billions of rings wide thus costs what its visible rings cost, and paints
// exactly what drawing every ring would.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "accumulator_skip.h"
#include "band_plan.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

namespace {

using RingRange = std::pair<std::int64_t, std::int64_t>;  // half-open [first, end)

// Top and bottom strips run left to right, left and right strips top to
// bottom.
int StripDirection(int side) {
    return side == SIDE_TOP || side == SIDE_BOTTOM ? GRAD_HORIZONTAL : GRAD_VERTICAL;
}

// A frame's strips, in the order they are added: each is the gradient
// FillGradient paints on it, and they reach the context in that order, but
// their colours are worked out several strips side by side. Frames only
// fill, so the clip box is the same for all of them.
//
// A batch's left strips, and its right strips, go to the pixels side by
// side, the more columns the better. A raised frame adds two strips a ring
// in each of its passes, 16 rings' columns a batch of 32; a frame of one
// pass adds four, and takes batches of 64 to have as many.
class Strips {
public:
    Strips(const CPaintEffects& fx, CDC* dc, std::size_t perRing = 2)
        : fx_(fx), clip_(ClipOf(dc)), batch_(dc, 16 * perRing) {}

    // A strip that shows nowhere, as most top and bottom strips of a frame
    // painted in bands, costs no gradient step.
    void Add(RECT rect, int side, COLORREF from, COLORREF to) {
        const RECT strip = fx_.EdgeStrip(rect, side);
        const int direction = StripDirection(side);
        const bool rows = direction == GRAD_VERTICAL;
        const BandReach reach = ReachOf(clip_, strip, rows, 1);
        if (reach.lines == 0) return;
        const ColorDelta increment = fx_.GradientStep(from, to, fx_.GradientLength(strip, direction));
        batch_.Add(PlanBands(reach, strip, rows, from, increment, 1));
    }

private:
    const CPaintEffects& fx_;
    ClipLimits clip_;
    BandBatch batch_;
};

// The four strips of DrawFlatRing: horizontal ones first, vertical ones
// last, so the four corner pixels show the colours of the left and right
// strips.
void FlatRing(Strips& strips, RECT rect, COLORREF topLeft, COLORREF topRight, COLORREF bottomLeft,
              COLORREF bottomRight) {
    strips.Add(rect, SIDE_TOP, topLeft, topRight);
    strips.Add(rect, SIDE_BOTTOM, bottomLeft, bottomRight);
    strips.Add(rect, SIDE_LEFT, topLeft, bottomLeft);
    strips.Add(rect, SIDE_RIGHT, topRight, bottomRight);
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
    void BrightenBy(std::int64_t rings) { SkipAccumulateUp(acc_, base_, step_, rings); }
    void DeepenBy(std::int64_t rings) { SkipAccumulateDown(acc_, base_, step_, rings); }

private:
    const CPaintEffects& fx_;
    COLORREF base_;
    ColorDelta step_;
    ColorDelta acc_{};
};

// Ring k of a frame on rect: rect shrunk by k pixels on every side.
RECT Ring(RECT rect, std::int64_t k) {
    InflateRect(&rect, static_cast<int>(-k), static_cast<int>(-k));
    return rect;
}

// Adds the k in [0, count) for which the 32-bit coordinate base + k*sign
// (wrapping) falls in [lo, hi).
void AddCrossingRings(std::vector<RingRange>& out, int base, int sign, std::int64_t lo,
                      std::int64_t hi, std::int64_t count) {
    if (lo >= hi) return;
    const auto len = static_cast<std::uint64_t>(hi - lo);
    const auto lo32 = static_cast<std::uint32_t>(lo), base32 = static_cast<std::uint32_t>(base);
    // The k form one run of len values modulo 2^32, starting here: the k
    // that puts the coordinate on lo going forwards, on hi - 1 going back.
    const std::uint64_t start =
        sign > 0 ? std::uint32_t(lo32 - base32) : std::uint32_t(base32 - lo32 - (len - 1));
    const std::uint64_t end = start + len, wrap = std::uint64_t{1} << 32;
    auto add = [&](std::uint64_t first, std::uint64_t last) {
        const auto firstRing = static_cast<std::int64_t>(std::min<std::uint64_t>(first, count));
        const auto endRing = static_cast<std::int64_t>(std::min<std::uint64_t>(last, count));
        if (firstRing < endRing) out.emplace_back(firstRing, endRing);
    };
    add(start, std::min(end, wrap));
    if (end > wrap) add(0, end - wrap);
}

// Whether no coordinate of rings [0, count) of rect, nor of their strips,
// wraps round at 32 bits.
bool NoRingWraps(const RECT& rect, std::int64_t count) {
    return std::int64_t{rect.left} + count <= INT_MAX && std::int64_t{rect.top} + count <= INT_MAX &&
           std::int64_t{rect.right} - count >= INT_MIN && std::int64_t{rect.bottom} - count >= INT_MIN;
}

// The rings among [0, count) that can paint inside the clip box, as sorted,
// disjoint ranges. Ring k's top and bottom strips lie on rows top + k and
// bottom - k - 1, its left and right strips on columns left + k and
// right - k - 1. Where nothing wraps, its top and bottom strips span columns
// [left + k, right - k) and its left and right strips rows [top + k,
// bottom - k), which shrink ring by ring: once they leave the clip box's
// columns (rows), no later ring's strips reach it on those rows (columns).
// A window repainting a few rows of a wide frame thus draws the rings it
// shows, not every ring whose sides pass those rows.
std::vector<RingRange> VisibleRings(CDC* dc, RECT rect, std::int64_t count) {
    std::vector<RingRange> rings;
    RECT clip;
    if (dc->GetClipBox(&clip) <= NULLREGION) return rings;  // a region other than a rectangle: its box
    std::int64_t rowRings = count, columnRings = count;  // rings whose row (column) strips may reach it
    if (NoRingWraps(rect, count)) {
        using i64 = std::int64_t;
        const auto within = [count](i64 rings) { return std::clamp<i64>(rings, 0, count); };
        rowRings = within(std::min(i64{clip.right} - rect.left, i64{rect.right} - clip.left));
        columnRings = within(std::min(i64{clip.bottom} - rect.top, i64{rect.bottom} - clip.top));
    }
    AddCrossingRings(rings, rect.top, 1, clip.top, clip.bottom, rowRings);
    AddCrossingRings(rings, WrapSub(rect.bottom, 1), -1, clip.top, clip.bottom, rowRings);
    AddCrossingRings(rings, rect.left, 1, clip.left, clip.right, columnRings);
    AddCrossingRings(rings, WrapSub(rect.right, 1), -1, clip.left, clip.right, columnRings);
    std::sort(rings.begin(), rings.end());
    std::vector<RingRange> merged;
    for (const RingRange& range : rings) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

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

void CPaintEffects::DrawFlatRing(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                 COLORREF bottomLeft, COLORREF bottomRight) const {
    Strips strips(*this, dc);
    FlatRing(strips, rect, topLeft, topRight, bottomLeft, bottomRight);
}

// Lit top and left, shadowed bottom and right. Several rings take two
// passes: the lit strips outermost ring first, then the shadowed strips
// innermost ring first, so where rings cross the shadow stays on top.
void CPaintEffects::DrawRaisedFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                    COLORREF bottomLeft, COLORREF bottomRight, int width) const {
    Strips strips(*this, dc);
    if (width <= 1) {
        const COLORREF litTopLeft = Lighten(topLeft, 50);
        strips.Add(rect, SIDE_TOP, litTopLeft, Lighten(topRight, 50));
        strips.Add(rect, SIDE_LEFT, litTopLeft, Lighten(bottomLeft, 50));
        const COLORREF darkBottomRight = Darken(bottomRight, 40);
        strips.Add(rect, SIDE_BOTTOM, Darken(bottomLeft, 40), darkBottomRight);
        strips.Add(rect, SIDE_RIGHT, Darken(topRight, 40), darkBottomRight);
        return;
    }

    CornerShade lightTopLeft(*this, SHADE_TO_WHITE, topLeft, width);
    CornerShade lightTopRight(*this, SHADE_TO_WHITE, topRight, width);
    CornerShade lightBottomLeft(*this, SHADE_TO_WHITE, bottomLeft, width);
    CornerShade shadowTopRight(*this, SHADE_TO_HALF, topRight, width);
    CornerShade shadowBottomLeft(*this, SHADE_TO_HALF, bottomLeft, width);
    CornerShade shadowBottomRight(*this, SHADE_TO_HALF, bottomRight, width);

    const std::vector<RingRange> visible = VisibleRings(dc, rect, width);
    std::int64_t advanced = 0;  // rings the light corners have moved on by
    for (const auto& [first, end] : visible) {
        lightTopLeft.BrightenBy(first - advanced);
        lightTopRight.BrightenBy(first - advanced);
        lightBottomLeft.BrightenBy(first - advanced);
        for (std::int64_t ring = first; ring < end; ++ring) {
            const RECT ringRect = Ring(rect, ring);
            const COLORREF litTopLeft = lightTopLeft.Lit();
            strips.Add(ringRect, SIDE_TOP, litTopLeft, lightTopRight.Lit());
            strips.Add(ringRect, SIDE_LEFT, litTopLeft, lightBottomLeft.Lit());
            lightTopLeft.Brighten();
            lightTopRight.Brighten();
            lightBottomLeft.Brighten();
        }
        advanced = end;
    }
    // The shadow pass runs innermost ring first and advances the shadow
    // before drawing each ring, so ring k (counted from the outside) is
    // drawn after width - k steps: even the innermost ring sits one step
    // below the base colours. Hidden rings between visible ones are caught
    // up in one exact advance, leaving the single step of the drawn ring.
    std::int64_t deepened = 0;  // steps the shadow corners have taken
    for (auto range = visible.rbegin(); range != visible.rend(); ++range) {
        for (std::int64_t ring = range->second - 1; ring >= range->first; --ring) {
            const std::int64_t hiddenSteps = width - ring - 1 - deepened;
            shadowTopRight.DeepenBy(hiddenSteps);
            shadowBottomLeft.DeepenBy(hiddenSteps);
            shadowBottomRight.DeepenBy(hiddenSteps);
            shadowTopRight.Deepen();
            shadowBottomLeft.Deepen();
            shadowBottomRight.Deepen();
            deepened = width - ring;
            const RECT ringRect = Ring(rect, ring);
            const COLORREF darkBottomRight = shadowBottomRight.Shadowed();
            strips.Add(ringRect, SIDE_BOTTOM, shadowBottomLeft.Shadowed(), darkBottomRight);
            strips.Add(ringRect, SIDE_RIGHT, shadowTopRight.Shadowed(), darkBottomRight);
        }
    }
}

// Shadowed top and left, lit bottom and right, in one pass outermost ring
// first; each ring draws its lit strips, advances every corner, then draws
// its shadowed strips, so where rings cross the inner ring stays on top.
void CPaintEffects::DrawSunkenFrame(CDC* dc, RECT rect, COLORREF topLeft, COLORREF topRight,
                                    COLORREF bottomLeft, COLORREF bottomRight, int width) const {
    Strips strips(*this, dc, 4);
    if (width <= 1) {
        const COLORREF litBottomRight = Lighten(bottomRight, 50);
        strips.Add(rect, SIDE_BOTTOM, Lighten(bottomLeft, 50), litBottomRight);
        strips.Add(rect, SIDE_RIGHT, Lighten(topRight, 50), litBottomRight);
        const COLORREF darkTopLeft = Darken(topLeft, 40);
        strips.Add(rect, SIDE_TOP, darkTopLeft, Darken(topRight, 40));
        strips.Add(rect, SIDE_LEFT, darkTopLeft, Darken(bottomLeft, 40));
        return;
    }

    CornerShade lightTopRight(*this, SHADE_TO_WHITE, topRight, width);
    CornerShade lightBottomLeft(*this, SHADE_TO_WHITE, bottomLeft, width);
    CornerShade lightBottomRight(*this, SHADE_TO_WHITE, bottomRight, width);
    CornerShade shadowTopLeft(*this, SHADE_TO_HALF, topLeft, width);
    CornerShade shadowTopRight(*this, SHADE_TO_HALF, topRight, width);
    CornerShade shadowBottomLeft(*this, SHADE_TO_HALF, bottomLeft, width);

    std::int64_t advanced = 0;  // rings every corner has moved on by
    for (const auto& [first, end] : VisibleRings(dc, rect, width)) {
        for (CornerShade* light : {&lightTopRight, &lightBottomLeft, &lightBottomRight})
            light->BrightenBy(first - advanced);
        for (CornerShade* shadow : {&shadowTopLeft, &shadowTopRight, &shadowBottomLeft})
            shadow->DeepenBy(first - advanced);
        for (std::int64_t ring = first; ring < end; ++ring) {
            const RECT ringRect = Ring(rect, ring);
            const COLORREF litBottomRight = lightBottomRight.Lit();
            strips.Add(ringRect, SIDE_BOTTOM, lightBottomLeft.Lit(), litBottomRight);
            strips.Add(ringRect, SIDE_RIGHT, lightTopRight.Lit(), litBottomRight);
            lightTopRight.Brighten();
            lightBottomLeft.Brighten();
            lightBottomRight.Brighten();
            shadowTopLeft.Deepen();
            shadowTopRight.Deepen();
            shadowBottomLeft.Deepen();
            const COLORREF darkTopLeft = shadowTopLeft.Shadowed();
            strips.Add(ringRect, SIDE_TOP, darkTopLeft, shadowTopRight.Shadowed());
            strips.Add(ringRect, SIDE_LEFT, darkTopLeft, shadowBottomLeft.Shadowed());
        }
        advanced = end;
    }
}

// A flat frame is width rings of DrawFlatRing, each on the previous ring's
// rectangle shrunk by one pixel, all with the same four colours. A negative
// width draws nothing rather than counting down through some four billion
// rings to reach 0.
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
            if (width <= 0) return;
            {
                Strips strips(*this, dc, 4);
                for (const auto& [first, end] : VisibleRings(dc, rect, width))
                    for (std::int64_t ring = first; ring < end; ++ring)
                        FlatRing(strips, Ring(rect, ring), topLeft, topRight, bottomLeft, bottomRight);
            }
            return;
        default: return;
    }
}

}  // namespace vemora
