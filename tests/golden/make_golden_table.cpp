// vemora_golden_table: computes the golden table from the drawing libraries
// of this build and writes it to standard output, or to the file given.
// Regenerating the table declares the current results correct, so it is done
// on purpose, and the commit that changes the table says why:
//   cmake --build build --target golden_table
// The calls are drawn from pools of awkward arguments by a fixed seed; the
// table records each call, so the check never depends on this program.
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "golden.h"

namespace {

// splitmix64: the same sequence everywhere, unlike the standard
// distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [lo, hi].
    long long Between(long long lo, long long hi) {
        return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    template <class T, std::size_t N>
    T Pick(const T (&pool)[N]) {
        return pool[Next() % N];
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

constexpr int kCanvas = 64;

const long long kEdges[] = {INT_MIN,       INT_MIN + 1, INT_MIN + 63, -(1 << 30), -65536, -1000, -65,
                            -64,           -17,         -2,           -1,         0,      1,     2,
                            31,            32,          33,           63,         64,     65,    100,
                            1000,          65536,       1 << 30,      INT_MAX - 63, INT_MAX - 1, INT_MAX};
const long long kPercents[] = {INT_MIN, -1000000, -200, -101, -100, -99, -50, -33, -1, 0,
                               1,       33,       50,   66,   99,   100,  101,  150, 1000000, INT_MAX};
const long long kColours[] = {0x000000, 0xFFFFFF, 0xFFFFFFFF, 0xFF000000, 0x80808080, 0x6464FF,
                              0xFF6464, 0xC8C8FF,   0xFFC8C8,   0x010203,   0xFEFDFC};
const long long kWidths[] = {INT_MIN, -2, -1, 0, 1, 2, 3, 4, 5, 7, 10, 20, 31, 32, 33, 64, 100, 1000, 65536, INT_MAX};
const long long kSpacings[] = {INT_MIN, -1, 0, 1, 2, 3, 7, 64, 65, INT_MAX};
const long long kSteps[] = {INT_MIN, -5, 0, 1, 2, 7, 64, 255, 1000, INT_MAX};
const long long kDirections[] = {INT_MIN, -1, 0, 5, INT_MAX};

std::string Hex(long long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06llX", static_cast<unsigned long long>(v));
    return buf;
}

class Calls {
public:
    explicit Calls(Random& random) : r_(random) {}

    // Mostly near the canvas, sometimes at the ends of the range.
    std::string Coordinate() {
        return std::to_string(r_.Chance(60) ? r_.Between(-20, kCanvas + 20) : r_.Pick(kEdges));
    }
    // Mostly a rectangle over part of the canvas, at times inverted; else
    // any four coordinates.
    std::string Rect() {
        if (r_.Chance(25)) return Coordinate() + " " + Coordinate() + " " + Coordinate() + " " + Coordinate();
        const long long l = r_.Between(-12, kCanvas - 8), t = r_.Between(-12, kCanvas - 8);
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(l + r_.Between(-2, 80)) + " " +
               std::to_string(t + r_.Between(-2, 80));
    }
    std::string Colour() {
        return Hex(r_.Chance(50) ? r_.Between(0, 0xFFFFFF) : r_.Pick(kColours));
    }
    std::string Colours(int n) {
        std::string s = Colour();
        while (--n > 0) s += " " + Colour();
        return s;
    }
    std::string Percent() {
        return std::to_string(r_.Chance(40) ? r_.Between(-300, 300) : r_.Pick(kPercents));
    }
    std::string Direction() {
        return std::to_string(r_.Chance(85) ? r_.Between(1, 4) : r_.Pick(kDirections));
    }
    std::string Width() {
        return std::to_string(r_.Chance(40) ? r_.Between(0, 40) : r_.Pick(kWidths));
    }
    std::string Style() { return std::to_string(r_.Chance(85) ? r_.Between(1, 3) : r_.Pick(kDirections)); }
    std::string Steps() { return std::to_string(r_.Chance(50) ? r_.Between(1, 300) : r_.Pick(kSteps)); }
    std::string Spacing() { return std::to_string(r_.Chance(70) ? r_.Between(1, 9) : r_.Pick(kSpacings)); }
    std::string Diagonal() { return std::to_string(r_.Chance(85) ? r_.Between(3, 4) : r_.Pick(kDirections)); }

    std::string Call(const std::string& routine) {
        if (routine == "FillSolidRect") return routine + " " + Rect() + " " + Colour();
        if (routine == "DrawLine") return routine + " " + Rect() + " " + Colour();
        if (routine == "FillGradient") return routine + " " + Rect() + " " + Colours(2) + " " + Direction();
        if (routine == "FillFourCornerGradient" || routine == "DrawFlatRing")
            return routine + " " + Rect() + " " + Colours(4);
        if (routine == "FillInterlacedGradient")
            return routine + " " + Rect() + " " + Colours(4) + " " + Direction();
        if (routine == "DrawRaisedFrame" || routine == "DrawSunkenFrame")
            return routine + " " + Rect() + " " + Colours(4) + " " + Width();
        if (routine == "DrawFrame") return routine + " " + Rect() + " " + Colours(4) + " " + Width() + " " + Style();
        if (routine == "FillRowBands" || routine == "FillColumnBands")
            return routine + " " + Rect() + " " + Colours(2) + " " + Steps() + " " + Spacing();
        if (routine == "FillDiagonalBands")
            return routine + " " + Rect() + " " + Colours(2) + " " + Steps() + " " + Diagonal() + " " +
                   Spacing();
        return routine + " " + Rect() + " " + Percent();  // the pixel filters
    }

    // A partial paint now and then, mostly of a part of the canvas.
    std::string Update() {
        if (r_.Chance(70)) return "";
        if (r_.Chance(30))
            return " update " + Coordinate() + "," + Coordinate() + "," + Coordinate() + "," + Coordinate();
        const long long l = r_.Between(-5, kCanvas - 8), t = r_.Between(-5, kCanvas - 8);
        return " update " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(l + r_.Between(4, 60)) +
               "," + std::to_string(t + r_.Between(4, 60));
    }

private:
    Random& r_;
};

std::vector<GoldenCase> Cases() {
    std::vector<GoldenCase> cases = {
        {"showcase", "showcase 831x536"},
        {"showcase.update", "showcase 831x536 update 100,100,300,350"},
        {"showcase.update-frame", "showcase 831x536 update 700,17,790,530"},
        {"showcase.update-outside", "showcase 831x536 update -2147483648,600,2147483647,2147483647"},
        {"showcase.small", "showcase 160x120"},
        {"showcase.small-update", "showcase 160x120 update 150,-5,2147483647,101"},
        {"showcase.one-pixel", "showcase 1x1"},
        {"showcase.large", "showcase 1000x700"},
        {"showcase.large-update", "showcase 1000x700 update 200,250,650,560"},
        // Calls whose results are known to be sensitive to the order and
        // precision of the arithmetic.
        {"LightenPixels.red-87", "call 2x1 FillSolidRect 0 0 2 1 0x000057; LightenPixels 0 0 1 1 -50"},
        {"FillGradient.showcase-column", "call 200x536 FillGradient 0 0 200 536 0x6464FF 0xFF6464 1"},
        {"DrawFrame.showcase-frame", "call 200x536 DrawFrame 0 0 200 536 0x6464FF 0xFF6464 0xFF6464 0x6464FF 20 1"},
        // Diagonals of INT_MAX lines whose last lines wrap round.
        {"FillGradient.wrapped-x-down", "call 64x64 FillGradient 60 -2147483580 63 60 0x0000FF 0xFF0000 3"},
        {"FillGradient.wrapped-y-down", "call 64x64 FillGradient -2147483000 40 633 50 0x5A0FF0 0x10FF20 3"},
        {"FillGradient.wrapped-x-up", "call 64x64 FillGradient 30 -2147483584 40 50 0xFFFFFF 0x000000 4"},
        // Frames and filters over the whole coordinate range.
        {"DrawFrame.whole-range",
         "call 64x64 DrawFrame -2147483648 -2147483648 2147483647 2147483647 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF "
         "2147483647 1; DrawFrame -2147483648 -2147483648 2147483647 2147483647 0x6464FF 0xFF6464 0xC8C8FF "
         "0xFFC8C8 2147483647 2"},
        {"PixelFilters.whole-range",
         "call 64x64 update 3,5,61,59 DesaturatePixels -2147483648 -2147483648 2147483647 2147483647 -2147483648; "
         "LightenPixels -2147483648 -2147483648 2147483647 2147483647 2147483647; "
         "DimRedGreenPixels -2147483648 -2147483648 2147483647 2147483647 77"},
    };
    const char* routines[] = {"FillSolidRect",     "DrawLine",          "FillGradient",     "FillFourCornerGradient",
                              "FillInterlacedGradient", "DrawFlatRing",  "DrawRaisedFrame",  "DrawSunkenFrame",
                              "DrawFrame",         "DesaturatePixels",  "LightenPixels",    "DimRedGreenPixels",
                              "FillRowBands",      "FillColumnBands",   "FillDiagonalBands"};
    Random random(20261215);
    Calls calls(random);
    for (const char* routine : routines)
        for (int i = 1; i <= 10; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s.%02d", routine, i);
            const std::string update = calls.Update();
            cases.push_back({name, "call 64x64" + update + " " + calls.Call(routine)});
        }
    for (const std::string& group : GoldenValueGroups()) cases.push_back({"values." + group, "values " + group});
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = stdout;
    if (argc == 3 && std::string(argv[1]) == "-o") {
        out = std::fopen(argv[2], "wb");
        if (out == nullptr) {
            std::perror(argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: vemora_golden_table [-o FILE]\n");
        return 2;
    }
    std::fprintf(out,
                 "# The golden table: what the drawing libraries produce, checked by\n"
                 "# vemora_golden in every build configuration. Written by\n"
                 "# vemora_golden_table (tests/golden/make_golden_table.cpp); regenerate it only\n"
                 "# on purpose, with the reason in the commit:\n"
                 "#   cmake --build build --target golden_table\n"
                 "#\n"
                 "# name, hash of the pixels (- for values), number of trace operations or\n"
                 "# values and their hash, then the case:\n"
                 "#   showcase WxH [update L,T,R,B]     the showcase on a WxH canvas\n"
                 "#   call WxH [update L,T,R,B] CALLS   script lines, separated by ';', on the\n"
                 "#                                     patterned canvas\n"
                 "#   values GROUP                      colour-arithmetic results\n");
    try {
        for (const GoldenCase& c : Cases()) {
            const auto start = std::chrono::steady_clock::now();
            const GoldenResult result = RunGoldenCase(c.spec);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (seconds > 0.25) std::fprintf(stderr, "vemora_golden_table: %s took %.2f s\n", c.name.c_str(), seconds);
            std::fprintf(out, "%s\n", FormatGoldenEntry(c, DigestOf(result)).c_str());
        }
    } catch (const GoldenError& e) {
        std::fprintf(stderr, "vemora_golden_table: %s\n", e.what());
        return 2;
    }
    if (out != stdout && std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
