// Seeded calls of every routine with awkward arguments: the golden table's
// calls, and further cases for any check that wants more of the same kind.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vemora {

namespace golden_calls {

// splitmix64: the same sequence everywhere, unlike the standard
// distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Advances the state by a fixed odd step and returns a scrambled copy of it. The state itself
    // is never scrambled, and since the step is odd it passes through all 2^64 values before it
    // repeats. The unsigned arithmetic wraps by definition, so overflow here is intended.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [lo, hi].
    long long Between(long long lo, long long hi) {
        // Needs lo <= hi, and hi - lo + 1 must fit a long long. Between(-20, 84) has 105 outcomes:
        // remainder 0 gives -20 and remainder 104 gives 84. Even lo == hi uses up one draw.
        return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // Taking the array by reference lets N come from the pool itself, so a pool can grow without a
    // count to update. A longer pool changes what the same draw selects.
    template <class T, std::size_t N>
    T Pick(const T (&pool)[N]) {
        return pool[Next() % N];
    }
    // Takes one draw whatever the percentage: 0 never succeeds, 100 always does.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// The ranges in Calls follow this, but the pools below spell out 63, 64 and 65 as numbers, so a
// new size means editing them too.
inline constexpr int kCanvas = 64;

// The values all fit an int but are held as long long, so that Pick and Between give the same type
// in a conditional expression.
inline const long long kEdges[] = {INT_MIN,       INT_MIN + 1, INT_MIN + 63, -(1 << 30), -65536, -1000, -65,
                            -64,           -17,         -2,           -1,         0,      1,     2,
                            31,            32,          33,           63,         64,     65,    100,
                            1000,          65536,       1 << 30,      INT_MAX - 63, INT_MAX - 1, INT_MAX};
inline const long long kPercents[] = {INT_MIN, -1000000, -200, -101, -100, -99, -50, -33, -1, 0,
                               1,       33,       50,   66,   99,   100,  101,  150, 1000000, INT_MAX};
// Some entries have bits set above the low 24, which the random colours in Colour() never have.
inline const long long kColours[] = {0x000000, 0xFFFFFF, 0xFFFFFFFF, 0xFF000000, 0x80808080, 0x6464FF,
                              0xFF6464, 0xC8C8FF,   0xFFC8C8,   0x010203,   0xFEFDFC};
inline const long long kWidths[] = {INT_MIN, -2, -1, 0, 1, 2, 3, 4, 5, 7, 10, 20, 31, 32, 33, 64, 100, 1000, 65536, INT_MAX};
inline const long long kSpacings[] = {INT_MIN, -1, 0, 1, 2, 3, 7, 64, 65, INT_MAX};
inline const long long kSteps[] = {INT_MIN, -5, 0, 1, 2, 7, 64, 255, 1000, INT_MAX};
// No entry lies in 1 to 4, so a pick from here is out of range for Direction, Style and Diagonal
// alike, which all share this pool.
inline const long long kDirections[] = {INT_MIN, -1, 0, 5, INT_MAX};

// Pads to six digits and lets larger values run longer: 0xFFFFFFFF takes ten characters. The
// buffer holds at most 13 digits after the prefix.
inline std::string Hex(long long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06llX", static_cast<unsigned long long>(v));
    return buf;
}

// Builds script text from a shared random stream. Adding, removing or reordering a draw anywhere
// shifts everything generated after it for the same seed.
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
        // The far edges are offsets from the near ones, from -2 to 80. With l at 10 the right edge
        // runs from 8, inverted, through 10, empty, to 90, past the canvas.
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(l + r_.Between(-2, 80)) + " " +
               std::to_string(t + r_.Between(-2, 80));
    }
    std::string Colour() {
        return Hex(r_.Chance(50) ? r_.Between(0, 0xFFFFFF) : r_.Pick(kColours));
    }
    // Gives at least one colour, even for n below 1.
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

    // Puts the arguments in the order each routine's script line takes them, separated by spaces.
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
        // Any name not matched above also ends here, so a new routine with other arguments needs
        // its own branch.
        return routine + " " + Rect() + " " + Percent();  // the pixel filters
    }

    // A partial paint now and then, mostly of a part of the canvas.
    std::string Update() {
        // An empty result means no update clause. Otherwise the text starts with a space, ready to
        // follow the canvas size, and uses commas where calls use spaces.
        if (r_.Chance(70)) return "";
        if (r_.Chance(30))
            return " update " + Coordinate() + "," + Coordinate() + "," + Coordinate() + "," + Coordinate();
        const long long l = r_.Between(-5, kCanvas - 8), t = r_.Between(-5, kCanvas - 8);
        // Sides are 4 to 60 long, so this rectangle is never empty or inverted, though it can miss
        // the canvas: l at -5 with width 4 ends at -1.
        return " update " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(l + r_.Between(4, 60)) +
               "," + std::to_string(t + r_.Between(4, 60));
    }

private:
    // Held by reference, so the generator must outlive this object, and other users of it advance
    // the same sequence.
    Random& r_;
};

// The routines the calls exercise, the band painters' spacings included.
inline constexpr const char* kRoutines[] = {
    "FillSolidRect",     "DrawLine",          "FillGradient",     "FillFourCornerGradient",
    "FillInterlacedGradient", "DrawFlatRing",  "DrawRaisedFrame",  "DrawSunkenFrame",
    "DrawFrame",         "DesaturatePixels",  "LightenPixels",    "DimRedGreenPixels",
    "FillRowBands",      "FillColumnBands",   "FillDiagonalBands"};

}  // namespace golden_calls

}  // namespace vemora
