// AGG over a rendering buffer of BGRA pixels (0xAARRGGBB words on this
// machine): the scanline rasteriser with span generators for gradients,
// Gouraud triangles and images, and the base renderer's bars for the
// whole-area blends. AGG has no saturation operation, so it sits out the
// desaturation and the showcase.
#include <agg_gradient_lut.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gouraud_rgba.h>
#include <agg_span_gradient.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <cmath>
#include <cstring>

#include "work.h"

namespace peers {

namespace {

using PixelFormat = agg::pixfmt_bgra32;
using Renderer = agg::renderer_base<PixelFormat>;
using Interpolator = agg::span_interpolator_linear<>;
using Lut = agg::gradient_lut<agg::color_interpolator<agg::rgba8>, 1024>;

agg::rgba8 Agg(Colour c) { return agg::rgba8(c.r, c.g, c.b); }
// Adding 0.5 before the truncating cast rounds to the nearest value, so 127.5 becomes 128.
// Channels must already lie between 0 and 255.
agg::rgba8 Agg(ColourF c) {
    auto channel = [](double v) { return static_cast<agg::int8u>(v + 0.5); };
    return agg::rgba8(channel(c.r), channel(c.g), channel(c.b));
}

// Adds a closed rectangle to what the rasteriser already holds, so several boxes can be filled in
// one pass. The caller resets the rasteriser first, or earlier shapes are filled again.
void AddBox(agg::rasterizer_scanline_aa<>& ras, double l, double t, double r, double b) {
    ras.move_to_d(l, t);
    ras.line_to_d(r, t);
    ras.line_to_d(r, b);
    ras.line_to_d(l, b);
    ras.close_polygon();
}

// Draws the steps into its own 32-bit pixels. Load copies a picture in, Paint applies the steps in
// order, each over the result of the last, and Read copies the pixels out. The gradient,
// four-corner and frame paths put a shape in raster_ and render it with a colour generator; the
// blends go straight to a renderer.
class AggCanvas final : public Canvas {
public:
    // gouraud: the four-corner gradient and the frames as Gouraud-shaded
    // triangles; otherwise as an image of the four corners scaled up
    // bilinearly, and as linear gradients.
    AggCanvas(int width, int height, bool gouraud)
        : width_(width),
          height_(height),
          bits_(static_cast<std::size_t>(width) * height),
          buffer_(reinterpret_cast<agg::int8u*>(bits_.data()), width, height, width * 4),
          pixels_(buffer_),
          renderer_(pixels_),
          gouraud_(gouraud) {}

    std::string Library() const override { return "AGG"; }
    // The labels describe the branches in Draw, including its split on gouraud_, and have to
    // change with them.
    std::string Technique(Kind kind) const override {
        switch (kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient: return "span_gradient";
            case Kind::kInterlacedGradient: return "span_gradient on row rectangles";
            case Kind::kFourCorner:
                return gouraud_ ? "Gouraud, two triangles" : "2x2 image scaled, bilinear";
            case Kind::kRaisedFrame:
                return gouraud_ ? "Gouraud, 8 triangles" : "4 quadrilaterals, span_gradient";
            case Kind::kDesaturate: return "";
            case Kind::kLighten: return "blend_bar, white at half alpha";
            case Kind::kDimRedGreen: return "blend_bar, comp_op_multiply";
            case Kind::kShowcase: return "";
        }
        return "";
    }

    // Sets alpha to opaque in every pixel; Read masks it off again. The picture must hold at least
    // as many pixels as the canvas.
    void Load(const Picture& picture) override {
        for (std::size_t i = 0; i < bits_.size(); ++i)
            bits_[i] = 0xFF000000u | picture.pixels[i];
    }

    Picture Read() const override {
        Picture out(width_, height_);
        for (std::size_t i = 0; i < bits_.size(); ++i)
            out.pixels[i] = bits_[i] & 0xFFFFFF;
        return out;
    }

    void Paint(const std::vector<Step>& steps) override {
        for (const Step& step : steps)
            Draw(step);
    }

private:
    void Draw(const Step& step) {
        const Box& b = step.box;
        switch (step.kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient:
            case Kind::kInterlacedGradient:
                // One step can need several fills, each with its own rows and colours, so the
                // rasteriser is reset for each of them.
                for (const GradientFill& fill : GradientFills(step)) {
                    raster_.reset();
                    if (fill.rows == Rows::kAll) {
                        AddBox(raster_, b.left, b.top, b.right, b.bottom);
                    } else {
                        // Odd and even count from the top of the box, not of the canvas. With top
                        // 10 and bottom 15, the odd fill takes rows 11 and 13 and the other takes
                        // 10, 12 and 14. Each box is exactly one row high, so neighbouring rows
                        // get no partial coverage.
                        for (int y = b.top + (fill.rows == Rows::kOdd ? 1 : 0); y < b.bottom;
                             y += 2)
                            AddBox(raster_, b.left, y, b.right, y + 1);
                    }
                    Linear(fill.x0, fill.y0, fill.x1, fill.y1, Agg(fill.from), Agg(fill.to));
                }
                return;
            case Kind::kFourCorner:
                if (gouraud_)
                    FourCornerGouraud(step);
                else
                    FourCornerImage(step);
                return;
            case Kind::kRaisedFrame:
                for (const Quad& q : FrameQuads(step)) {
                    if (gouraud_) {
                        // The quadrilateral is cut from corner 0 to corner 2. Both triangles carry
                        // the same two colours along that cut, so the shading meets there.
                        Triangle(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], Agg(q.colour[0]),
                                 Agg(q.colour[1]), Agg(q.colour[2]));
                        Triangle(q.x[0], q.y[0], q.x[2], q.y[2], q.x[3], q.y[3], Agg(q.colour[0]),
                                 Agg(q.colour[2]), Agg(q.colour[3]));
                    } else {
                        raster_.reset();
                        raster_.move_to_d(q.x[0], q.y[0]);
                        for (int i = 1; i < 4; ++i)
                            raster_.line_to_d(q.x[i], q.y[i]);
                        raster_.close_polygon();
                        // The whole quadrilateral shares one gradient line, running from its outer
                        // colour to its inner one.
                        Linear(q.gx0, q.gy0, q.gx1, q.gy1, Agg(q.outer), Agg(q.inner));
                    }
                }
                return;
            case Kind::kDesaturate: return;
            case Kind::kLighten:
                // blend_bar includes both end corners, hence the - 1 on right and bottom. An alpha
                // of 128 out of 255 is just over half: a channel of 100 ends near 178.
                renderer_.blend_bar(b.left, b.top, b.right - 1, b.bottom - 1,
                                    agg::rgba8(255, 255, 255, 128), agg::cover_full);
                return;
            case Kind::kDimRedGreen: {
                using Multiply = agg::pixfmt_custom_blend_rgba<
                    agg::comp_op_adaptor_rgba<agg::rgba8, agg::order_bgra>, agg::rendering_buffer>;
                // Multiplying needs a pixel format with a selectable operation, so a second one is
                // laid over the same buffer_ and the result lands in the same pixels. The factor
                // 128 about halves red and green, taking 200 to about 100, while 255 leaves blue
                // as it was.
                Multiply pixels(buffer_, agg::comp_op_multiply);
                agg::renderer_base<Multiply> multiply(pixels);
                multiply.blend_bar(b.left, b.top, b.right - 1, b.bottom - 1,
                                   agg::rgba8(128, 128, 255), agg::cover_full);
                return;
            }
            case Kind::kShowcase: return;
        }
    }

    // Fills what the rasteriser holds with a linear gradient from (x0, y0)
    // to (x1, y1): AGG's gradients run along x, so the line is turned and
    // moved onto it.
    void Linear(double x0, double y0, double x1, double y1, agg::rgba8 from, agg::rgba8 to) {
        // AGG applies the left factor first, so this turns the x axis to the line's direction and
        // then moves it to the start. The inverse takes canvas points back to gradient space. For
        // a line from (0, 10) to (0, 110), the point (5, 60) maps to x = 50, halfway along the
        // length of 100.
        agg::trans_affine m = agg::trans_affine_rotation(std::atan2(y1 - y0, x1 - x0)) *
                              agg::trans_affine_translation(x0, y0);
        m.invert();
        Interpolator interpolator(m);
        Lut lut;
        lut.remove_all();
        lut.add_color(0, from);
        lut.add_color(1, to);
        // The table is computed from the stops, so this must follow both add_color calls and
        // precede rendering.
        lut.build_lut();
        agg::gradient_x along;
        agg::span_gradient<agg::rgba8, Interpolator, agg::gradient_x, Lut> spans(
            interpolator, along, lut, 0, std::hypot(x1 - x0, y1 - y0));
        agg::render_scanlines_aa(raster_, scanline_, renderer_, allocator_, spans);
    }

    // Triangles sharing an edge each cover its pixels in part, and the
    // background would show through the seam: AGG's remedy is to dilate
    // every triangle a little.
    static constexpr double kDilation = 0.5;

    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, agg::rgba8 c0,
                  agg::rgba8 c1, agg::rgba8 c2) {
        // The generator plays two parts: add_path takes the dilated triangle's outline from it,
        // and the renderer then takes the colours of the covered pixels from it.
        agg::span_gouraud_rgba<agg::rgba8> spans(c0, c1, c2, x0, y0, x1, y1, x2, y2, kDilation);
        raster_.reset();
        raster_.add_path(spans);
        agg::render_scanlines_aa(raster_, scanline_, renderer_, allocator_, spans);
    }

    // Two triangles meeting on the diagonal from top left to bottom right.
    void FourCornerGouraud(const Step& step) {
        const Box& b = step.box;
        const auto& c = step.colours;
        // The colours are ordered top left, top right, bottom left, bottom right. Each triangle
        // sees only three of them, so the centre is the mean of c[0] and c[3] alone, where the
        // bilinear image mixes all four.
        Triangle(b.left, b.top, b.right, b.top, b.right, b.bottom, Agg(c[0]), Agg(c[1]), Agg(c[3]));
        Triangle(b.left, b.top, b.right, b.bottom, b.left, b.bottom, Agg(c[0]), Agg(c[3]),
                 Agg(c[2]));
    }

    // The four corner colours as a 2x2 image, stretched so that its pixel
    // centres land on the corner pixels' centres, filtered bilinearly, its
    // edge pixels repeated outwards.
    void FourCornerImage(const Step& step) {
        const Box& b = step.box;
        std::uint32_t corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = 0xFF000000u | Pack(step.colours[i]);
        // Two rows of two 4-byte pixels give the stride of 8. The buffer only points at corners,
        // which must therefore live until the rendering below is done.
        agg::rendering_buffer cornerBuffer(reinterpret_cast<agg::int8u*>(corners), 2, 2, 8);
        PixelFormat cornerPixels(cornerBuffer);
        agg::image_accessor_clone<PixelFormat> source(cornerPixels);
        // Source pixel centres lie at 0.5 and 1.5. Shifting by -0.5 makes them 0 and 1, and
        // scaling by the size less one spreads them from first to last pixel. For a box 101 wide
        // starting at 0, they land on 0.5 and 100.5, the centres of pixels 0 and 100. The box must
        // be at least two pixels each way for the matrix to have an inverse.
        agg::trans_affine m = agg::trans_affine_translation(-0.5, -0.5) *
                              agg::trans_affine_scaling(b.Width() - 1, b.Height() - 1) *
                              agg::trans_affine_translation(b.left + 0.5, b.top + 0.5);
        m.invert();
        Interpolator interpolator(m);
        agg::span_image_filter_rgba_bilinear<agg::image_accessor_clone<PixelFormat>, Interpolator>
            spans(source, interpolator);
        raster_.reset();
        AddBox(raster_, b.left, b.top, b.right, b.bottom);
        agg::render_scanlines_aa(raster_, scanline_, renderer_, allocator_, spans);
    }

    int width_, height_;
    // Owns the pixels that the next three members reach through one another. Members are
    // initialised in declaration order, so this order must stay, and the vector must not be
    // resized once buffer_ points into it.
    std::vector<std::uint32_t> bits_;
    agg::rendering_buffer buffer_;
    PixelFormat pixels_;
    Renderer renderer_;
    // The rasteriser, scanline and allocator are working storage reused from one shape to the
    // next; only raster_ carries a shape into Linear.
    agg::rasterizer_scanline_aa<> raster_;
    agg::scanline_u8 scanline_;
    agg::span_allocator<agg::rgba8> allocator_;
    bool gouraud_;
};

}  // namespace

// Returns both variants, Gouraud first. They differ only in the four-corner gradient and the
// raised frame; the other kinds take the same path in each.
std::vector<std::unique_ptr<Canvas>> MakeAggCanvases(int width, int height) {
    std::vector<std::unique_ptr<Canvas>> out;
    out.push_back(std::make_unique<AggCanvas>(width, height, true));
    out.push_back(std::make_unique<AggCanvas>(width, height, false));
    return out;
}

}  // namespace peers
