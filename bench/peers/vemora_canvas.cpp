// Vemora through its public API, as a program of its own uses it: a Surface
// for the memory and a CDC per paint.
#include <vemora/vemora.h>

#include "work.h"

namespace peers {

namespace {

// Runs benchmark steps through Vemora's CPaintEffects on a Surface the canvas owns. Load and Read
// translate between 0x00RRGGBB words and COLORREF, and Paint opens a CDC on the surface and turns
// the steps, in order, into library calls. The surface keeps its pixels between calls, so filter
// steps act on what was loaded or painted before them.
vemora::COLORREF Ref(Colour c) { return vemora::RGB(c.r, c.g, c.b); }

// Both types are half-open, so the edges carry over without adjustment.
vemora::RECT Rect(const Box& b) { return vemora::RECT{b.left, b.top, b.right, b.bottom}; }

class VemoraCanvas final : public Canvas {
public:
    VemoraCanvas(int width, int height) : surface_(width, height) {}

    std::string Library() const override { return "Vemora"; }
    std::string Technique(Kind) const override { return "CPaintEffects"; }

    void Load(const Picture& picture) override {
        for (int y = 0; y < picture.height; ++y) {
            vemora::COLORREF* row = surface_.Row(y);
            const std::uint32_t* in = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
            // Channels are taken apart and rebuilt through RGB, so this code does not depend on
            // how COLORREF orders its bytes.
            for (int x = 0; x < picture.width; ++x)
                row[x] = vemora::RGB(in[x] >> 16 & 0xFF, in[x] >> 8 & 0xFF, in[x] & 0xFF);
        }
    }

    Picture Read() const override {
        Picture out(surface_.Width(), surface_.Height());
        const auto& pixels = surface_.Pixels();
        // One flat index serves both sides, which relies on Pixels() holding the rows in order
        // without padding, as Picture does.
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const vemora::COLORREF c = pixels[i];
            out.pixels[i] =
                Pack({vemora::GetRValue(c), vemora::GetGValue(c), vemora::GetBValue(c)});
        }
        return out;
    }

    void Paint(const std::vector<Step>& steps) override {
        // The context is opened inside Paint so that its set-up and its end both count towards the
        // timed paint.
        vemora::CDC dc(&surface_);
        for (const Step& s : steps) {
            const vemora::RECT r = Rect(s.box);
            const auto& c = s.colours;
            switch (s.kind) {
                case Kind::kVerticalGradient:
                    fx_.FillGradient(&dc, r, Ref(c[0]), Ref(c[1]), vemora::GRAD_VERTICAL);
                    break;
                case Kind::kHorizontalGradient:
                    fx_.FillGradient(&dc, r, Ref(c[0]), Ref(c[1]), vemora::GRAD_HORIZONTAL);
                    break;
                case Kind::kDiagonalGradient:
                    fx_.FillGradient(&dc, r, Ref(c[0]), Ref(c[1]), vemora::GRAD_DIAGONAL_DOWN);
                    break;
                case Kind::kInterlacedGradient:
                    // The second pair is passed end first, then start, matching the order in Step;
                    // swapping the two would reverse the gradient on the alternate rows.
                    fx_.FillInterlacedGradient(&dc, r, Ref(c[0]), Ref(c[1]), Ref(c[2]), Ref(c[3]),
                                               vemora::GRAD_VERTICAL);
                    break;
                case Kind::kFourCorner:
                    fx_.FillFourCornerGradient(&dc, r, Ref(c[0]), Ref(c[1]), Ref(c[2]), Ref(c[3]));
                    break;
                case Kind::kRaisedFrame:
                    fx_.DrawRaisedFrame(&dc, r, Ref(c[0]), Ref(c[1]), Ref(c[2]), Ref(c[3]),
                                        s.width);
                    break;
                // The filters take a fixed 50 because Step carries no strength; the peers'
                // half-strength versions correspond to it.
                case Kind::kDesaturate: fx_.DesaturatePixels(&dc, r, 50); break;
                case Kind::kLighten: fx_.LightenPixels(&dc, r, 50); break;
                case Kind::kDimRedGreen: fx_.DimRedGreenPixels(&dc, r, 50); break;
                // Here the whole composition is a single call, where peers receive it as separate
                // steps.
                case Kind::kShowcase: vemora::PaintShowcase(&dc, r); break;
            }
        }
        // The context's end writes out whatever it still holds back.
    }

private:
    vemora::Surface surface_;
    // Held as a member, so constructing it stays outside the timed Paint.
    const vemora::CPaintEffects fx_;
};

}  // namespace

std::unique_ptr<Canvas> MakeVemoraCanvas(int width, int height) {
    return std::make_unique<VemoraCanvas>(width, height);
}

}  // namespace peers
