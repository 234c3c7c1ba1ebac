// The arithmetic forms the raster finds for the filters' tables: exact on
// every entry whenever one is claimed, found for the filters' usual
// percentages, refused for tables without one; and every level's walk over
// rows against the portable lookups, bit for bit, on pixels near black and
// white, with bits 24 to 31 set, rows of every length around the vector
// widths and areas on both sides of where the forms start to pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "colour_channels.h"
#include "desaturate_table.h"
#include "levels_here.h"
#include "pixel_kernels.h"
#include "recolour_forms.h"
#include "vemora/raster/simd.h"

using namespace vemora;

namespace {

using Table = std::vector<std::uint8_t>;

// The separable filters' tables as pixel_filters.cpp works them out.
Table Lighten(int percent) {
    Table t(256);
    const double p = percent;
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(ChannelByte(((255.0 - c) * p) * 0.01 + c));
    return t;
}

Table Dim(int percent) {
    Table t(256);
    const double p = percent;
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(ChannelByte(c - (c * p) * 0.01));
    return t;
}

// floor((a * c + b) / d) mod 256, the family the forms are made for.
Table Line(int a, int b, int d) {
    Table t(256);
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>((a * c + b) / d);
    return t;
}

Table Line(std::mt19937& rng) {
    return Line(static_cast<int>(rng() % 600), static_cast<int>(rng() % 70000), 1 + static_cast<int>(rng() % 128));
}

Table Random(std::mt19937& rng) {
    Table t(256);
    for (auto& e : t) e = static_cast<std::uint8_t>(rng());
    return t;
}

Table Identity() {
    Table t(256);
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
    return t;
}

// Whether a kind of form claims the table; each claim is checked entry by
// entry against the form's definition.
bool NibbleClaims(const Table& t) {
    NibbleForm f;
    if (!DeriveNibbleForm(t.data(), &f)) return false;
    for (int c = 0; c < 256; ++c) {
        const int h = c >> 4, l = c & 15;
        EXPECT_TRUE(f.rank[l] <= 16 && f.bar[h] <= 16);
        EXPECT_EQ(static_cast<std::uint8_t>(f.base[h] + f.step[l] + (f.rank[l] > f.bar[h] ? 1 : 0)), t[c])
            << "entry " << c;
    }
    return true;
}

bool LinearClaims(const Table& t) {
    LinearForm f;
    if (!DeriveLinearForm(t.data(), &f)) return false;
    EXPECT_TRUE(f.d > 64 && f.d <= 128 && f.a >= 0 && f.b >= 0 && 255 * f.a + f.b < 32768);
    for (int c = 0; c < 256; ++c) EXPECT_EQ((f.a * c + f.b) / f.d, t[c]) << "entry " << c;
    return true;
}

TEST(RecolourForms, FormsAreExactWhenClaimedAndFoundForTheFilters) {
    const struct Kind {
        const char* name;
        bool (*claims)(const Table&);
        bool wrapping;  // whether it takes tables whose entries drop where they wrap round 256
    } kinds[] = {{"nibble", NibbleClaims, true}, {"linear", LinearClaims, false}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int percent = -50; percent <= 150; ++percent) {
            for (const auto& [name, table] : {std::pair{"lighten", Lighten(percent)}, std::pair{"dim", Dim(percent)}}) {
                SCOPED_TRACE(testing::Message() << name << " " << percent);
                const bool claimed = kind.claims(table);
                if (percent >= 0 && percent <= 100) {
                    EXPECT_TRUE(claimed);
                }
            }
        }
        EXPECT_TRUE(kind.claims(Identity()));
        std::mt19937 rng(11);
        for (int trial = 0; trial < 2000; ++trial) {
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            // Steps below 255, so that a line whose entries cross a multiple of
            // 256 drops there.
            const int d = 1 + static_cast<int>(rng() % 128);
            const int a = static_cast<int>(rng() % std::min(600u, 255u * d)), b = static_cast<int>(rng() % 70000);
            const Table line = Line(a, b, d);
            const bool drops = b / d / 256 != (255 * a + b) / d / 256;
            EXPECT_EQ(kind.claims(line), kind.wrapping || !drops);
            // One entry off breaks the form, or is found to keep one.
            Table off = line;
            off[rng() % 256] += static_cast<std::uint8_t>(1 + rng() % 255);
            kind.claims(off);
            EXPECT_FALSE(kind.claims(Random(rng)));
        }
    }
}

TEST(RecolourForms, ChannelFormsShareTablesAndKeepIdentities) {
    const Table dim = Dim(50), dimCopy = Dim(50), lighten = Lighten(30), other = Lighten(70), same = Identity();
    const struct Case {
        const Table *red, *green, *blue;
        int count;
        std::uint32_t first, kept;  // bytes of the first form, bytes kept
    } cases[] = {
        {&dim, &dim, &same, 1, 0x00FFFF, 0xFF0000},       // DimRedGreen
        {&lighten, &lighten, &lighten, 1, 0xFFFFFF, 0},   // Lighten
        {&dim, &dimCopy, &dim, 1, 0xFFFFFF, 0},           // equal tables apart
        {&same, &same, &same, 0, 0, 0xFFFFFF},
        {&lighten, &dim, &other, 3, 0x0000FF, 0},
        {&same, &other, &dim, 2, 0x00FF00, 0x0000FF},
    };
    for (const Case& k : cases) {
        PixelTables tables;
        tables.red = k.red->data(), tables.green = k.green->data(), tables.blue = k.blue->data();
        ChannelForms forms;
        ASSERT_TRUE(DeriveChannelForms(tables, &forms));
        EXPECT_EQ(forms.count, k.count);
        EXPECT_EQ(forms.kept, k.kept);
        if (k.count > 0) {
            EXPECT_EQ(forms.bytes[0], k.first);
        }
        std::uint32_t all = forms.kept;
        for (int i = 0; i < forms.count; ++i) {
            EXPECT_EQ(all & forms.bytes[i], 0u);
            all |= forms.bytes[i];
        }
        EXPECT_EQ(all, 0xFFFFFFu);
    }
    std::mt19937 rng(3);
    const Table random = Random(rng);
    PixelTables tables;
    tables.red = tables.green = dim.data();
    tables.blue = random.data();
    ChannelForms forms;
    EXPECT_FALSE(DeriveChannelForms(tables, &forms));
}

// The mean form's derivations on this processor, each with the level whose
// code it checks the form with: SSE2 and AVX2 on x86, as far as the
// processor goes, SIMD128 in WebAssembly; none elsewhere.
using MeanFormDerivation = bool (*)(const std::uint8_t* byGrey, MeanForm* form);
struct LevelDerivation {
    SimdLevel level;
    MeanFormDerivation derive;
};
std::vector<LevelDerivation> MeanFormDerivationsHere() {
    std::vector<LevelDerivation> here;
#if defined(VEMORA_X86_KERNELS)
    const LevelDerivation x86[] = {{SimdLevel::Sse2, DeriveMeanFormSse2}, {SimdLevel::Avx2, DeriveMeanFormAvx2}};
    for (const LevelDerivation& d : x86)
        if (BestSimdLevel() >= d.level) here.push_back(d);
#elif defined(VEMORA_WASM_KERNELS)
    here.push_back({SimdLevel::Simd128, DeriveMeanFormSimd128});
#endif
    return here;
}

// Whether entry (grey, c) is one the form answers for.
bool Covered(const MeanForm& f, int grey, int c) { return c > grey ? grey >= f.greyFloor : c >= f.channelFloor; }

void ExpectMeanFormsExactOutsideTightFloors(MeanFormDerivation derive) {
    Table byGrey(65536);
    MeanForm form;
    for (int percent = -50; percent <= 150; ++percent) {
        SCOPED_TRACE(testing::Message() << "percent " << percent);
        DesaturateTablePortable(percent, byGrey.data());
        const bool claimed = derive(byGrey.data(), &form);
        if (percent >= 0 && percent <= 100) {
            EXPECT_TRUE(claimed);
        }
        if (!claimed) continue;
        ASSERT_GE(form.a, 0);
        ASSERT_GE(form.b, 0);
        ASSERT_LE(form.a + form.b, 127);
        ASSERT_GE(form.a + form.b, 1);
        bool floorsReached[2] = {form.greyFloor == 0, form.channelFloor == 0};
        for (int grey = 0; grey < 256; ++grey)
            for (int c = 0; c < 256; ++c) {
                const int mean = (form.a * c + form.b * grey) / (form.a + form.b);
                const bool equal = mean == byGrey[grey * 256 + c];
                if (Covered(form, grey, c)) {
                    ASSERT_TRUE(equal) << "grey " << grey << ", c " << c;
                }
                // Each floor sits just above an entry that differs.
                if (!equal && c > grey && grey == form.greyFloor - 1) floorsReached[0] = true;
                if (!equal && c <= grey && c == form.channelFloor - 1) floorsReached[1] = true;
            }
        EXPECT_TRUE(floorsReached[0] && floorsReached[1]);
        if (percent == 50) {
            EXPECT_EQ(form.a, form.b);
            EXPECT_EQ(form.greyFloor, 20);
            EXPECT_EQ(form.channelFloor, 13);
        }
    }
    // A table changed in one bright entry has the floors moved up to it, or
    // no form; one of noise has none.
    std::mt19937 rng(8);
    for (int trial = 0; trial < 40; ++trial) {
        DesaturateTablePortable(static_cast<int>(rng() % 101), byGrey.data());
        const int grey = 100 + static_cast<int>(rng() % 156), c = 100 + static_cast<int>(rng() % 156);
        byGrey[grey * 256 + c] ^= 1;
        if (derive(byGrey.data(), &form)) {
            EXPECT_FALSE(Covered(form, grey, c));
        }
    }
    for (auto& e : byGrey) e = static_cast<std::uint8_t>(rng());
    EXPECT_FALSE(derive(byGrey.data(), &form));
}

TEST(RecolourForms, MeanFormsAreExactOutsideTightFloors) {
    const std::vector<LevelDerivation> derivations = MeanFormDerivationsHere();
    if (derivations.empty()) GTEST_SKIP() << "the mean form is derived with SSE2, AVX2 or SIMD128";
    for (const LevelDerivation& d : derivations) {
        SCOPED_TRACE(SimdLevelName(d.level));
        ExpectMeanFormsExactOutsideTightFloors(d.derive);
    }
}

// Every level that derives the mean form finds the same one: each checks
// its own code on every entry, and the codes compute the same function.
TEST(RecolourForms, EveryLevelFindsTheSameMeanForm) {
    const std::vector<LevelDerivation> derivations = MeanFormDerivationsHere();
    if (derivations.size() < 2) GTEST_SKIP() << "one level at most derives the mean form here";
    Table byGrey(65536);
    for (int percent = -50; percent <= 150; ++percent) {
        SCOPED_TRACE(testing::Message() << "percent " << percent);
        DesaturateTablePortable(percent, byGrey.data());
        MeanForm first;
        const bool claimed = derivations[0].derive(byGrey.data(), &first);
        for (std::size_t i = 1; i < derivations.size(); ++i) {
            SCOPED_TRACE(SimdLevelName(derivations[i].level));
            MeanForm form;
            ASSERT_EQ(derivations[i].derive(byGrey.data(), &form), claimed);
            if (!claimed) continue;
            EXPECT_EQ(form.a, first.a);
            EXPECT_EQ(form.b, first.b);
            EXPECT_EQ(form.greyFloor, first.greyFloor);
            EXPECT_EQ(form.channelFloor, first.channelFloor);
        }
    }
}

// A channel near black, near white, or anywhere.
std::uint32_t Channel(std::mt19937& rng, int kind) {
    switch (kind) {
        case 0: return rng() % 24;
        case 1: return 232 + rng() % 24;
        default: return rng() % 256;
    }
}

// Rows of n pixels, stride apart, with a sentinel between them: some rows
// bright, some dark, some mixed, so vectors take the forms and the table
// alike, as runs and at random; bits 24 to 31 set at random.
std::vector<COLORREF> Picture(std::mt19937& rng, std::size_t rows, std::size_t n, std::size_t stride) {
    std::vector<COLORREF> pixels(rows * stride, 0xA5A5A5A5u);
    for (std::size_t y = 0; y < rows; ++y) {
        const int rowKind = static_cast<int>(y % 4);
        for (std::size_t x = 0; x < n; ++x) {
            const int kind = rowKind == 3 ? static_cast<int>(rng() % 3) : rowKind;
            pixels[y * stride + x] = Channel(rng, kind) | Channel(rng, kind) << 8 | Channel(rng, kind) << 16 |
                                     static_cast<COLORREF>(rng()) << 24;
        }
    }
    return pixels;
}

// Every level's walk over the picture's rows against the portable one's.
void ExpectAsPortable(const PixelTables& tables, const std::vector<COLORREF>& before, std::size_t rows,
                      std::size_t n, std::size_t stride, const char* what) {
    std::vector<COLORREF> expected = before;
    RecolourRowsFor(SimdLevel::Portable)(expected.data(), static_cast<std::ptrdiff_t>(stride), rows, n, tables);
    for (const SimdLevel level : LevelsHere()) {
        std::vector<COLORREF> actual = before;
        RecolourRowsFor(level)(actual.data(), static_cast<std::ptrdiff_t>(stride), rows, n, tables);
        ASSERT_TRUE(actual == expected) << what << " at " << SimdLevelName(level) << ": " << rows << " rows of " << n;
    }
}

void ExpectRowsAsPortable(const PixelTables& tables, std::mt19937& rng, const char* what) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                std::size_t{7}, std::size_t{8}, std::size_t{9},
                                std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{31},
                                std::size_t{33}, std::size_t{63}, std::size_t{64}, std::size_t{70},
                                std::size_t{1000}}) {
        // Few rows, below where the forms pay, and many, above it.
        for (const std::size_t rows : {std::size_t{3}, 20000 / std::max<std::size_t>(n, 1)}) {
            const std::size_t stride = n + 3;
            ExpectAsPortable(tables, Picture(rng, rows, n, stride), rows, n, stride, what);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(RecolourForms, EveryLevelRecoloursRowsAsThePortableCode) {
    std::mt19937 rng(2027);
    const Table identity = Identity();
    for (const int percent : {0, 1, 13, 50, 77, 100, 101, 150, -1, -50}) {
        SCOPED_TRACE(testing::Message() << "percent " << percent);
        const Table lighten = Lighten(percent), dim = Dim(percent);
        PixelTables tables;
        tables.red = tables.green = tables.blue = lighten.data();
        ExpectRowsAsPortable(tables, rng, "lighten");
        tables.red = tables.green = dim.data();
        tables.blue = identity.data();
        ExpectRowsAsPortable(tables, rng, "dim");
    }
    // Three forms of their own, and a table without one.
    const Table a = Line(rng), b = Line(rng), c = Line(rng), noise = Random(rng);
    for (const Table* blue : {&c, &noise}) {
        PixelTables tables;
        tables.red = a.data(), tables.green = b.data(), tables.blue = blue->data();
        ExpectRowsAsPortable(tables, rng, blue == &c ? "three forms" : "no form");
    }
}

// Every channel value with every sum of the other two, in each of the three
// channels: every grey a channel value can come with, ten rows in a row for
// each, bits 24 to 31 set.
std::vector<COLORREF> EveryGreyOfEveryChannel() {
    std::vector<COLORREF> pixels;
    for (int at = 0; at < 3; ++at)
        for (COLORREF c = 0; c < 256; ++c)
            for (COLORREF sum = 0; sum <= 510; ++sum) {
                COLORREF channels[3];
                channels[at] = c;
                channels[(at + 1) % 3] = sum / 2;
                channels[(at + 2) % 3] = sum - sum / 2;
                pixels.push_back(channels[0] | channels[1] << 8 | channels[2] << 16 | 0xC3000000u);
            }
    return pixels;
}

TEST(RecolourForms, EveryLevelDesaturatesRowsAsThePortableCode) {
    std::mt19937 rng(2028);
    const std::vector<COLORREF> everyGrey = EveryGreyOfEveryChannel();
    Table byGrey(65536), shift(1022);
    for (const int percent : {0, 1, 10, 25, 33, 49, 50, 51, 60, 66, 75, 90, 99, 100, 101, 130, -1, -30}) {
        SCOPED_TRACE(testing::Message() << "percent " << percent);
        DesaturateTablePortable(percent, byGrey.data());
        PixelTables tables;
        tables.byGrey = byGrey.data();
        ExpectAsPortable(tables, everyGrey, 3 * 256, 511, 511, "every grey");
        ExpectRowsAsPortable(tables, rng, "desaturate");
        if (DescribeByDistance(byGrey.data(), shift.data())) {
            tables.greyShift = shift.data();
            ExpectAsPortable(tables, everyGrey, 3 * 256, 511, 511, "every grey by distance");
            ExpectRowsAsPortable(tables, rng, "desaturate by distance");
        }
    }
}

// Columns that overlap in memory, written to rows going up.
TEST(RecolourForms, ColumnsToRowsOfOverlappingColumnsUpwards) {
    std::mt19937 rng(6);
    std::vector<COLORREF> source(64);
    for (COLORREF& c : source) c = static_cast<COLORREF>(rng());
    const COLORREF* columns[16];
    for (int i = 0; i < 16; ++i) columns[i] = source.data() + 3 * i;
    std::vector<COLORREF> expected(16 * 20, 7), actual;
    ColumnsToRowsPortable(columns, expected.data() + 15 * 20 + 2, -20);
    for (const SimdLevel level : LevelsHere()) {
        actual.assign(16 * 20, 7);
        PixelKernelsFor(level).columnsToRows(columns, actual.data() + 15 * 20 + 2, -20);
        EXPECT_EQ(actual, expected) << SimdLevelName(level);
    }
}

}  // namespace
