// The work the peers benchmark times: Vemora's routines as steps, the rows
// of the table made of them, and what a peer library is asked to draw in
// their place. Pictures travel between the contestants as 0x00RRGGBB words,
// row by row; each contestant draws in its own memory, in its own format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace peers {

struct Colour {
    std::uint8_t r, g, b;
};

// Channels as real numbers, for colours a peer interpolates between.
struct ColourF {
    double r, g, b;
};

// Half-open, as Vemora's RECT: left <= x < right, top <= y < bottom.
struct Box {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

constexpr std::uint32_t Pack(Colour c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// One call of Vemora's, with the arguments every row uses.
enum class Kind {
    kVerticalGradient,
    kHorizontalGradient,
    kDiagonalGradient,    // from the top-left corner to the bottom-right
    kInterlacedGradient,  // vertical: two gradients on alternating rows
    kFourCorner,
    kRaisedFrame,
    kDesaturate,   // by 50 %
    kLighten,      // by 50 %
    kDimRedGreen,  // by 50 %
    kShowcase,     // Vemora's showcase; peers get its steps instead
};

struct Step {
    Kind kind;
    Box box;
    // Gradients: from, to. Interlaced: first start, first end, second end,
    // second start, in Vemora's order. Four-corner and frame: top left, top
    // right, bottom left, bottom right.
    std::array<Colour, 4> colours{};
    int width = 0;  // frame rings
};

// The showcase's steps in the order it paints them, at the dialog's client
// size, kShowcaseWidth x kShowcaseHeight.
constexpr int kShowcaseWidth = 831;
constexpr int kShowcaseHeight = 536;
std::vector<Step> ShowcaseSteps();

// The showcase's colours.
constexpr Colour kRose{255, 100, 100};
constexpr Colour kBlue{100, 100, 255};
constexpr Colour kPaleRose{255, 200, 200};
constexpr Colour kPaleBlue{200, 200, 255};
constexpr Colour kDialogBackground{240, 240, 240};

// What a peer draws for a gradient step: a linear gradient whose colour is
// from at (x0, y0) and to at (x1, y1), painted over the box's rows of one
// parity or all of them.
enum class Rows { kAll, kEven, kOdd };  // counted from the box's top
struct GradientFill {
    Box box;
    double x0, y0, x1, y1;
    Colour from, to;
    Rows rows;
};
// One fill for a linear gradient step, two for an interlaced one.
std::vector<GradientFill> GradientFills(const Step& step);

// What a peer draws for one side of a raised frame: the quadrilateral
// between its outer edge (p0 to p1) and its inner edge (p2 to p3, so the four
// go round), with Vemora's colours at its corners. The colour of a ring is
// a straight line between the side's two end colours and moves steadily
// towards the inner edge, so on a quadrilateral with straight sides the
// frame is the bilinear blend of these corners.
struct Quad {
    std::array<double, 4> x, y;
    std::array<ColourF, 4> colour;
    // A linear gradient that best stands in for the blend: across the side,
    // from the mean colour of the outer edge to that of the inner edge.
    double gx0, gy0, gx1, gy1;
    ColourF outer, inner;
};
// Top, left (lit), bottom, right (shadowed): the order Vemora paints them.
// Needs 2 * width <= the box's smaller side.
std::array<Quad, 4> FrameQuads(const Step& step);

// One library's way of drawing the steps in its own memory.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The library and, for a step of this kind, the technique, as the
    // results name them; empty when the canvas cannot draw it. Peers get the
    // showcase as its steps: for kShowcase they name what sets the canvas
    // apart from the library's others, if anything.
    virtual std::string Library() const = 0;
    virtual std::string Technique(Kind kind) const = 0;

    // Replaces the canvas's pixels; not timed.
    virtual void Load(const Picture& picture) = 0;
    virtual Picture Read() const = 0;
    // One paint of the steps, from opening a context on the memory to having
    // every pixel written: the timed part.
    virtual void Paint(const std::vector<Step>& steps) = 0;
};

// Each library's canvases of width x height: one for each distinct set of
// techniques worth timing. Vemora's draws through its public API.
std::unique_ptr<Canvas> MakeVemoraCanvas(int width, int height);
std::vector<std::unique_ptr<Canvas>> MakeCairoCanvases(int width, int height);
std::vector<std::unique_ptr<Canvas>> MakePixmanCanvases(int width, int height);
std::vector<std::unique_ptr<Canvas>> MakeQtCanvases(int width, int height);
std::vector<std::unique_ptr<Canvas>> MakeAggCanvases(int width, int height);

// Writes the picture as a PNG file (through Qt, which the benchmark links
// anyway); false if it cannot.
bool SavePng(const Picture& picture, const std::string& path);

}  // namespace peers
