// cairo on an image surface in its opaque format, RGB24: a cairo_t per
// paint, as a drawing handler makes one.
#include <cairo.h>

#include <cstring>

#include "work.h"

namespace peers {

namespace {

// Draws the benchmark's steps with cairo on one image surface that each canvas keeps for its whole
// life. The caller loads a start picture, paints and reads the pixels back, in that order, since
// painting builds on what the surface already holds. Paint makes one context for its list of
// steps, and Draw hands each step to a routine that sets up a source and an operator and then
// fills a path. A flag fixed at construction decides whether four-corner blends and frames use
// mesh patterns or plainer sources. Colours arrive on a 0 to 255 scale and are divided down to
// cairo's 0 to 1.
void SetRgb(cairo_pattern_t* p, double offset, ColourF c) {
    cairo_pattern_add_color_stop_rgb(p, offset, c.r / 255, c.g / 255, c.b / 255);
}

ColourF Real(Colour c) { return {double(c.r), double(c.g), double(c.b)}; }

void BoxPath(cairo_t* cr, const Box& b) {
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
}

void QuadPath(cairo_t* cr, const Quad& q) {
    cairo_move_to(cr, q.x[0], q.y[0]);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, q.x[i], q.y[i]);
    cairo_close_path(cr);
}

// Holds the one reference to surface_ that the destructor gives up. MakeCairoCanvases keeps every
// object behind a unique_ptr, so the surface has a single owner.
class CairoCanvas final : public Canvas {
public:
    // mesh: the four-corner gradient and the frames as mesh patterns, the
    // nearest to Vemora's blends that cairo has; otherwise as an image of
    // the four corners scaled up bilinearly, and as linear gradients.
    CairoCanvas(int width, int height, bool mesh)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), mesh_(mesh) {}
    ~CairoCanvas() override { cairo_surface_destroy(surface_); }

    std::string Library() const override { return "cairo"; }
    // RunRow compares these strings. An empty one for a kind among the peers' steps takes the
    // canvas out of the row, and a canvas whose library and strings repeat an earlier one's is
    // skipped. The mesh canvas is therefore timed only where mesh_ changes an answer, and the
    // texts must keep in step with the choices in Draw.
    std::string Technique(Kind kind) const override {
        switch (kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient: return "linear gradient";
            case Kind::kInterlacedGradient: return "linear gradients on row rectangles";
            case Kind::kFourCorner: return mesh_ ? "mesh pattern" : "2x2 image scaled, bilinear";
            case Kind::kRaisedFrame:
                return mesh_ ? "mesh pattern, 4 patches" : "4 quadrilaterals, linear gradients";
            case Kind::kDesaturate: return "HSL_SATURATION, grey at half alpha";
            case Kind::kLighten: return "white at half alpha";
            case Kind::kDimRedGreen: return "MULTIPLY";
            case Kind::kShowcase: return mesh_ ? "mesh patterns" : "";
        }
        return "";
    }

    void Load(const Picture& picture) override {
        // Direct access to the pixels has to sit between a flush, which finishes cairo's pending
        // drawing, and the mark_dirty below, which tells cairo that its view of the surface is out
        // of date.
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        // Copied row by row because the surface's stride is cairo's choice and may exceed width *
        // 4. The loop runs over the picture's size, so the picture must not be larger than the
        // surface.
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(data + static_cast<std::size_t>(y) * stride,
                        &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                        static_cast<std::size_t>(picture.width) * 4);
        cairo_surface_mark_dirty(surface_);
    }

    Picture Read() const override {
        cairo_surface_flush(surface_);
        const int width = cairo_image_surface_get_width(surface_);
        const int height = cairo_image_surface_get_height(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        Picture out(width, height);
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            // RGB24 leaves the top byte of each 32-bit pixel undefined. It is masked off because
            // MeanDifference compares whole pixels, and a stray top byte would count as a changed
            // pixel.
            for (int x = 0; x < width; ++x)
                out.At(x, y) = row[x] & 0xFFFFFF;
        }
        return out;
    }

    void Paint(const std::vector<Step>& steps) override {
        // Operator, source and anti-aliasing stay in the context from one step to the next, so
        // each drawing routine sets the operator and source it needs and relies on none left by
        // the step before.
        cairo_t* cr = cairo_create(surface_);
        for (const Step& step : steps)
            Draw(cr, step);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }

private:
    void Draw(cairo_t* cr, const Step& step) {
        switch (step.kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient:
            case Kind::kInterlacedGradient:
                for (const GradientFill& fill : GradientFills(step))
                    Gradient(cr, fill);
                return;
            case Kind::kFourCorner:
                if (mesh_)
                    FourCornerMesh(cr, step);
                else
                    FourCornerImage(cr, step);
                return;
            case Kind::kRaisedFrame:
                if (mesh_)
                    FrameMesh(cr, step);
                else
                    FrameLinear(cr, step);
                return;
            case Kind::kDesaturate:
                // The saturation of a grey source is 0: the backdrop keeps
                // its luminosity and loses its colour, at half strength.
                Rectangle(cr, step.box, CAIRO_OPERATOR_HSL_SATURATION, 0.5, 0.5, 0.5, 0.5);
                return;
            // OVER with half alpha moves each channel halfway to 255: 100 becomes about 178.
            case Kind::kLighten: Rectangle(cr, step.box, CAIRO_OPERATOR_OVER, 1, 1, 1, 0.5); return;
            // With an opaque source MULTIPLY is a plain product: red and green are halved, 200 to
            // 100, and blue times 1 stays as it was.
            case Kind::kDimRedGreen:
                Rectangle(cr, step.box, CAIRO_OPERATOR_MULTIPLY, 0.5, 0.5, 1, 1);
                return;
            // The peers are given ShowcaseSteps() in place of a single step of this kind, so
            // nothing is drawn here.
            case Kind::kShowcase: return;
        }
    }

    static void Rectangle(cairo_t* cr, const Box& box, cairo_operator_t op, double r, double g,
                          double b, double a) {
        // The colour is passed unpremultiplied; cairo applies the alpha itself.
        cairo_set_operator(cr, op);
        cairo_set_source_rgba(cr, r, g, b, a);
        BoxPath(cr, box);
        cairo_fill(cr);
    }

    static void Gradient(cairo_t* cr, const GradientFill& fill) {
        cairo_pattern_t* p = cairo_pattern_create_linear(fill.x0, fill.y0, fill.x1, fill.y1);
        SetRgb(p, 0, Real(fill.from));
        SetRgb(p, 1, Real(fill.to));
        cairo_set_source(cr, p);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        if (fill.rows == Rows::kAll) {
            BoxPath(cr, fill.box);
        } else {
            // Odd and even count from the box's top, not from the surface's: a box with top 10 and
            // bottom 15 has odd rows 11 and 13, and the other set is 10, 12 and 14.
            const int first = fill.box.top + (fill.rows == Rows::kOdd ? 1 : 0);
            for (int y = first; y < fill.box.bottom; y += 2)
                cairo_rectangle(cr, fill.box.left, y, fill.box.Width(), 1);
        }
        // One fill covers all the row rectangles gathered in the path, and it also empties the
        // path for the next fill.
        cairo_fill(cr);
        // The context took its own reference in cairo_set_source, so this gives up only the local
        // one.
        cairo_pattern_destroy(p);
    }

    // The four corner colours as a 2x2 image, stretched so that its pixel
    // centres land on the corner pixels' centres, filtered bilinearly.
    static void FourCornerImage(cairo_t* cr, const Step& step) {
        const Box& b = step.box;
        alignas(4) unsigned char data[16];
        // Row by row: top left, top right, bottom left, bottom right.
        const std::uint32_t corners[4] = {Pack(step.colours[0]), Pack(step.colours[1]),
                                          Pack(step.colours[2]), Pack(step.colours[3])};
        std::memcpy(data, corners, sizeof corners);
        cairo_surface_t* image =
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, 2, 2, 8);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(image);
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
        // Without PAD, a sample that rounding puts just outside the outer pixel centres would mix
        // in the transparency around the image.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        // The box must be at least two pixels wide and high, since the divisors are the distances
        // between its first and last pixel centres.
        const double sx = 1.0 / (b.Width() - 1), sy = 1.0 / (b.Height() - 1);
        cairo_matrix_t m;
        // A pattern matrix maps from the canvas to the image, so it shrinks where the image is to
        // grow. With left 10 and width 11, sx is 0.1 and the offset -0.55: the first centre, 10.5,
        // lands on 0.5 and the last, 20.5, on 1.5, the centres of the image's two columns.
        cairo_matrix_init(&m, sx, 0, 0, sy, 0.5 - (b.left + 0.5) * sx, 0.5 - (b.top + 0.5) * sy);
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        BoxPath(cr, b);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_surface_destroy(image);
    }

    static void FourCornerMesh(cairo_t* cr, const Step& step) {
        const Box& b = step.box;
        cairo_pattern_t* p = cairo_pattern_create_mesh();
        cairo_mesh_pattern_begin_patch(p);
        // The colours sit on the box's outer corners here, not on pixel centres: in a box 100 wide
        // the first pixel is already 0.5 % of the way across. Ending the patch draws the missing
        // fourth side.
        cairo_mesh_pattern_move_to(p, b.left, b.top);
        cairo_mesh_pattern_line_to(p, b.right, b.top);
        cairo_mesh_pattern_line_to(p, b.right, b.bottom);
        cairo_mesh_pattern_line_to(p, b.left, b.bottom);
        // Mesh corners are numbered along the path, clockwise from the top left, while the step's
        // colours run row by row, so the last two change places.
        const Colour corner[4] = {step.colours[0], step.colours[1], step.colours[3],
                                  step.colours[2]};
        for (unsigned i = 0; i < 4; ++i)
            cairo_mesh_pattern_set_corner_color_rgb(p, i, corner[i].r / 255.0, corner[i].g / 255.0,
                                                    corner[i].b / 255.0);
        cairo_mesh_pattern_end_patch(p);
        cairo_set_source(cr, p);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        BoxPath(cr, b);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    // Vemora's pixels have no partial coverage: the sides are filled
    // without anti-aliasing, cairo's faster way too.
    static void FrameLinear(cairo_t* cr, const Step& step) {
        // This setting outlives the fill, so it is put back after the loop for the steps that
        // follow in the same context.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (const Quad& q : FrameQuads(step)) {
            // The gradient runs across the side from its outer to its inner colour, so each line
            // at right angles to it has one colour.
            cairo_pattern_t* p = cairo_pattern_create_linear(q.gx0, q.gy0, q.gx1, q.gy1);
            SetRgb(p, 0, q.outer);
            SetRgb(p, 1, q.inner);
            cairo_set_source(cr, p);
            QuadPath(cr, q);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    }

    // One patch per side, in Vemora's order; outside the patches the mesh is
    // transparent, so it is laid OVER the frame's box.
    static void FrameMesh(cairo_t* cr, const Step& step) {
        cairo_pattern_t* p = cairo_pattern_create_mesh();
        for (const Quad& q : FrameQuads(step)) {
            cairo_mesh_pattern_begin_patch(p);
            cairo_mesh_pattern_move_to(p, q.x[0], q.y[0]);
            for (int i = 1; i < 4; ++i)
                cairo_mesh_pattern_line_to(p, q.x[i], q.y[i]);
            // Each colour belongs to the point of the same index, so no reordering is needed as in
            // FourCornerMesh.
            for (unsigned i = 0; i < 4; ++i)
                cairo_mesh_pattern_set_corner_color_rgb(p, i, q.colour[i].r / 255,
                                                        q.colour[i].g / 255, q.colour[i].b / 255);
            cairo_mesh_pattern_end_patch(p);
        }
        cairo_set_source(cr, p);
        // SOURCE would replace the area inside the frame with the mesh's transparency, which shows
        // as black on this surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        BoxPath(cr, step.box);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    cairo_surface_t* surface_;
    // Matters only to kFourCorner and kRaisedFrame in Draw; the other kinds are drawn alike by
    // both canvases.
    bool mesh_;
};

}  // namespace

// The order counts: where both canvases report the same technique, RunRow keeps the first, the one
// without meshes.
std::vector<std::unique_ptr<Canvas>> MakeCairoCanvases(int width, int height) {
    std::vector<std::unique_ptr<Canvas>> out;
    out.push_back(std::make_unique<CairoCanvas>(width, height, false));
    out.push_back(std::make_unique<CairoCanvas>(width, height, true));
    return out;
}

}  // namespace peers
