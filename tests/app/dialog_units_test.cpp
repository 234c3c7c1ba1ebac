// Dialog units to pixels, and the main dialog's size.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialog_metrics.h"
#include "resources.h"
#include "tools/scratch_dir.h"
#include "vemora/framework/dialog_units.h"

using namespace vemora;

namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow) {
    struct Case {
        int number, numerator, denominator, result;
    };
    const Case cases[] = {
        {475, 7, 4, 831},            // 831.25
        {330, 13, 8, 536},           // 536.25
        {5, 1, 2, 3},                // 2.5 rounds up
        {-5, 1, 2, -3},              // and away from zero below it
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {7, 3, 4, 5},                // 5.25
        {8, 96, 72, 11},             // 8 points at 96 dots per inch
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
        {INT_MAX, 2, 1, -1},         // the result does not fit
        {1, 1, 0, -1},               // no denominator
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(DialogUnits, QuarterAndEighthOfTheBaseUnits) {
    EXPECT_EQ(DialogUnitsToPixels({475, 330}, {7, 13}), (SIZE{831, 536}));
    EXPECT_EQ(DialogUnitsToPixels({4, 8}, {6, 15}), (SIZE{6, 15}));
    EXPECT_EQ(DialogUnitsToPixels({0, 0}, {7, 13}), (SIZE{0, 0}));
    EXPECT_EQ(DialogUnitsToPixels({1, 1}, {6, 12}), (SIZE{2, 2}));  // 1.5 rounds up
}

TEST(DialogUnits, MeasuredFontGivesPlausibleUnitsThatGrowWithResolution) {
    const DialogFont font = DialogFontOf(kShowcaseDialogTemplate);
    const DialogBaseUnits at96 = MeasureDialogBaseUnits(font, 96);
    const DialogBaseUnits at144 = MeasureDialogBaseUnits(font, 144);
    // An 11-pixel font averages 5 to 8 pixels per letter, with a cell of 11
    // to 15 pixels.
    EXPECT_GE(at96.horizontal, 5);
    EXPECT_LE(at96.horizontal, 8);
    EXPECT_GE(at96.vertical, 11);
    EXPECT_LE(at96.vertical, 15);
    EXPECT_GT(at144.horizontal, at96.horizontal);
    EXPECT_GT(at144.vertical, at96.vertical);
}

TEST(DialogUnits, MainDialogIsItsTemplateInTheMeasuredUnits) {
    for (int dpi : {96, 120, 192}) {
        const DialogBaseUnits base = MeasureDialogBaseUnits(DialogFontOf(kShowcaseDialogTemplate), dpi);
        EXPECT_EQ(DialogClientSize(dpi), DialogUnitsToPixels({475, 330}, base)) << dpi;
    }
}

// With the fonts the program depends on (DejaVu, standing in for Verdana)
// the main dialog has its size on every machine.
TEST(DialogUnits, MainDialogAt96DotsPerInchWithTheInstalledFonts) {
    const DialogBaseUnits base = MeasureDialogBaseUnits(DialogFontOf(kShowcaseDialogTemplate), 96);
    EXPECT_EQ(base.horizontal, 7);
    EXPECT_EQ(base.vertical, 13);
    EXPECT_EQ(DialogClientSize(96), (SIZE{831, 536}));
}

TEST(DialogUnits, FallbackScalesWithResolution) {
    EXPECT_EQ(FallbackDialogBaseUnits(96).horizontal, 7);
    EXPECT_EQ(FallbackDialogBaseUnits(96).vertical, 13);
    EXPECT_EQ(FallbackDialogBaseUnits(192).horizontal, 14);
    EXPECT_EQ(FallbackDialogBaseUnits(192).vertical, 26);
}

TEST(DialogUnits, UnreadableFontFallsBackToFixedUnits) {
    const DialogFont font{"Verdana", 8, 400, false, 0};
    // A size no screen font is made at.
    const DialogBaseUnits units = MeasureDialogBaseUnits(font, 1 << 20);
    EXPECT_EQ(units.horizontal, FallbackDialogBaseUnits(1 << 20).horizontal);
}

// Fonts as another machine has them: a fontconfig configuration of the
// test's own, named by FONTCONFIG_FILE while the test runs, with a chosen set
// of font files and, optionally, the rule that makes fontconfig itself match
// a narrower family, Liberation Sans, for Verdana.
enum class Fonts {
    kMachine,          // every font directory of the machine's configuration
    kNone,             // an empty font directory
    kLiberationOnly,   // Liberation Sans, regular
    kDejaVuOnly,       // DejaVu Sans, regular and bold
};

struct FontFileName {
    const char* family;
    const char* style;
};

// The machine's font directories and caches, and the file of a face, as the
// machine's own configuration has them.
struct MachineFonts {
    std::vector<std::string> fontDirs, cacheDirs;

    static MachineFonts Read() {
        MachineFonts fonts;
        FcConfig* config = FcInitLoadConfigAndFonts();
        auto collect = [](FcStrList* list, std::vector<std::string>& out) {
            while (FcChar8* dir = FcStrListNext(list)) out.emplace_back(reinterpret_cast<char*>(dir));
            FcStrListDone(list);
        };
        collect(FcConfigGetFontDirs(config), fonts.fontDirs);
        collect(FcConfigGetCacheDirs(config), fonts.cacheDirs);
        FcConfigDestroy(config);
        return fonts;
    }

    static std::optional<std::filesystem::path> FileOf(FontFileName face) {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, face.family, FC_STYLE,
                                            FcTypeString, face.style, static_cast<char*>(nullptr));
        FcObjectSet* properties = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
        FcFontSet* found = FcFontList(config, pattern, properties);
        std::optional<std::filesystem::path> file;
        FcChar8* path = nullptr;
        if (found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcFontSetDestroy(found);
        FcObjectSetDestroy(properties);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return file;
    }
};

class OtherMachineFonts : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("FONTCONFIG_FILE"); }

    // Writes the configuration and names it; a font missing from this
    // machine fails the test rather than changing what it checks.
    void Use(Fonts fonts, bool verdanaIsLiberation) {
        unsetenv("FONTCONFIG_FILE");
        const std::filesystem::path dir = ScratchDir();
        const MachineFonts machine = MachineFonts::Read();
        std::vector<std::string> fontDirs, cacheDirs{(dir / "cache").string()};
        std::vector<FontFileName> faces;
        switch (fonts) {
            case Fonts::kMachine:
                fontDirs = machine.fontDirs;
                cacheDirs.insert(cacheDirs.begin(), machine.cacheDirs.begin(), machine.cacheDirs.end());
                break;
            case Fonts::kNone: break;
            case Fonts::kLiberationOnly: faces = {{"Liberation Sans", "Regular"}}; break;
            case Fonts::kDejaVuOnly: faces = {{"DejaVu Sans", "Book"}, {"DejaVu Sans", "Bold"}}; break;
        }
        if (fonts != Fonts::kMachine) {
            std::filesystem::create_directories(dir / "fonts");
            fontDirs = {(dir / "fonts").string()};
            for (const FontFileName& face : faces) {
                const std::optional<std::filesystem::path> file = MachineFonts::FileOf(face);
                ASSERT_TRUE(file) << face.family << " " << face.style << " is not installed";
                std::filesystem::create_symlink(*file, dir / "fonts" / file->filename());
            }
        }

        std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
        for (const std::string& d : fontDirs) xml += "  <dir>" + d + "</dir>\n";
        for (const std::string& d : cacheDirs) xml += "  <cachedir>" + d + "</cachedir>\n";
        if (verdanaIsLiberation)
            xml += "  <match target=\"pattern\">\n"
                   "    <test name=\"family\"><string>Verdana</string></test>\n"
                   "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                   "<string>Liberation Sans</string></edit>\n"
                   "  </match>\n";
        xml += "</fontconfig>\n";
        WriteText(dir / "fonts.conf", xml);
        setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    }

    // The family fontconfig itself matches for a name under the
    // configuration in use.
    static std::string FontconfigMatch(const char* family) {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* name = nullptr;
        std::string matched;
        if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            matched = reinterpret_cast<char*>(name);
        if (match != nullptr) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return matched;
    }
};

// Where fontconfig would hand a narrower family to anyone asking for
// Verdana, the dialog still measures DejaVu Sans and keeps its size.
TEST_F(OtherMachineFonts, VerdanaMappedToANarrowerFamilyLeavesTheDialogItsSize) {
    Use(Fonts::kMachine, true);
    ASSERT_EQ(FontconfigMatch("Verdana"), "Liberation Sans");
    const DialogFont liberation{"Liberation Sans", 8, 400, false, 204};
    const DialogBaseUnits narrower = MeasureDialogBaseUnits(liberation, 96);
    ASSERT_LT(narrower.horizontal, 7) << "Liberation Sans should be narrower than DejaVu Sans";

    const DialogBaseUnits base = MeasureDialogBaseUnits(DialogFontOf(kShowcaseDialogTemplate), 96);
    EXPECT_EQ(base.horizontal, 7);
    EXPECT_EQ(base.vertical, 13);
    EXPECT_EQ(DialogClientSize(96), (SIZE{831, 536}));
}

// Which font is measured, by what the machine has: the template's family
// when installed (Liberation Sans asked for by name), the stand-in with the
// template's weight otherwise, the fixed units when neither is there. At 144
// dots per inch the fixed units (11 by 20) differ from DejaVu's (10 by 19).
TEST_F(OtherMachineFonts, TemplateFamilyThenStandInThenFixedUnits) {
    struct Case {
        const char* what;
        Fonts fonts;
        bool verdanaIsLiberation;
        DialogFont font;
        int dpi;
        DialogBaseUnits expected;
    };
    const DialogFont verdana{"Verdana", 8, 400, false, 204};
    const DialogFont verdanaBold{"Verdana", 8, 700, false, 204};
    const DialogFont liberation{"Liberation Sans", 8, 400, false, 204};
    const Case cases[] = {
        {"installed family, measured itself", Fonts::kMachine, false, liberation, 96, {6, 12}},
        {"installed family, under the Verdana rule", Fonts::kLiberationOnly, true, liberation, 96, {6, 12}},
        {"stand-in at 144 dpi", Fonts::kMachine, true, verdana, 144, {10, 19}},
        {"stand-in keeps the weight", Fonts::kDejaVuOnly, false, verdanaBold, 96, {8, 13}},
        {"stand-in, regular", Fonts::kDejaVuOnly, false, verdana, 96, {7, 13}},
        {"only the substitute installed", Fonts::kLiberationOnly, true, verdana, 96, {7, 13}},
        {"only the substitute, 144 dpi", Fonts::kLiberationOnly, true, verdana, 144, {11, 20}},
        {"no fonts at all", Fonts::kNone, false, verdana, 96, {7, 13}},
        {"no fonts at all, 144 dpi", Fonts::kNone, false, verdana, 144, {11, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.fonts, c.verdanaIsLiberation);
        if (HasFatalFailure()) return;
        const DialogBaseUnits units = MeasureDialogBaseUnits(c.font, c.dpi);
        EXPECT_EQ(units.horizontal, c.expected.horizontal);
        EXPECT_EQ(units.vertical, c.expected.vertical);
    }
}

// Without the stand-in the main dialog still opens at its size.
TEST_F(OtherMachineFonts, MainDialogWithoutAnyFontKeepsItsSize) {
    Use(Fonts::kLiberationOnly, true);
    EXPECT_EQ(DialogClientSize(96), (SIZE{831, 536}));
}

}  // namespace
