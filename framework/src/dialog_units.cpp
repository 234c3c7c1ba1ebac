#include "vemora/framework/dialog_units.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace vemora {

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = std::llabs(product);
    const std::int64_t divisor = std::llabs(static_cast<std::int64_t>(denominator));
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    if ((product < 0) != (denominator < 0)) quotient = -quotient;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return static_cast<int>(quotient);
}

int PointsToPixels(int pointSize, int dpi) { return MulDiv(pointSize, dpi, 72); }

SIZE DialogUnitsToPixels(SIZE dialogUnits, DialogBaseUnits base) {
    return SIZE{MulDiv(dialogUnits.cx, base.horizontal, 4), MulDiv(dialogUnits.cy, base.vertical, 8)};
}

// The stand-in's units at 96 dots per inch (DejaVu Sans at 11 pixels),
// scaled. Used only when no font file can be found or read, so the dialog
// keeps the size it has with the fonts the program depends on.
DialogBaseUnits FallbackDialogBaseUnits(int dpi) {
    return DialogBaseUnits{MulDiv(7, dpi, 96), MulDiv(13, dpi, 96)};
}

namespace {

// Measured in place of a template font that is not installed. At 96 dots per
// inch its base units are those of the dialog font the templates are drawn
// for, and the program's package depends on it.
constexpr const char* kStandInFamily = "DejaVu Sans";

// The font directories and caches of a fontconfig installation, and nothing
// else. The system configuration adds substitution rules, which decide
// nothing here (a family is measured only if it is installed itself), and
// reading its dozens of files costs far more than the measurement.
constexpr char kFontDirectories[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>
)";

struct FontFile {
    std::string path;
    int index = 0;
};

struct FontconfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
template <typename T>
using FcOwned = std::unique_ptr<T, FontconfigDeleter>;

// A configuration of our own, released after the measurement, so nothing of
// fontconfig stays behind. Where the environment names a configuration
// (FONTCONFIG_FILE or FONTCONFIG_PATH) that is read, as fontconfig would.
FcOwned<FcConfig> LoadFontConfig() {
    FcOwned<FcConfig> config(FcConfigCreate());
    if (!config) return nullptr;
    const bool named = std::getenv("FONTCONFIG_FILE") != nullptr ||
                       std::getenv("FONTCONFIG_PATH") != nullptr;
    const FcBool loaded =
        named ? FcConfigParseAndLoad(config.get(), nullptr, FcTrue)
              : FcConfigParseAndLoadFromMemory(
                    config.get(), reinterpret_cast<const FcChar8*>(kFontDirectories), FcTrue);
    if (!loaded || !FcConfigBuildFonts(config.get())) return nullptr;
    return config;
}

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

const char* LanguageOfCharset(int charset) {
    switch (charset) {
        case 204: return "ru";
        case 161: return "el";
        default: return nullptr;
    }
}

// The installed outline face of family (its own name, not a substitute)
// closest to the font's weight, slant and language; none when the family is
// not installed.
std::optional<FontFile> FindFace(FcConfig* config, const char* family, const DialogFont& font) {
    FcOwned<FcPattern> ofFamily(FcPatternCreate());
    FcOwned<FcObjectSet> properties(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE,
                                                     FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_LANG,
                                                     static_cast<char*>(nullptr)));
    if (!ofFamily || !properties) return std::nullopt;
    FcPatternAddString(ofFamily.get(), FC_FAMILY, FcText(family));
    FcPatternAddBool(ofFamily.get(), FC_SCALABLE, FcTrue);
    FcOwned<FcFontSet> faces(FcFontList(config, ofFamily.get(), properties.get()));
    if (!faces || faces->nfont == 0) return std::nullopt;

    FcOwned<FcPattern> wanted(FcPatternCreate());
    if (!wanted) return std::nullopt;
    FcPatternAddString(wanted.get(), FC_FAMILY, FcText(family));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(font.weight));
    FcPatternAddInteger(wanted.get(), FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (const char* language = LanguageOfCharset(font.charset))
        FcPatternAddString(wanted.get(), FC_LANG, FcText(language));
    FcDefaultSubstitute(wanted.get());
    FcFontSet* sets[] = {faces.get()};
    FcResult result = FcResultNoMatch;
    FcOwned<FcPattern> face(FcFontSetMatch(config, sets, 1, wanted.get(), &result));
    FcChar8* path = nullptr;
    if (!face || FcPatternGetString(face.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    FontFile file{reinterpret_cast<const char*>(path), 0};
    FcPatternGetInteger(face.get(), FC_INDEX, 0, &file.index);
    return file;
}

// Scales a design-unit length to whole pixels, rounding to nearest.
int ScaleToPixels(long designUnits, int pixelSize, int unitsPerEm) {
    return static_cast<int>((designUnits * pixelSize * 2 + unitsPerEm) / (2 * unitsPerEm));
}

// The cell height: ascent and descent each rounded, from the OS/2 table's
// clipping metrics where the font has them (they bound every glyph, as a
// text cell must), otherwise from the horizontal header.
int CellHeight(FT_Face face, int pixelSize) {
    long ascent = face->ascender;
    long descent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    return ScaleToPixels(ascent, pixelSize, face->units_per_EM) +
           ScaleToPixels(descent, pixelSize, face->units_per_EM);
}

// Average width of the 52 Latin letters with hinted, whole-pixel advances,
// rounded the way the platform rounds its dialog base unit.
std::optional<int> AverageLetterWidth(FT_Face face) {
    long sum = 0;
    for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
        for (const char* c = letters; *c != '\0'; ++c) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(*c), FT_LOAD_DEFAULT) != 0)
                return std::nullopt;
            sum += (face->glyph->advance.x + 32) >> 6;
        }
    }
    return static_cast<int>((sum + 26) / 52);
}

struct FreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::optional<DialogBaseUnits> MeasureFontFile(const FontFile& file, int pixelSize) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return std::nullopt;
    std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.path.c_str(), file.index, &rawFace) != 0)
        return std::nullopt;
    std::unique_ptr<FT_FaceRec_, FreeTypeDeleter> face(rawFace);
    if (!FT_IS_SCALABLE(face.get()) || face->units_per_EM == 0 ||
        FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return std::nullopt;

    const std::optional<int> width = AverageLetterWidth(face.get());
    const int height = CellHeight(face.get(), pixelSize);
    if (!width || *width <= 0 || height <= 0) return std::nullopt;
    return DialogBaseUnits{*width, height};
}

}  // namespace

// The template's own family where it is installed, else the stand-in; the
// fixed units where neither can be read.
DialogBaseUnits MeasureDialogBaseUnits(const DialogFont& font, int dpi) {
    const DialogBaseUnits fallback = FallbackDialogBaseUnits(dpi);
    const int pixelSize = PointsToPixels(font.pointSize, dpi);
    if (pixelSize <= 0 || pixelSize > 4096) return fallback;
    const FcOwned<FcConfig> config = LoadFontConfig();
    if (!config) return fallback;
    for (const char* family : {font.typeface, kStandInFamily}) {
        if (family == nullptr) continue;
        if (const std::optional<FontFile> file = FindFace(config.get(), family, font))
            if (const std::optional<DialogBaseUnits> units = MeasureFontFile(*file, pixelSize))
                return *units;
    }
    return fallback;
}

}  // namespace vemora
