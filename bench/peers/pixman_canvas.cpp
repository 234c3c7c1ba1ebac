// pixman on x8r8g8b8 bits, the format its fast paths serve best: sources
// are made per paint, the destination image is the memory itself.
#include <pixman.h>

#include <cstring>

#include "work.h"

namespace peers {

namespace {

// Draws the benchmark's steps with pixman straight into a vector of pixels that the destination
// image wraps, so loading and reading are plain passes over that vector. Paint sends each step
// through Draw, which builds a short-lived source image, composites it onto the destination and
// releases it. No drawing state is meant to survive a step: the clip used for interlaced rows is
// taken off again at once. Colours are widened from 8 to 16 bits per channel on the way, 255
// becoming 65535.
pixman_color_t Wide(Colour c) {
    return {static_cast<std::uint16_t>(c.r * 257), static_cast<std::uint16_t>(c.g * 257),
            static_cast<std::uint16_t>(c.b * 257), 0xFFFF};
}

// Adding 0.5 rounds to nearest, as the cast truncates: 127.5 gives 32767.5 and so 32768. Channels
// must lie within 0 to 255 to fit 16 bits.
pixman_color_t Wide(ColourF c) {
    auto channel = [](double v) { return static_cast<std::uint16_t>(v * 257 + 0.5); };
    return {channel(c.r), channel(c.g), channel(c.b), 0xFFFF};
}

// pixman's fixed point has 16 bits before the point and 16 after, so coordinates must stay within
// about 32767 either way.
pixman_point_fixed_t Point(double x, double y) {
    return {pixman_double_to_fixed(x), pixman_double_to_fixed(y)};
}

// The caller owns the result and must unref it. No repeat mode is set, and by default a pixman
// gradient is transparent beyond its ends, so the two points must enclose the pixels to be filled.
pixman_image_t* Linear(double x0, double y0, double x1, double y1, pixman_color_t from,
                       pixman_color_t to) {
    const pixman_point_fixed_t p0 = Point(x0, y0), p1 = Point(x1, y1);
    const pixman_gradient_stop_t stops[2] = {{0, from}, {pixman_fixed_1, to}};
    return pixman_image_create_linear_gradient(&p0, &p1, stops, 2);
}

class PixmanCanvas final : public Canvas {
public:
    // The stride of width * 4 bytes leaves no padding between rows, which lets Load and Read treat
    // the pixels as one run.
    PixmanCanvas(int width, int height)
        : width_(width),
          height_(height),
          bits_(static_cast<std::size_t>(width) * height),
          image_(
              pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, bits_.data(), width * 4)) {}
    ~PixmanCanvas() override { pixman_image_unref(image_); }

    std::string Library() const override { return "pixman"; }
    std::string Technique(Kind kind) const override {
        switch (kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient: return "linear gradient";
            case Kind::kInterlacedGradient: return "linear gradients clipped to rows";
            case Kind::kFourCorner: return "2x2 image scaled, bilinear";
            case Kind::kRaisedFrame: return "8 triangles, linear gradients";
            case Kind::kDesaturate: return "HSL_SATURATION, grey at half alpha";
            case Kind::kLighten: return "white at half alpha";
            case Kind::kDimRedGreen: return "MULTIPLY";
            case Kind::kShowcase: return "";
        }
        return "";
    }

    void Load(const Picture& picture) override {
        // The length comes from bits_, so the picture must have at least as many pixels as the
        // canvas, in rows of the same width.
        std::memcpy(bits_.data(), picture.pixels.data(), bits_.size() * 4);
    }

    Picture Read() const override {
        Picture out(width_, height_);
        // The x8 byte carries no meaning, and the benchmark compares whole pixels, so it is
        // cleared here.
        for (std::size_t i = 0; i < bits_.size(); ++i)
            out.pixels[i] = bits_[i] & 0xFFFFFF;
        return out;
    }

    void Paint(const std::vector<Step>& steps) override {
        // pixman draws during each call, so there is nothing to flush at the end.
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
                for (const GradientFill& fill : GradientFills(step))
                    Gradient(fill);
                return;
            case Kind::kFourCorner: FourCorner(step); return;
            case Kind::kRaisedFrame: Frame(step); return;
            // Grey 0.5 at alpha 0.5 is 0.25 once premultiplied, hence 0x4000 beside an alpha of
            // 0x8000.
            case Kind::kDesaturate:
                Solid(b, PIXMAN_OP_HSL_SATURATION, {0x4000, 0x4000, 0x4000, 0x8000});
                return;
            // White at half alpha, premultiplied: each channel equals the alpha.
            case Kind::kLighten: Solid(b, PIXMAN_OP_OVER, {0x8000, 0x8000, 0x8000, 0x8000}); return;
            // Opaque, so the channels act as plain factors: about half for red and green, 1 for
            // blue.
            case Kind::kDimRedGreen:
                Solid(b, PIXMAN_OP_MULTIPLY, {0x8000, 0x8000, 0xFFFF, 0xFFFF});
                return;
            case Kind::kShowcase: return;
        }
    }

    // A solid source (premultiplied) composited over the box.
    void Solid(const Box& b, pixman_op_t op, pixman_color_t colour) {
        pixman_image_t* src = pixman_image_create_solid_fill(&colour);
        // The source offsets can stay 0 because a solid fill is the same everywhere.
        pixman_image_composite32(op, src, nullptr, image_, 0, 0, 0, 0, b.left, b.top, b.Width(),
                                 b.Height());
        pixman_image_unref(src);
    }

    void Gradient(const GradientFill& fill) {
        const Box& b = fill.box;
        pixman_image_t* src =
            Linear(fill.x0, fill.y0, fill.x1, fill.y1, Wide(fill.from), Wide(fill.to));
        // Set up only when rows are skipped; the later test of the same condition keeps the init
        // and the fini paired.
        pixman_region32_t rows;
        if (fill.rows != Rows::kAll) {
            std::vector<pixman_box32_t> boxes;
            // Parity counts from the box's top, and a box's bottom edge is exclusive: top 10 and
            // bottom 15 with odd rows give the boxes 11 to 12 and 13 to 14.
            for (int y = b.top + (fill.rows == Rows::kOdd ? 1 : 0); y < b.bottom; y += 2)
                boxes.push_back({b.left, y, b.right, y + 1});
            pixman_region32_init_rects(&rows, boxes.data(), static_cast<int>(boxes.size()));
            pixman_image_set_clip_region32(image_, &rows);
        }
        // The source offset equals the destination's, so the gradient is read in canvas
        // coordinates, those its end points are given in. With offset 0, a box at left 40 would
        // start with the colour belonging to x = 0.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, image_, b.left, b.top, 0, 0, b.left,
                                 b.top, b.Width(), b.Height());
        if (fill.rows != Rows::kAll) {
            // The clip belongs to the destination image; left in place, it would confine every
            // later step to these rows.
            pixman_image_set_clip_region32(image_, nullptr);
            pixman_region32_fini(&rows);
        }
        pixman_image_unref(src);
    }

    // The four corner colours as a 2x2 image, stretched so that its pixel
    // centres land on the corner pixels' centres, filtered bilinearly.
    void FourCorner(const Step& step) {
        const Box& b = step.box;
        std::uint32_t corners[4] = {Pack(step.colours[0]), Pack(step.colours[1]),
                                    Pack(step.colours[2]), Pack(step.colours[3])};
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, 2, 2, corners, 8);
        // As the distances between outer pixel centres are the divisors, the box must be at least
        // two pixels each way.
        const double sx = 1.0 / (b.Width() - 1), sy = 1.0 / (b.Height() - 1);
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        // The transform leads from canvas to image, in steps of 1/65536. For a width of 2048,
        // 1/2047 is stored as 32/65536, and the far edge falls short by only about 0.0005 of an
        // image pixel.
        t.matrix[0][0] = pixman_double_to_fixed(sx);
        t.matrix[0][2] = pixman_double_to_fixed(0.5 - (b.left + 0.5) * sx);
        t.matrix[1][1] = pixman_double_to_fixed(sy);
        t.matrix[1][2] = pixman_double_to_fixed(0.5 - (b.top + 0.5) * sy);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        // The offsets again pass canvas coordinates; the transform itself takes off the box's
        // position.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, image_, b.left, b.top, 0, 0, b.left,
                                 b.top, b.Width(), b.Height());
        pixman_image_unref(src);
    }

    // Each side as two triangles under a linear gradient. pixman rasterises
    // them into a mask first: an a8 mask, anti-aliased, is faster here than
    // an a1 mask without. The gradient is opaque, so OVER lays it on; SRC
    // would also clear what the mask leaves out.
    void Frame(const Step& step) {
        for (const Quad& q : FrameQuads(step)) {
            pixman_image_t* src = Linear(q.gx0, q.gy0, q.gx1, q.gy1, Wide(q.outer), Wide(q.inner));
            // The quadrilateral is split along the diagonal from corner 0 to corner 2.
            const pixman_triangle_t triangles[2] = {
                {Point(q.x[0], q.y[0]), Point(q.x[1], q.y[1]), Point(q.x[2], q.y[2])},
                {Point(q.x[0], q.y[0]), Point(q.x[2], q.y[2]), Point(q.x[3], q.y[3])},
            };
            // Both triangles go in one call so that their coverage adds up in one mask. Laid on
            // separately, two halves of a pixel on the diagonal would cover 75 % of it and leave a
            // seam.
            pixman_composite_triangles(PIXMAN_OP_OVER, src, image_, PIXMAN_a8, 0, 0, 0, 0, 2,
                                       triangles);
            pixman_image_unref(src);
        }
    }

    int width_, height_;
    // Must be declared before image_, which is built on its memory, and must never be resized,
    // since that could move the pixels away from under the image. The destructor's body releases
    // the image while this vector still exists.
    std::vector<std::uint32_t> bits_;
    pixman_image_t* image_;
};

}  // namespace

// Returns a list even for one canvas, so that RunRow can call every library's maker in the same
// loop.
std::vector<std::unique_ptr<Canvas>> MakePixmanCanvases(int width, int height) {
    std::vector<std::unique_ptr<Canvas>> out;
    out.push_back(std::make_unique<PixmanCanvas>(width, height));
    return out;
}

}  // namespace peers
