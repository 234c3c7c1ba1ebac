#include "vemora/showcase/showcase.h"

#include "vemora/effects/paint_effects.h"

namespace vemora {

// Fixed pixel positions whatever the client size: what falls outside the
// client area is clipped. The filters run last because they rework what the
// columns left on the surface.
void PaintShowcase(CDC* dc, RECT client) {
    CPaintEffects effects;
    effects.FillGradient(dc, RECT{client.left, client.top, 200, client.bottom}, kShowcaseRose, kShowcaseBlue,
                         GRAD_VERTICAL);
    effects.FillFourCornerGradient(dc, RECT{210, client.top, 410, client.bottom}, kShowcaseRose, kShowcaseBlue,
                                   kShowcaseBlue, kShowcaseRose);
    effects.FillInterlacedGradient(dc, RECT{420, client.top, 620, client.bottom}, kShowcaseRose, kShowcaseBlue,
                                   kShowcasePaleRose, kShowcasePaleBlue, GRAD_VERTICAL);
    effects.DrawFrame(dc, RECT{630, client.top, 830, client.bottom}, kShowcaseRose, kShowcaseBlue, kShowcaseBlue, kShowcaseRose,
                      20, FRAME_RAISED);
    effects.DesaturatePixels(dc, RECT{100, 100, 300, 200}, 50);
    effects.LightenPixels(dc, RECT{100, 250, 300, 350}, 50);
    effects.DimRedGreenPixels(dc, RECT{100, 400, 300, 500}, 50);
}

}  // namespace vemora
