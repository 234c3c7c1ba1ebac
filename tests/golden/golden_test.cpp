// The golden machinery: a check that cannot see a one-unit change, misreads
// its table or names the wrong pixel would let a configuration that differs
// pass, or send whoever reads its message to the wrong place.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "golden.h"

using namespace vemora;

namespace {

// Pixels are pushed row by row, so (x, y) is at index y * w + x, the layout the tests below index
// by. The same sides give the same result each time, so a test can change a copy and know that
// nothing else differs.
GoldenResult Picture(int w, int h) {
    GoldenResult r;
    r.width = w;
    r.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.pixels.push_back(GoldenPattern(x, y));
    r.lines = {"FillSolidRect 0 0 3 2 0x0A0B0C", "PenLine 1 1 5 5 0xFFFFFF"};
    return r;
}

// Each change is applied alone to a fresh copy, so one that the digest misses is named by its
// text. The last check builds the picture anew, showing that equal content gives an equal digest.
TEST(GoldenDigest, EveryChannelUnitAndEveryLineCounts) {
    const GoldenResult base = Picture(5, 4);
    const GoldenDigest digest = DigestOf(base);
    struct Change {
        const char* what;
        void (*apply)(GoldenResult&);
    };
    // The picture has 20 pixels, so index 19 is the last one. Swapping the sides turns 5x4 into
    // 4x5 with the same 20 pixels, so the sides themselves must count. Joining the two lines with
    // a newline leaves the same text when printed, so the digest must also tell where lines end or
    // how many there are.
    const Change changes[] = {
        {"red + 1", [](GoldenResult& r) { r.pixels[7] += 1; }},
        {"green + 1", [](GoldenResult& r) { r.pixels[7] += 0x100; }},
        {"blue + 1", [](GoldenResult& r) { r.pixels[19] ^= 0x10000; }},
        {"two pixels swapped", [](GoldenResult& r) { std::swap(r.pixels[0], r.pixels[1]); }},
        {"the same pixels, other sides",
         [](GoldenResult& r) { std::swap(r.width, r.height); }},
        {"a line changed", [](GoldenResult& r) { r.lines[1].back() = 'E'; }},
        {"lines swapped", [](GoldenResult& r) { std::swap(r.lines[0], r.lines[1]); }},
        {"a line added", [](GoldenResult& r) { r.lines.push_back("SaveDC"); }},
        {"lines joined", [](GoldenResult& r) { r.lines = {r.lines[0] + "\n" + r.lines[1]}; }},
    };
    for (const Change& c : changes) {
        GoldenResult changed = base;
        c.apply(changed);
        EXPECT_NE(DigestOf(changed), digest) << c.what;
    }
    EXPECT_EQ(DigestOf(Picture(5, 4)), digest);
}

// The sign and payload of a NaN vary between processors, so each is spelled "nan". Other values
// are their 64 bits in upper-case hexadecimal, sign bit first, which keeps -0.0 (8000000000000000)
// apart from 0.0.
TEST(GoldenDigest, NaNsAreOneValueAndZerosAreTwo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DoubleBits(nan), "nan");
    EXPECT_EQ(DoubleBits(-nan), "nan");
    // Reading a volatile zero keeps the compiler from folding the division, so this NaN is made by
    // the processor at run time.
    EXPECT_EQ(DoubleBits(0.0 / [] { volatile double z = 0.0; return z; }()), "nan");
    EXPECT_EQ(DoubleBits(0.0), "0000000000000000");
    EXPECT_EQ(DoubleBits(-0.0), "8000000000000000");
    EXPECT_EQ(DoubleBits(1.0), "3FF0000000000000");
    EXPECT_EQ(DoubleBits(-std::numeric_limits<double>::infinity()), "FFF0000000000000");
}

// Runs real cases, writes their entries and parses them back. The recipes include spaces, commas
// and the ends of the int range, all of which must survive as one field at the end of the line.
TEST(GoldenTable, EntriesReadBackAsWritten) {
    const GoldenCase cases[] = {
        {"showcase.update", "showcase 831x536 update 100,100,300,350"},
        {"FillGradient.01", "call 64x64 FillGradient -2147483648 0 64 2147483647 0xFFFFFFFF 0x000000 3"},
        {"values.Lighten", "values Lighten"},
    };
    std::string table = "# comment\n\n   \n";
    std::vector<GoldenDigest> digests;
    for (const GoldenCase& c : cases) {
        digests.push_back(DigestOf(RunGoldenCase(c.recipe)));
        // Entries end in "\r\n", so the parser must drop the '\r' or the recipes would not compare
        // equal.
        table += FormatGoldenEntry(c, digests.back()) + "\r\n";
    }
    const std::vector<GoldenEntry> entries = ParseGoldenTable(table);
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].c.name, cases[i].name);
        EXPECT_EQ(entries[i].c.recipe, cases[i].recipe);
        EXPECT_EQ(entries[i].digest, digests[i]);
        EXPECT_EQ(entries[i].line, static_cast<int>(i) + 4);
    }
    // A values case paints no picture, so its pixel hash is absent rather than a hash of nothing.
    EXPECT_FALSE(entries[2].digest.hasPixels);
}

TEST(GoldenTable, BadLinesAreNamed) {
    const std::string good = "a.b 0123456789ABCDEF 3 FEDCBA9876543210 showcase 1x1\n";
    const struct {
        std::string table;
        const char* message;
    } cases[] = {
        {"x 0123456789ABCDEF 3 FEDCBA9876543210\n", "table line 1: not NAME PIXELS LINES LINESHASH SPEC"},
        {"x 0123456789ABCDEG 3 FEDCBA9876543210 showcase 1x1\n",
         "table line 1: '0123456789ABCDEG' is not 16 hexadecimal digits"},
        {"x 123456789ABCDEF 3 FEDCBA9876543210 showcase 1x1\n",
         "table line 1: '123456789ABCDEF' is not 16 hexadecimal digits"},
        {"x - -3 FEDCBA9876543210 values Lighten\n", "table line 1: '-3' is not a count"},
        {"# c\nx/y - 3 FEDCBA9876543210 values Lighten\n",
         "table line 2: name 'x/y' has a character other than letters, digits, '.', '_', '-'"},
        {good + good, "table line 2: name 'a.b' is also on line 1"},
    };
    for (const auto& c : cases) {
        try {
            ParseGoldenTable(c.table);
            // Without this a table accepted by mistake would throw nothing and the test would
            // pass.
            ADD_FAILURE() << "accepted: " << c.table;
        } catch (const GoldenError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(GoldenCases, BadSpecificationsAreRefused) {
    // Among these are a zero width, a missing height, an update with three edges, a trailing word,
    // a call with no routine and a DrawLine with too few arguments.
    for (const char* recipe : {"", "picture 1x1", "showcase 0x5", "showcase 64", "showcase 8x8 update 1,2,3",
                             "showcase 8x8 extra", "call 8x8", "call 8x8 NoSuchRoutine 1", "call 8x8 DrawLine 1 2",
                             "values", "values Nothing"})
        EXPECT_THROW(RunGoldenCase(recipe), GoldenError) << recipe;
}

TEST(GoldenCases, ACallDrawsOnThePatternWithinItsUpdate) {
    const GoldenResult full = RunGoldenCase("call 16x12 FillSolidRect 2 3 10 6 0x123456; DrawLine 0 0 15 11 0xFF");
    // The update is left, top, right, bottom, so 4,0,8,12 lets through columns 4 to 7 of all 12
    // rows.
    const GoldenResult part = RunGoldenCase("call 16x12 update 4,0,8,12 FillSolidRect 2 3 10 6 0x123456; DrawLine 0 0 15 11 0xFF");
    ASSERT_EQ(full.pixels.size(), 16u * 12u);
    EXPECT_EQ(full.lines, (std::vector<std::string>{"FillSolidRect 2 3 10 6 0x123456", "PenLine 0 0 15 11 0x0000FF"}));
    // The trace records the operations as asked for, not as clipped, so a narrower update leaves
    // it unchanged.
    EXPECT_EQ(part.lines, full.lines);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 16 + x);
            const bool inside = x >= 4 && x < 8;
            EXPECT_EQ(part.pixels[i], inside ? full.pixels[i] : GoldenPattern(x, y)) << x << "," << y;
        }
    // (2, 3) is the rectangle's first corner; the line passes above it, near y = 1.5 at x = 2, and
    // so does not paint over it.
    EXPECT_EQ(full.pixels[3 * 16 + 2], 0x123456u);
    EXPECT_EQ(full.pixels[11 * 16 + 15], GoldenPattern(15, 11));  // the end point is not drawn
}

TEST(GoldenDifference, NamesTheFirstPixelInReadingOrderAndTheCount) {
    const GoldenResult a = Picture(6, 5);
    GoldenResult b = a;
    // This pixel has the smaller x but the lower row, index 25 against 17, so a search going
    // column by column would name it wrongly.
    b.pixels[4 * 6 + 1] ^= 1;  // (1, 4)
    b.pixels[2 * 6 + 5] ^= 0x100;  // (5, 2): first in reading order
    // The expected colours are read from the pictures at index 17, which is 2 * 6 + 5, so the test
    // holds whatever the pattern's values are.
    EXPECT_EQ(FirstDifference(b, "i686", a, "gcc -O0"),
              "2 of 30 pixels differ; the first is (5, 2): " + [&] {
                  char t[64];
                  std::snprintf(t, sizeof t, "0x%06X in i686, 0x%06X in gcc -O0",
                                static_cast<unsigned>(b.pixels[17]), static_cast<unsigned>(a.pixels[17]));
                  return std::string(t);
              }());
    EXPECT_EQ(FirstDifference(a, "x", a, "y"), "");
}

// Results without a picture have their lines called values, compared by position and numbered from
// 1. A line that one side lacks counts as a difference: here value 2 changed and value 4 is
// missing, which makes 2.
TEST(GoldenDifference, NamesTheFirstLineAndCountsMissingOnes) {
    GoldenResult a, b;
    a.lines = {"v 1 = 1", "v 2 = 2", "v 3 = 3", "v 4 = 4"};
    b.lines = {"v 1 = 1", "v 2 = 9", "v 3 = 3"};
    EXPECT_EQ(FirstDifference(a, "aarch64", b, "x86_64"),
              "2 values differ; the first is value 2: 'v 2 = 2' in aarch64, 'v 2 = 9' in x86_64");
    b.lines.push_back("v 4 = 4");
    b.lines.push_back("v 5 = 5");
    // Undoes the change to value 2, leaving the extra fifth value as the one difference and
    // testing the singular wording.
    b.lines[1] = a.lines[1];
    EXPECT_EQ(FirstDifference(a, "p", b, "q"), "1 value differs; the first is value 5: nothing in p, 'v 5 = 5' in q");
    // With different sides the pixels cannot be paired, so the sizes are reported instead of a
    // pixel.
    GoldenResult c = Picture(2, 2), d = Picture(3, 2);
    EXPECT_EQ(FirstDifference(c, "p", d, "q"), "canvas 2x2 in p, 3x2 in q");
}

TEST(GoldenResults, SaveAndLoadKeepEveryBit) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vemora-golden-test";
    // Clears what an interrupted run may have left. The folder is then absent, so the first save
    // has to make it.
    std::filesystem::remove_all(dir);
    GoldenResult picture = Picture(7, 3);
    picture.pixels[0] = 0xFFFFFF;
    picture.pixels[1] = 0x000000;
    picture.pixels[2] = 0x0A0D00;  // bytes that text modes would translate
    GoldenResult values;
    // An empty line in the middle and a line ending in a space and '\r' would be lost by a loader
    // that skips blanks or trims.
    values.lines = {"a = 1", "", "b = 2 \r"};
    SaveGoldenResult(dir.string(), "pic.1", picture);
    SaveGoldenResult(dir.string(), "val", values);
    const std::optional<GoldenResult> p = LoadGoldenResult(dir.string(), "pic.1");
    const std::optional<GoldenResult> v = LoadGoldenResult(dir.string(), "val");
    ASSERT_TRUE(p && v);
    EXPECT_EQ(p->width, 7);
    EXPECT_EQ(p->height, 3);
    EXPECT_EQ(p->pixels, picture.pixels);
    EXPECT_EQ(p->lines, picture.lines);
    EXPECT_EQ(v->width, 0);
    EXPECT_EQ(v->lines, values.lines);
    // A result that was never saved must load as nothing, not as an empty result that could be
    // compared.
    EXPECT_FALSE(LoadGoldenResult(dir.string(), "missing"));
    std::filesystem::remove_all(dir);
}

}  // namespace
