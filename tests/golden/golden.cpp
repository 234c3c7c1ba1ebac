/*
 * Turns a recipe string into a GoldenResult, either a painted picture with its recorded operations
 * or a list of computed values, and reduces that result to hashes that fit on one line of a text
 * table. RunPicture is the centre: values recipes go to a function in kGroups, while showcase and
 * call recipes go to Picture, which paints on a fresh canvas. DigestOf hashes what comes back, and
 * FormatGoldenEntry and ParseGoldenTable write and read the table's lines. Whole results can also
 * be saved, loaded and compared with FirstDifference, which shows where two results part when the
 * hashes only show that they do. Malformed recipes and table lines end in GoldenFail, which does
 * not return.
 */
#include "golden.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "accumulator_skip.h"
#include "golden_files.h"
#include "script.h"
#include "script_routines.h"
#include "vemora/effects/paint_effects.h"
#include "vemora/raster/bands.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#include "vemora/showcase/showcase.h"

namespace vemora {

namespace {

const CPaintEffects kEffects;

// 64-bit FNV-1a over bytes: enough to tell results apart, and the same on
// every machine.
class Hash {
public:
    // The state carries over between calls, so hashing two pieces in turn gives the same value as
    // hashing them joined. Callers that need the boundary to count must hash a separator
    // themselves, as DigestOf does after each line.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001B3ull;
        }
    }
    void Text(std::string_view text) { Bytes(text.data(), text.size()); }
    // Feeds the low byte first by shifting, not by copying memory, so the byte order of the
    // machine does not reach the hash: 0x01020304 goes in as 04 03 02 01.
    void Word(std::uint32_t w) {
        const unsigned char b[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(w >> 16),
                                    static_cast<unsigned char>(w >> 24)};
        Bytes(b, 4);
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// The arguments pass straight into a C variadic call, so each must have exactly the type its
// conversion names; that is why callers cast to long or unsigned long. Output beyond 255
// characters is cut, which the short numeric formats used here do not reach.
std::string Format(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// Prints two 32-bit halves because unsigned long may be only 32 bits wide. The result has a fixed
// 16 digits in upper case, the one form that the hex reader in ParseGoldenTable accepts.
std::string Hex16(std::uint64_t v) {
    return Format("%08lX%08lX", static_cast<unsigned long>(v >> 32),
                  static_cast<unsigned long>(v & 0xFFFFFFFFu));
}

// Eight digits rather than six keep the high byte visible, since some sample colours differ only
// there: 0xFFFFFF and 0xFFFFFFFF are both in SomeColours.
std::string Colour(COLORREF c) { return Format("0x%08lX", static_cast<unsigned long>(c)); }

// The words are views into the caller's text, so that text must outlive them. RunPicture and
// ParseGoldenTable also subtract data() pointers to find where a word starts in its line, which
// copies of the words would break.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) return words;
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// Callers go on as if the check had passed, with no return after the call, so this relies on
// GoldenFail throwing or exiting.
[[noreturn]] void Bad(std::string_view recipe, const std::string& problem) {
    GoldenFail("case '" + std::string(recipe) + "': " + problem);
}

int Integer(std::string_view recipe, std::string_view word) {
    const ParsedInteger parsed = ParseInteger(word, IntegerKind::Signed32);
    if (parsed.problem != IntegerProblem::None) Bad(recipe, "'" + std::string(word) + "' is not an integer");
    return static_cast<int>(parsed.value);
}

struct Canvas {
    int width, height;
};

// Splits at the first 'x', so 320x200 gives 320 and 200. LoadGoldenResult has the same limit of
// 4096 a side; raising it only here would let pictures be saved that cannot be loaded again.
Canvas CanvasSize(std::string_view recipe, std::string_view word) {
    const std::size_t x = word.find('x');
    if (x == std::string_view::npos) Bad(recipe, "'" + std::string(word) + "' is not WxH");
    const Canvas c{Integer(recipe, word.substr(0, x)), Integer(recipe, word.substr(x + 1))};
    if (c.width < 1 || c.height < 1 || c.width > 4096 || c.height > 4096)
        Bad(recipe, "canvas sides are 1 to 4096");
    return c;
}

// The first three numbers end at a comma and the fourth takes all that is left, so in 1,2,3,4,5
// the last word handed to Integer is "4,5". The order of the edges is not checked: an inverted
// rectangle such as 400,200,-5,600 goes on to the painting as written.
RECT UpdateRect(std::string_view recipe, std::string_view word) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? word.find(',') : word.size();
        if (comma == std::string_view::npos) Bad(recipe, "update is L,T,R,B");
        v[i] = Integer(recipe, word.substr(0, comma));
        word.remove_prefix(std::min(comma + 1, word.size()));
    }
    return RECT{v[0], v[1], v[2], v[3]};
}

// How a picture is painted: through the backend if there is one, else on
// `bands` threads in bands if more than one, else by one raster context.
struct Painting {
    // Held by reference, so the backend must outlive the Painting. An empty function means that
    // there is no backend.
    const GoldenBackend& backend;
    int bands = 1;
};

// Paints on a fresh canvas, recording every operation (except in bands).
GoldenResult Picture(Canvas canvas, const std::optional<RECT>& update, COLORREF (*background)(int, int),
                     const std::function<void(CDC*)>& paint, const Painting& painting) {
    Surface surface(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) surface.Put(x, y, background(x, y));
    GoldenResult result;
    const GoldenBackend& backend = painting.backend;
    // The update rectangle is set before paint runs, so it limits the whole painting. The recorder
    // writes into result by reference, which is why result is declared first and returned only
    // after the context has finished.
    const auto draw = [&](CDC& dc) {
        if (update) dc.LimitToUpdateRect(*update);
        dc.SetRecorder([&result](const DcOp& op) { result.lines.push_back(FormatDcOp(op)); });
        paint(&dc);
    };
    // A backend takes precedence over bands. The band painter is given paint and not draw, so no
    // recorder is attached and result.lines stays empty: only the pixels of such a result can be
    // compared. The update rectangle goes to PaintInBands instead of LimitToUpdateRect.
    if (!backend && painting.bands > 1) {
        PaintInBands(surface, update.value_or(RECT{0, 0, canvas.width, canvas.height}), painting.bands,
                     [&paint](CDC& dc) { paint(&dc); });
    } else if (backend) {
        // The backend supplies its own context to draw and must leave the finished picture in
        // surface, because the pixels are read from there below.
        backend(surface, draw);
    } else {
        CDC dc(&surface);
        draw(dc);
    }
    result.width = canvas.width;
    result.height = canvas.height;
    result.pixels = surface.Pixels();
    return result;
}

COLORREF DialogBackground(int, int) { return kDialogBackground; }

// ---- The routines a call may make: the script's, and the band painters
// with their spacing, which the public routines only use with 1 and 2.

constexpr RoutineParam I(std::string_view name) { return {name, IntegerKind::Signed32}; }
constexpr RoutineParam C(std::string_view name) { return {name, IntegerKind::Colour}; }

std::vector<Routine> MakeCallRoutines() {
    std::vector<Routine> routines(ScriptRoutines().begin(), ScriptRoutines().end());
    // The order fixes the indices used in the lambdas: the rectangle takes 0 to 3, the colours 4
    // and 5, steps 6 and spacing 7. Moving a parameter here means renumbering every a.Int and
    // a.Colour below.
    const std::vector<RoutineParam> bands{I("l"), I("t"), I("r"), I("b"), C("base"), C("to"), I("steps"),
                                          I("spacing")};
    routines.push_back({"FillRowBands", bands, [](CDC* dc, const CallArgs& a) {
                            kEffects.FillRowBands(dc, a.Rect(0), a.Colour(4),
                                                  kEffects.GradientStep(a.Colour(4), a.Colour(5), a.Int(6)),
                                                  a.Int(7));
                        }});
    routines.push_back({"FillColumnBands", bands, [](CDC* dc, const CallArgs& a) {
                            kEffects.FillColumnBands(dc, a.Rect(0), a.Colour(4),
                                                     kEffects.GradientStep(a.Colour(4), a.Colour(5), a.Int(6)),
                                                     a.Int(7));
                        }});
    std::vector<RoutineParam> diagonal = bands;
    // Goes in before the last parameter, so for the diagonal routine direction is 7 and spacing
    // moves to 8.
    diagonal.insert(diagonal.end() - 1, I("direction"));
    routines.push_back({"FillDiagonalBands", diagonal, [](CDC* dc, const CallArgs& a) {
                            kEffects.FillDiagonalBands(
                                dc, a.Rect(0), a.Colour(4),
                                kEffects.GradientStep(a.Colour(4), a.Colour(5), a.Int(6)), a.Int(7), a.Int(8));
                        }});
    return routines;
}

// The list is built on the first call, not during static initialisation, and lives until the
// program ends, so the returned span stays valid.
std::span<const Routine> CallRoutines() {
    static const std::vector<Routine> routines = MakeCallRoutines();
    return routines;
}

// ---- Value groups.

const int kPercents[] = {INT_MIN, INT_MIN + 1, -1000000, -200, -101, -100, -99, -50, -33, -7, -1, 0,
                         1,       7,           33,       50,   66,   99,   100, 101, 150, 200, 1000000,
                         INT_MAX};
// The sample lists decide how many lines a group writes and in what order. Adding, removing or
// moving a value therefore changes the digest of each group that uses the list, even if the
// effects behave as before.
const int kSteps[] = {INT_MIN, -255, -7, -1, 0, 1, 2, 3, 7, 20, 100, 255, 256, 536, 831, 65536, INT_MAX};

// Every channel value appears in every channel, with the high byte clear and
// set.
std::vector<COLORREF> AllChannels() {
    // Red counts up, green counts down, and blue is c * 97 + 13 modulo 256, which takes each value
    // once because 97 is odd. For c = 1 that is 0x6EFE01; for c = 0, a multiple of 3, the high
    // byte is set as well, giving 0xFF0DFF00.
    std::vector<COLORREF> colours;
    for (COLORREF c = 0; c < 256; ++c) {
        const COLORREF colour = c | ((255 - c) << 8) | (((c * 97 + 13) & 0xFFu) << 16);
        colours.push_back(c % 3 == 0 ? colour | 0xFF000000u : colour);
    }
    return colours;
}

// Runs picks colours by index and the groups walk them in order, so the order matters as much as
// the values.
std::vector<COLORREF> SomeColours() {
    return {0x000000, 0xFFFFFF, 0xFFFFFFFF, 0x6464FF, 0xFF6464, 0xC8C8FF, 0xFFC8C8, 0x010203,
            0xFEFDFC, 0x7F8081, 0x80FF7F00, 0x123456, 0xF0F0F0, 0x00FF00, 0x0000FE, 0xABCDEF};
}

// Writes the exact bits of each channel, so a result that is off in the last binary place counts
// as different, where rounded decimals could hide it.
std::string Bits(const ColorDelta& d) {
    return DoubleBits(d.red) + " " + DoubleBits(d.green) + " " + DoubleBits(d.blue);
}

// First come the edges: both zeros, values around 255 and 256, the limits of a signed 64-bit
// integer, infinities and a NaN. Then come 128 offsets made from real gradient steps, for 153 in
// all.
std::vector<double> OffsetSamples() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v{0.0,     -0.0,    0.5,        -0.5,    0.999999999999,  1.0,     254.99999999,
                          255.0,   255.5,   256.0,      -256.5,  -1.0,            -1e-300, 4.9e-324,
                          1e15,    -1e15,   0x1p63,     -0x1p63, 0x1p63 - 1024.0, 0x1p64,  1e300,
                          -1e300,  inf,     -inf,       std::numeric_limits<double>::quiet_NaN()};
    for (const COLORREF from : SomeColours())
        for (const int n : {3, 7, 255, 65536}) {
            // The target is the complement of the colour, so 0x010203 runs to 0xFEFDFC. Masking
            // off the high byte first keeps the subtraction from going below zero.
            const ColorDelta d = kEffects.GradientStep(from, 0xFFFFFF - (from & 0xFFFFFF), n);
            v.push_back(d.red * n / 3.0);
            v.push_back(d.green * 1.7);
        }
    return v;
}

// Each line holds the arguments as well as the result, so a difference found in it names the call
// to repeat. The 256 colours and 24 percentages give 6144 lines.
void Lighten(std::vector<std::string>& out) {
    for (const COLORREF c : AllChannels())
        for (const int p : kPercents)
            out.push_back("Lighten " + Colour(c) + " " + std::to_string(p) + " = " +
                          Colour(kEffects.Lighten(c, p)));
}

void Darken(std::vector<std::string>& out) {
    for (const COLORREF c : AllChannels())
        for (const int p : kPercents)
            out.push_back("Darken " + Colour(c) + " " + std::to_string(p) + " = " +
                          Colour(kEffects.Darken(c, p)));
}

void ShadeStep(std::vector<std::string>& out) {
    for (const int kind : {SHADE_TO_WHITE, SHADE_TO_HALF, -1})
        for (const COLORREF c : SomeColours())
            for (const int n : kSteps)
                out.push_back("ShadeStep " + std::to_string(kind) + " " + Colour(c) + " " +
                              std::to_string(n) + " = " + Bits(kEffects.ShadeStep(kind, c, n)));
}

// Every colour is paired with every colour, itself included, and with 17 step counts, zero and
// negative ones among them: 16 * 16 * 17 = 4352 lines.
void GradientStep(std::vector<std::string>& out) {
    for (const COLORREF from : SomeColours())
        for (const COLORREF to : SomeColours())
            for (const int n : kSteps)
                out.push_back("GradientStep " + Colour(from) + " " + Colour(to) + " " +
                              std::to_string(n) + " = " + Bits(kEffects.GradientStep(from, to, n)));
}

void OffsetColor(std::vector<std::string>& out) {
    const std::vector<double> offsets = OffsetSamples();
    for (const int mode : {OFFSET_ADD, OFFSET_SUBTRACT, 7})
        for (const COLORREF c : SomeColours())
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                // The three channels read the same list at shifted positions, wrapping at its end,
                // so each offset reaches each channel without a triple loop. With 153 offsets, i =
                // 150 gives red entry 150, green entry 4 and blue entry 10.
                const ColorDelta d{offsets[i], offsets[(i + 7) % offsets.size()],
                                   offsets[(i + 13) % offsets.size()]};
                out.push_back("OffsetColor " + std::to_string(mode) + " " + Colour(c) + " " + Bits(d) +
                              " = " + Colour(kEffects.OffsetColor(mode, c, d)));
            }
}

// The running sums the gradients and frames advance line by line, followed
// step by step past the point where their guards stop them.
struct Run {
    COLORREF base;
    ColorDelta step;
    int count;
};

// Downward runs use the two shade steps; upward runs use a gradient step and the step to white.
// Each direction gets 16 colours * 7 step counts * 2 = 224 runs.
std::vector<Run> Runs(bool down) {
    std::vector<Run> runs;
    const std::vector<COLORREF> colours = SomeColours();
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (const int n : {1, 3, 7, 100, 255, 256, 536}) {
            // The partner index (i * 5 + 3) % 16 visits each of the 16 colours once and does not
            // land on i itself, so a gradient run has two different list entries as its ends. For
            // i = 0 it is entry 3, 0x6464FF.
            const COLORREF base = colours[i], other = colours[(i * 5 + 3) % colours.size()];
            // Three advances more than the step was computed for: with n = 7 the sum is advanced
            // 10 times, so the last ones lie beyond the target colour.
            const int count = n + 3;
            if (down) {
                runs.push_back({base, kEffects.ShadeStep(SHADE_TO_HALF, base, n), count});
                runs.push_back({base, kEffects.ShadeStep(SHADE_TO_WHITE, base, n), count});
            } else {
                runs.push_back({base, kEffects.GradientStep(base, other, n), count});
                runs.push_back({base, kEffects.ShadeStep(SHADE_TO_WHITE, base, n), count});
            }
        }
    return runs;
}

// The sum starts at zero for each run and is written out after every advance, not just at the end,
// so the first line that differs gives the exact advance where two implementations part. One
// direction writes 37728 lines.
void Accumulate(std::vector<std::string>& out, bool down) {
    const char* name = down ? "AccumulateDown " : "AccumulateUp ";
    for (const Run& run : Runs(down)) {
        ColorDelta acc{};
        std::string line = name + Colour(run.base) + " " + Bits(run.step) + ":";
        for (int i = 0; i < run.count; ++i) {
            if (down)
                kEffects.AccumulateDown(acc, run.base, run.step);
            else
                kEffects.AccumulateUp(acc, run.base, run.step);
            out.push_back(line + " " + std::to_string(i + 1) + " = " + Bits(acc));
        }
    }
}

// These two wrappers fix the direction, so that both fit the one-argument function pointer in
// ValueGroup.
void AccumulateUp(std::vector<std::string>& out) { Accumulate(out, false); }
void AccumulateDown(std::vector<std::string>& out) { Accumulate(out, true); }

// The exact multi-line advance the painters use for lines outside the clip.
void SkipAccumulate(std::vector<std::string>& out) {
    // Goes up to 2^64 - 1, a count that could not be reached by advancing one line at a time.
    const std::uint64_t counts[] = {0, 1, 2, 3, 10, 100, 1000, 65535, 1u << 20, 2147483647,
                                    1ull << 40, ~0ull};
    for (const COLORREF base : SomeColours())
        for (const int n : {7, 831, 65536, 2147483647, -300}) {
            const ColorDelta steps[] = {kEffects.GradientStep(base, ~base, n),
                                        kEffects.ShadeStep(SHADE_TO_WHITE, base, n),
                                        kEffects.ShadeStep(SHADE_TO_HALF, base, n)};
            for (const ColorDelta& step : steps)
                for (const std::uint64_t count : counts) {
                    // Both sums start from zero for each count, so a line does not depend on the
                    // one before it, unlike the lines of Accumulate.
                    ColorDelta up{}, down{};
                    SkipAccumulateUp(up, base, step, count);
                    SkipAccumulateDown(down, base, step, count);
                    out.push_back("Skip " + Colour(base) + " " + Bits(step) + " " + std::to_string(count) +
                                  " = " + Bits(up) + " / " + Bits(down));
                }
        }
}

void Geometry(std::vector<std::string>& out) {
    const int edges[] = {INT_MIN, INT_MIN + 1, -65536, -1, 0, 1, 63, 64, 65536, INT_MAX - 1, INT_MAX};
    for (const int a : edges)
        for (const int b : edges) {
            // With the edges swapped this way the width is b - a and the height a - b, so unless a
            // equals b one of them is negative: a = 0 and b = 64 give a rectangle 64 wide and -64
            // high. For INT_MIN with INT_MAX the difference does not even fit in an int.
            const RECT r{a, b, b, a};
            std::string line = "Geometry " + std::to_string(a) + " " + std::to_string(b) + " =";
            for (const int direction : {0, GRAD_VERTICAL, GRAD_HORIZONTAL, GRAD_DIAGONAL_DOWN, GRAD_DIAGONAL_UP})
                line += " " + std::to_string(kEffects.GradientLength(r, direction));
            for (const int side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM, 2}) {
                const RECT s = kEffects.EdgeStrip(r, side);
                line += Format(" %ld,%ld,%ld,%ld", static_cast<long>(s.left), static_cast<long>(s.top),
                               static_cast<long>(s.right), static_cast<long>(s.bottom));
            }
            out.push_back(line);
        }
}

struct ValueGroup {
    const char* name;
    void (*run)(std::vector<std::string>&);
};

// RunPicture looks up the name after values here, and GoldenValueGroups lists the names in this
// order. A function that is not entered here cannot be reached by a recipe.
const ValueGroup kGroups[] = {
    {"Lighten", Lighten},           {"Darken", Darken},
    {"ShadeStep", ShadeStep},       {"GradientStep", GradientStep},
    {"OffsetColor", OffsetColor},   {"AccumulateUp", AccumulateUp},
    {"AccumulateDown", AccumulateDown}, {"SkipAccumulate", SkipAccumulate},
    {"Geometry", Geometry},
};

std::string FilePath(const std::string& dir, const std::string& name, const char* extension) {
    return GoldenPath(dir, name + extension);
}

// The result of fclose is dropped, so code that writes must flush and check before the File goes
// out of scope.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Both branches leave the caller for good, which Bad and the lambdas in ParseGoldenTable count on.
// Without exceptions the process ends with status 2, so a caller cannot recover and go on to the
// next case.
void GoldenFail(const std::string& message) {
#if defined(__cpp_exceptions)
    throw GoldenError(message);
#else
    std::fprintf(stderr, "golden: %s\n", message.c_str());
    std::exit(2);
#endif
}

// Neighbouring pixels differ, so painting that is shifted by a pixel or leaves a gap shows against
// it. At (10, 3) red is 43, green 253 and blue 73, which is 0x49FD2B. The masks also bring
// negative sums into range: at (0, 100) green is -145 & 0xFF = 111.
COLORREF GoldenPattern(int x, int y) {
    const auto r = static_cast<COLORREF>((x * 4 + y) & 0xFF);
    const auto g = static_cast<COLORREF>((255 - y * 4 + x) & 0xFF);
    const auto b = static_cast<COLORREF>(((x ^ y) * 8 + x / 8) & 0xFF);
    return r | (g << 8) | (b << 16);
}

// A NaN's sign and payload bits can vary between machines, so all NaNs get one spelling. Other
// values keep their exact bits: 1.0 is 3FF0000000000000, and -0.0 stays distinct from 0.0 as
// 8000000000000000.
std::string DoubleBits(double value) {
    if (std::isnan(value)) return "nan";
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Hex16(bits);
}

std::vector<std::string> GoldenValueGroups() {
    std::vector<std::string> names;
    for (const ValueGroup& g : kGroups) names.emplace_back(g.name);
    return names;
}

namespace {

// A case of any kind, its picture painted as painting says.
GoldenResult RunPicture(std::string_view recipe, const Painting& painting) {
    const std::vector<std::string_view> words = Words(recipe);
    if (words.empty()) Bad(recipe, "empty");
    if (words[0] == "values") {
        if (words.size() != 2) Bad(recipe, "values takes one group");
        for (const ValueGroup& g : kGroups)
            if (words[1] == g.name) {
                // No canvas size is set here. DigestOf, SaveGoldenResult and FirstDifference use
                // the width to tell a list of values from a picture.
                GoldenResult result;
                g.run(result.lines);
                return result;
            }
        Bad(recipe, "no value group " + std::string(words[1]));
    }
    if (words[0] != "showcase" && words[0] != "call") Bad(recipe, "not showcase, call or values");
    if (words.size() < 2) Bad(recipe, "no canvas size");
    const Canvas canvas = CanvasSize(recipe, words[1]);
    std::size_t next = 2;
    std::optional<RECT> update;
    // The word update counts only in third place and with a rectangle after it. Otherwise next
    // stays at 2, and the word is refused for a showcase or read as the start of the calls.
    if (words.size() >= 4 && words[2] == "update") {
        update = UpdateRect(recipe, words[3]);
        next = 4;
    }
    if (words[0] == "showcase") {
        if (words.size() != next) Bad(recipe, "showcase takes WxH and an update rectangle at most");
        // The client rectangle is the whole canvas even for a partial paint; the update rectangle
        // only limits which pixels may change, not the layout.
        return Picture(canvas, update, DialogBackground, [canvas](CDC* dc) {
            PaintShowcase(dc, RECT{0, 0, canvas.width, canvas.height});
        }, painting);
    }
    // Must come before words[next] is read below, which would otherwise be past the end.
    if (words.size() == next) Bad(recipe, "no call");
    // The calls are the rest of the specification: script lines, separated
    // by ';'.
    std::string script(recipe.substr(static_cast<std::size_t>(words[next].data() - recipe.data())));
    std::replace(script.begin(), script.end(), ';', '\n');
    // The whole script is parsed before a canvas exists, so a mistake in the last call fails the
    // case with nothing painted. The error comes back as a value, which also works in a build
    // without exceptions.
    ParsedScript parsed = TryParseScript(script, "call", CallRoutines());
    if (parsed.error) Bad(recipe, parsed.error->message);
    const std::vector<ScriptCall> calls = std::move(parsed.calls);
    // Capturing by reference is enough because Picture finishes painting before it returns. In
    // bands this callback can run on several threads at once, so it must only read the calls.
    return Picture(canvas, update, GoldenPattern, [&calls](CDC* dc) {
        for (const ScriptCall& call : calls) call.Draw(dc);
    }, painting);
}

}  // namespace

GoldenResult RunGoldenCase(std::string_view recipe, const GoldenBackend& backend) {
    return RunPicture(recipe, Painting{backend});
}

// The empty backend is static because Painting keeps a reference to it. With threads at 1 the
// picture takes the ordinary path and its operations are recorded; above 1 the result has pixels
// but no lines.
GoldenResult RunGoldenCaseInBands(std::string_view recipe, int threads) {
    static const GoldenBackend none;
    return RunPicture(recipe, Painting{none, threads});
}

GoldenDigest DigestOf(const GoldenResult& result) {
    GoldenDigest digest;
    if (result.width > 0) {
        Hash pixels;
        // The size goes in first, so that the same run of colours laid out as 2x8 and as 4x4 gives
        // different hashes.
        pixels.Word(static_cast<std::uint32_t>(result.width));
        pixels.Word(static_cast<std::uint32_t>(result.height));
        for (const COLORREF c : result.pixels) {
            // Only the three colour bytes are hashed, red first; the high byte of a COLORREF has
            // no effect on the digest.
            const unsigned char rgb[3] = {static_cast<unsigned char>(c & 0xFF),
                                          static_cast<unsigned char>((c >> 8) & 0xFF),
                                          static_cast<unsigned char>((c >> 16) & 0xFF)};
            pixels.Bytes(rgb, 3);
        }
        digest.hasPixels = true;
        digest.pixels = pixels.Value();
    }
    Hash lines;
    for (const std::string& line : result.lines) {
        lines.Text(line);
        // Ends each line, so that the lines "ab", "c" and the lines "a", "bc" do not hash alike.
        lines.Text("\n");
    }
    digest.lineCount = result.lines.size();
    digest.lines = lines.Value();
    return digest;
}

std::string DescribeDigest(const GoldenDigest& d) {
    std::string text = d.hasPixels ? "pixels " + Hex16(d.pixels) + ", " : "";
    return text + std::to_string(d.lineCount) + (d.hasPixels ? " operations " : " values ") + Hex16(d.lines);
}

// Writes one line in the form ParseGoldenTable reads. The padding only aligns columns: the name is
// filled to 28 characters but not cut when longer, a count of 121 gets four blanks in front, and a
// missing pixel hash becomes a right-aligned "-".
std::string FormatGoldenEntry(const GoldenCase& c, const GoldenDigest& d) {
    std::string name = c.name;
    name.resize(std::max<std::size_t>(name.size(), 28), ' ');
    std::string count = std::to_string(d.lineCount);
    count.insert(0, count.size() < 7 ? 7 - count.size() : 0, ' ');
    return name + " " + (d.hasPixels ? Hex16(d.pixels) : std::string(15, ' ') + "-") +
           " " + count + " " + Hex16(d.lines) + "  " + c.recipe;
}

// Reads the first four columns as words and takes the rest of the line as the recipe, since
// recipes contain blanks. Empty lines and lines starting with '#' are skipped but still counted,
// so the line numbers in messages match the file.
std::vector<GoldenEntry> ParseGoldenTable(std::string_view text) {
    std::vector<GoldenEntry> entries;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;
        const auto bad = [&](const std::string& problem) {
            GoldenFail("table line " + std::to_string(lineNumber) + ": " + problem);
        };
        if (words.size() < 5) bad("not NAME PIXELS LINES LINESHASH SPEC");
        GoldenEntry e;
        e.line = lineNumber;
        e.c.name = std::string(words[0]);
        // Names become file names in SaveGoldenResult, so no path separator is allowed. The cast
        // matters because isalnum is undefined for negative values, which a plain char can hold.
        for (const char ch : e.c.name)
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '_' || ch == '-'))
                bad("name '" + e.c.name + "' has a character other than letters, digits, '.', '_', '-'");
        const auto hex = [&](std::string_view w) {
            std::uint64_t v = 0;
            // Exactly 16 digits fill the 64 bits, so the sum below cannot overflow. Lower-case
            // digits are refused, which leaves one spelling for each hash.
            if (w.size() != 16) bad("'" + std::string(w) + "' is not 16 hexadecimal digits");
            for (const char ch : w) {
                const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) bad("'" + std::string(w) + "' is not 16 hexadecimal digits");
                v = v * 16 + static_cast<std::uint64_t>(d);
            }
            return v;
        };
        e.digest.hasPixels = words[1] != "-";
        if (e.digest.hasPixels) e.digest.pixels = hex(words[1]);
        const ParsedInteger count = ParseInteger(words[2], IntegerKind::Signed32);
        if (count.problem != IntegerProblem::None || count.value < 0) bad("'" + std::string(words[2]) + "' is not a count");
        e.digest.lineCount = static_cast<std::size_t>(count.value);
        e.digest.lines = hex(words[3]);
        // The word is a view into line, so the pointer difference is its offset there. This keeps
        // the spacing inside the recipe as written.
        e.c.recipe = std::string(line.substr(static_cast<std::size_t>(words[4].data() - line.data())));
        while (!e.c.recipe.empty() && (e.c.recipe.back() == ' ' || e.c.recipe.back() == '\t')) e.c.recipe.pop_back();
        // A repeated name would make two cases share the same saved files, so it is an error that
        // points to the earlier line.
        for (const GoldenEntry& other : entries)
            if (other.c.name == e.c.name) bad("name '" + e.c.name + "' is also on line " + std::to_string(other.line));
        entries.push_back(std::move(e));
    }
    return entries;
}

// Writes NAME.txt for every result and NAME.ppm only for pictures. Both are opened in binary mode,
// so a newline stays one byte on Windows and pixel bytes are not altered.
void SaveGoldenResult(const std::string& dir, const std::string& name, const GoldenResult& result) {
    MakeGoldenDirectories(dir);  // a folder that cannot be made fails the first file
    const auto fail = [&](const std::string& path) {
        GoldenFail("cannot write " + path + ": " + std::strerror(errno));
    };
    const std::string text = FilePath(dir, name, ".txt");
    File lines(std::fopen(text.c_str(), "wb"));
    if (!lines) fail(text);
    for (const std::string& line : result.lines) std::fprintf(lines.get(), "%s\n", line.c_str());
    // Buffered lines may reach the disk only now, and the closer ignores errors, so a full disk
    // has to be noticed here.
    if (std::fflush(lines.get()) != 0) fail(text);
    if (result.width == 0) return;
    const std::string image = FilePath(dir, name, ".ppm");
    File ppm(std::fopen(image.c_str(), "wb"));
    if (!ppm) fail(image);
    std::fprintf(ppm.get(), "P6\n%d %d\n255\n", result.width, result.height);
    std::vector<unsigned char> rgb;
    rgb.reserve(result.pixels.size() * 3);
    for (const COLORREF c : result.pixels) {
        rgb.push_back(static_cast<unsigned char>(c & 0xFF));
        rgb.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    }
    if (std::fwrite(rgb.data(), 1, rgb.size(), ppm.get()) != rgb.size() || std::fflush(ppm.get()) != 0)
        fail(image);
}

// Returns nothing if the text file cannot be opened or the image is malformed or too short. An
// image that cannot be opened is no error: the lines are then returned without a picture.
std::optional<GoldenResult> LoadGoldenResult(const std::string& dir, const std::string& name) {
    GoldenResult result;
    File lines(std::fopen(FilePath(dir, name, ".txt").c_str(), "rb"));
    if (!lines) return std::nullopt;
    std::string line;
    // Reads byte by byte, so a line can have any length. The int type keeps EOF apart from a byte
    // of 0xFF, and a line is stored only when its newline arrives, which SaveGoldenResult writes
    // after each one.
    for (int ch; (ch = std::fgetc(lines.get())) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        result.lines.push_back(line);
        line.clear();
    }
    File ppm(std::fopen(FilePath(dir, name, ".ppm").c_str(), "rb"));
    if (!ppm) return result;  // a value group
    int w = 0, h = 0, max = 0;
    // Exactly one newline is taken after the header. Skipping white space in general would also
    // swallow first pixel bytes such as 10 or 32. The size limits are checked before the buffer is
    // allocated, which keeps it to at most 4096 * 4096 * 3 = 50331648 bytes.
    if (std::fscanf(ppm.get(), "P6 %d %d %d", &w, &h, &max) != 3 || std::fgetc(ppm.get()) != '\n' ||
        w < 1 || h < 1 || w > 4096 || h > 4096 || max != 255)
        return std::nullopt;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), ppm.get()) != rgb.size()) return std::nullopt;
    result.width = w;
    result.height = h;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        result.pixels.push_back(rgb[i] | (COLORREF{rgb[i + 1]} << 8) | (COLORREF{rgb[i + 2]} << 16));
    return result;
}

// Returns an empty string when the results agree. Sizes are compared first, because the pixel loop
// indexes both pictures with one index and turns it into a position by the shared width.
std::string FirstDifference(const GoldenResult& a, std::string_view aLabel, const GoldenResult& b,
                            std::string_view bLabel) {
    const std::string as = " in " + std::string(aLabel), bs = " in " + std::string(bLabel);
    std::string text;
    if (a.width != b.width || a.height != b.height) {
        text = Format("canvas %dx%d", a.width, a.height) + as + Format(", %dx%d", b.width, b.height) + bs;
    } else if (a.pixels != b.pixels) {
        std::size_t first = a.pixels.size(), count = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && count++ == 0) first = i;
        // Pixels are stored row by row, so in a picture 32 wide index 70 is x = 6, y = 2.
        const int x = static_cast<int>(first % static_cast<std::size_t>(a.width));
        const int y = static_cast<int>(first / static_cast<std::size_t>(a.width));
        text = std::to_string(count) + " of " + std::to_string(a.pixels.size()) +
               Format(" pixels differ; the first is (%d, %d): 0x%06lX", x, y,
                      static_cast<unsigned long>(a.pixels[first])) +
               as + Format(", 0x%06lX", static_cast<unsigned long>(b.pixels[first])) + bs;
    }
    // Not an else branch: lines are compared even when the pixels differ, and both findings are
    // joined with a semicolon. For two value lists the sizes and pixels are equally empty, so only
    // this part can report.
    if (a.lines != b.lines) {
        const char* what = a.width > 0 ? "operation" : "value";
        std::size_t first = 0, count = 0;
        const std::size_t common = std::min(a.lines.size(), b.lines.size());
        while (first < common && a.lines[first] == b.lines[first]) ++first;
        for (std::size_t i = first; i < common; ++i) count += a.lines[i] != b.lines[i];
        // Lines that one side lacks count as differences too. If a has 10 lines and b has the same
        // 10 and two more, the count is 2 and the first difference is number 11, shown as nothing
        // in a.
        count += std::max(a.lines.size(), b.lines.size()) - common;
        const auto quoted = [](const std::vector<std::string>& lines, std::size_t i) {
            return i < lines.size() ? "'" + lines[i] + "'" : std::string("nothing");
        };
        if (!text.empty()) text += "; ";
        text += std::to_string(count) + " " + what + (count == 1 ? " differs" : "s differ") + "; the first is " + what + " " +
                std::to_string(first + 1) + ": " + quoted(a.lines, first) + as + ", " +
                quoted(b.lines, first) + bs;
    }
    return text;
}

}  // namespace vemora
