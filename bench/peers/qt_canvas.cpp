// Qt's raster engine on a QImage in Format_RGB32, its fastest opaque format:
// a QPainter per paint, as a paint event opens one.
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <cstring>

#include "work.h"

namespace peers {

namespace {

// Draws benchmark steps with QPainter on one QImage owned by the canvas. Load fills that image
// from a picture, Paint opens a painter and passes the steps in order to Draw, and Read copies the
// result back out. The image keeps its pixels between calls, so the filter steps work on whatever
// Load and earlier steps left there. SavePng stands apart and uses a temporary image of its own.
QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }
// ColourF channels run to 255 while fromRgbF expects 0 to 1. Going through real numbers keeps
// fractions that the 8-bit overload would drop: 96.125 becomes about 0.377.
QColor ToQColor(ColourF c) { return QColor::fromRgbF(c.r / 255, c.g / 255, c.b / 255); }

// QRect takes a width and height here, which suits the half-open Box: 210 to 410 becomes x 210,
// width 200, with 409 the last column drawn.
QRect Rect(const Box& b) { return QRect(b.left, b.top, b.Width(), b.Height()); }

class QtCanvas final : public Canvas {
public:
    QtCanvas(int width, int height) : image_(width, height, QImage::Format_RGB32) {}

    std::string Library() const override { return "Qt"; }
    std::string Technique(Kind kind) const override {
        switch (kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient: return "QLinearGradient";
            case Kind::kInterlacedGradient: return "QLinearGradient on each row";
            case Kind::kFourCorner: return "2x2 QImage scaled, smooth";
            case Kind::kRaisedFrame: return "4 polygons, QLinearGradient";
            case Kind::kDesaturate: return "Grayscale8 copy drawn at half opacity";
            case Kind::kLighten: return "white at half alpha";
            case Kind::kDimRedGreen: return "Multiply";
            case Kind::kShowcase: return "";
        }
        return "";
    }

    // The picture's own size drives both loops, so it must not exceed the image's.
    void Load(const Picture& picture) override {
        for (int y = 0; y < picture.height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            const std::uint32_t* in = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
            // The unused top byte of Format_RGB32 must be 0xFF, so 0x00FF6464 is stored as
            // 0xFFFF6464; Read masks it off again.
            for (int x = 0; x < picture.width; ++x)
                row[x] = 0xFF000000u | in[x];
        }
    }

    Picture Read() const override {
        Picture out(image_.width(), image_.height());
        for (int y = 0; y < image_.height(); ++y) {
            // constScanLine gives read access without detaching the image's shared data.
            const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x)
                out.At(x, y) = row[x] & 0xFFFFFF;
        }
        return out;
    }

    void Paint(const std::vector<Step>& steps) override {
        // The painter ends when it goes out of scope, so painting is finished before Paint
        // returns.
        QPainter painter(&image_);
        for (const Step& step : steps)
            Draw(painter, step);
    }

private:
    // The steps of a paint share the painter, so state set for one reaches the next. The
    // composition mode is reset on entry, while the cases that change opacity or smoothing restore
    // them. The pen and brush left by the frame case do no harm, since fillRect and drawImage use
    // neither.
    void Draw(QPainter& p, const Step& step) {
        const QRect r = Rect(step.box);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        switch (step.kind) {
            case Kind::kVerticalGradient:
            case Kind::kHorizontalGradient:
            case Kind::kDiagonalGradient:
            case Kind::kInterlacedGradient:
                for (const GradientFill& fill : GradientFills(step)) {
                    QLinearGradient g(fill.x0, fill.y0, fill.x1, fill.y1);
                    g.setColorAt(0, ToQColor(fill.from));
                    g.setColorAt(1, ToQColor(fill.to));
                    // Gradient coordinates belong to the painter, not to the filled rectangle, so
                    // one brush serves single-row fills too: each row takes the colour at its own
                    // y.
                    const QBrush brush(g);
                    if (fill.rows == Rows::kAll) {
                        p.fillRect(r, brush);
                    } else {
                        // Parity counts from the box's top, not the image's: with top 10, the odd
                        // rows are 11, 13 and so on.
                        for (int y = step.box.top + (fill.rows == Rows::kOdd ? 1 : 0);
                             y < step.box.bottom; y += 2)
                            p.fillRect(QRect(step.box.left, y, step.box.Width(), 1), brush);
                    }
                }
                return;
            case Kind::kFourCorner: {
                // The four corner colours as a 2x2 image, stretched so that
                // its pixel centres land on the corner pixels' centres.
                QImage corners(2, 2, QImage::Format_RGB32);
                corners.setPixel(0, 0, ToQColor(step.colours[0]).rgb());
                corners.setPixel(1, 0, ToQColor(step.colours[1]).rgb());
                corners.setPixel(0, 1, ToQColor(step.colours[2]).rgb());
                corners.setPixel(1, 1, ToQColor(step.colours[3]).rgb());
                const double w = step.box.Width(), h = step.box.Height();
                // For width 200 the source starts at 0.5 - 0.5/199 and spans 200/199, which puts
                // the first pixel's centre at 0.5 and the last one's at 1.5, the centres of the
                // two source pixels. Both sides must be at least 2, or the division is by zero.
                const QRectF source(0.5 - 0.5 / (w - 1), 0.5 - 0.5 / (h - 1), w / (w - 1),
                                    h / (h - 1));
                // Smoothing blends between the four pixels; without it the box would show four
                // flat blocks.
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(QRectF(r), corners, source);
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                return;
            }
            case Kind::kRaisedFrame:
                // Without this the painter's pen would outline the polygons over their gradients.
                p.setPen(Qt::NoPen);
                for (const Quad& q : FrameQuads(step)) {
                    QLinearGradient g(q.gx0, q.gy0, q.gx1, q.gy1);
                    g.setColorAt(0, ToQColor(q.outer));
                    g.setColorAt(1, ToQColor(q.inner));
                    p.setBrush(g);
                    const QPointF corners[4] = {
                        {q.x[0], q.y[0]}, {q.x[1], q.y[1]}, {q.x[2], q.y[2]}, {q.x[3], q.y[3]}};
                    p.drawPolygon(corners, 4);
                }
                return;
            case Kind::kDesaturate: {
                // Qt has no saturation mode: a grey copy laid over at half
                // opacity.
                const bool whole = r == image_.rect();
                // The conversion yields a separate image, so the painter does not read from the
                // pixels it is writing. A step covering everything skips the extra crop.
                const QImage grey =
                    (whole ? image_ : image_.copy(r)).convertToFormat(QImage::Format_Grayscale8);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                // Half opacity averages pixel and grey: a channel of 255 over grey 155 ends near
                // 205.
                p.setOpacity(0.5);
                p.drawImage(r.topLeft(), grey);
                p.setOpacity(1);
                return;
            }
            case Kind::kLighten:
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                // Alpha 128 of 255 moves a channel about half way to white, 100 to roughly 178.
                // This needs SourceOver, as Source would replace the pixels.
                p.fillRect(r, QColor(255, 255, 255, 128));
                return;
            case Kind::kDimRedGreen:
                p.setCompositionMode(QPainter::CompositionMode_Multiply);
                // Multiply scales each channel by the fill's value over 255: red and green are
                // roughly halved and blue is kept, so (255, 100, 100) becomes about (128, 50,
                // 100).
                p.fillRect(r, QColor(128, 128, 255));
                return;
            case Kind::kShowcase: return;
        }
    }

    QImage image_;
};

}  // namespace

bool SavePng(const Picture& picture, const std::string& path) {
    // A picture with no width or height gives a null image, for which save returns false.
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            row[x] = 0xFF000000u | picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    }
    return image.save(QString::fromStdString(path), "PNG");
}

std::vector<std::unique_ptr<Canvas>> MakeQtCanvases(int width, int height) {
    std::vector<std::unique_ptr<Canvas>> out;
    out.push_back(std::make_unique<QtCanvas>(width, height));
    return out;
}

}  // namespace peers
