// Pixel filters: read every pixel of a rectangle back from the context,
// recompute it from its own old colour and a percentage, and write it back.
#include <cstdint>

#include "colour_channels.h"
#include "colour_steps.h"
#include "vemora/effects/paint_effects.h"

namespace vemora {

namespace {

using i64 = std::int64_t;

enum class Visibility { kUnasked, kAskFirst };

// Walks the rectangle column by column (x outer, y inner), reading and
// writing each pixel before the next is read. Only the part inside the clip
// box is walked: outside it a read fails and a write is clipped away, so
// those pixels stay as they were either way, and the cost follows what the
// context can reach rather than the rectangle's area. A rectangle whose
// right lies left of its left, or whose bottom lies above its top, walks
// nothing; the 64-bit counters cannot wrap at a right or bottom of INT_MAX.
//
// With Visibility::kAskFirst every pixel is first checked with PtVisible and
// skipped, unread, if the clip region turns it away.
template <typename Recolour>
void FilterPixels(CDC* dc, const RECT& rect, Visibility visibility, Recolour recolour) {
    RECT clip, walked;
    // A region other than a rectangle is walked within its box: the device
    // turns away the pixels outside it.
    if (dc->GetClipBox(&clip) <= NULLREGION || !IntersectRect(&walked, &rect, &clip)) return;
    for (i64 x = walked.left; x < walked.right; ++x) {
        for (i64 y = walked.top; y < walked.bottom; ++y) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            if (visibility == Visibility::kAskFirst && !dc->PtVisible(px, py)) continue;
            const COLORREF old = dc->GetPixel(px, py);
            dc->SetPixel(px, py, recolour(old));
        }
    }
}

}  // namespace

// Moves every channel towards the pixel's integer grey value. The difference
// is scaled by 0.01 before the percentage: the other order truncates
// differently for some colours.
void CPaintEffects::DesaturatePixels(CDC* dc, RECT rect, int percent) const {
    const double p = percent;
    FilterPixels(dc, rect, Visibility::kUnasked, [p](COLORREF colour) {
        const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
        const int grey = (r + g + b) / 3;
        auto towardsGrey = [grey, p](int c) {
            return (static_cast<double>(grey - c) * 0.01) * p + c;
        };
        return PackChannels(towardsGrey(r), towardsGrey(g), towardsGrey(b));
    });
}

void CPaintEffects::LightenPixels(CDC* dc, RECT rect, int percent) const {
    FilterPixels(dc, rect, Visibility::kAskFirst,
                 [percent](COLORREF colour) { return LightenOf(colour, percent); });
}

// Darkens red and green as Darken does and keeps blue.
void CPaintEffects::DimRedGreenPixels(CDC* dc, RECT rect, int percent) const {
    const double p = percent;
    FilterPixels(dc, rect, Visibility::kAskFirst, [p](COLORREF colour) {
        auto dim = [p](int c) { return c - (c * p) * 0.01; };
        const double green = dim(GreenOf(colour));
        const double red = dim(RedOf(colour));
        return PackChannels(red, green, BlueOf(colour));
    });
}

}  // namespace vemora
