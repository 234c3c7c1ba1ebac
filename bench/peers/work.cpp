#include "work.h"

#include <cmath>

namespace peers {

// The composition PaintShowcase paints; the benchmark's picture check holds
// the peers' rendering of these steps against Vemora's own showcase, so the
// two cannot drift apart unnoticed.
std::vector<Step> ShowcaseSteps() {
    const int h = kShowcaseHeight;
    return {
        Step{Kind::kVerticalGradient, {0, 0, 200, h}, {kRose, kBlue}},
        Step{Kind::kFourCorner, {210, 0, 410, h}, {kRose, kBlue, kBlue, kRose}},
        Step{Kind::kInterlacedGradient, {420, 0, 620, h}, {kRose, kBlue, kPaleRose, kPaleBlue}},
        Step{Kind::kRaisedFrame, {630, 0, 830, h}, {kRose, kBlue, kBlue, kRose}, 20},
        Step{Kind::kDesaturate, {100, 100, 300, 200}},
        Step{Kind::kLighten, {100, 250, 300, 350}},
        Step{Kind::kDimRedGreen, {100, 400, 300, 500}},
    };
}

// Vemora gives line k of a gradient of n lines the colour from + k (to -
// from) / n. A linear gradient sampled at pixel centres gives the same
// colours, to within half a step, when it runs over the box's extent; the
// diagonal's lines are x + y = constant, so its gradient runs along (1, 1)
// over width + height.
std::vector<GradientFill> GradientFills(const Step& step) {
    const Box& b = step.box;
    const auto& c = step.colours;
    switch (step.kind) {
        case Kind::kVerticalGradient:
            return {{b, double(b.left), double(b.top), double(b.left), double(b.bottom), c[0], c[1],
                     Rows::kAll}};
        case Kind::kHorizontalGradient:
            return {{b, double(b.left), double(b.top), double(b.right), double(b.top), c[0], c[1],
                     Rows::kAll}};
        case Kind::kDiagonalGradient: {
            const double half = (b.Width() + b.Height()) / 2.0;
            return {{b, double(b.left), double(b.top), b.left + half, b.top + half, c[0], c[1],
                     Rows::kAll}};
        }
        case Kind::kInterlacedGradient: {
            // Each set steps once per line it draws, by an increment spanning
            // the whole height: over the box it goes half way, as a gradient
            // over twice the height does.
            const double end = b.top + 2.0 * b.Height();
            return {
                {b, double(b.left), double(b.top), double(b.left), end, c[0], c[1], Rows::kEven},
                {b, double(b.left), double(b.top), double(b.left), end, c[3], c[2], Rows::kOdd}};
        }
        default: return {};
    }
}

namespace {

ColourF Mix(ColourF a, ColourF b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }

// Ring k of a raised frame of width rings shows a corner colour moved k
// steps towards white (lit sides) or width - k steps towards half its value
// (shadowed sides). Ring k's pixels lie at distances k .. k + 1 from the
// outer edge, so at distance d the colour is that of ring d - 1/2.
ColourF LitAt(Colour c, int width, double d) {
    const double k = d - 0.5;
    auto lit = [&](double v) { return v + k * (255.0 - v) / width; };
    return {lit(c.r), lit(c.g), lit(c.b)};
}

ColourF ShadowedAt(Colour c, int width, double d) {
    const double k = d - 0.5;
    auto shadowed = [&](double v) { return v - (width - k) * (v / width * 0.5); };
    return {shadowed(c.r), shadowed(c.g), shadowed(c.b)};
}

Quad MakeQuad(std::array<double, 4> x, std::array<double, 4> y, std::array<ColourF, 4> colour,
              int width) {
    Quad q{x, y, colour, 0, 0, 0, 0, {}, {}};
    // Across the side: from the middle of the outer edge, perpendicular to
    // it, to the inner edge's line.
    q.gx0 = (x[0] + x[1]) / 2;
    q.gy0 = (y[0] + y[1]) / 2;
    double nx = -(y[1] - y[0]), ny = x[1] - x[0];
    const double length = std::hypot(nx, ny);
    nx /= length;
    ny /= length;
    const double innerX = (x[2] + x[3]) / 2, innerY = (y[2] + y[3]) / 2;
    if (nx * (innerX - q.gx0) + ny * (innerY - q.gy0) < 0) {
        nx = -nx;
        ny = -ny;
    }
    q.gx1 = q.gx0 + nx * width;
    q.gy1 = q.gy0 + ny * width;
    q.outer = Mix(colour[0], colour[1]);
    q.inner = Mix(colour[2], colour[3]);
    return q;
}

}  // namespace

std::array<Quad, 4> FrameQuads(const Step& step) {
    const double l = step.box.left, t = step.box.top, r = step.box.right, b = step.box.bottom;
    const int w = step.width;
    const auto& [tl, tr, bl, br] = step.colours;
    auto lit = [w](Colour c, double d) { return LitAt(c, w, d); };
    auto dark = [w](Colour c, double d) { return ShadowedAt(c, w, d); };
    return {
        // Top and left run from the top-left corner; their inner corners
        // are the colours of the innermost ring.
        MakeQuad({l, r, r - w, l + w}, {t, t, t + w, t + w},
                 {lit(tl, 0), lit(tr, 0), lit(tr, w), lit(tl, w)}, w),
        MakeQuad({l, l, l + w, l + w}, {t, b, b - w, t + w},
                 {lit(tl, 0), lit(bl, 0), lit(bl, w), lit(tl, w)}, w),
        MakeQuad({l, r, r - w, l + w}, {b, b, b - w, b - w},
                 {dark(bl, 0), dark(br, 0), dark(br, w), dark(bl, w)}, w),
        MakeQuad({r, r, r - w, r - w}, {t, b, b - w, t + w},
                 {dark(tr, 0), dark(br, 0), dark(br, w), dark(tr, w)}, w),
    };
}

}  // namespace peers
