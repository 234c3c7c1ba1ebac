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

// DejaVu Sans at 11 pixels, what fontconfig picks for the dialog font on a
// plain Debian desktop at 96 dots per inch. Used only when no font file can
// be found or read, so the dialog still gets a sensible size.
DialogBaseUnits FallbackDialogBaseUnits(int dpi) {
    return DialogBaseUnits{MulDiv(7, dpi, 96), MulDiv(13, dpi, 96)};
}

namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

const char* LanguageOfCharset(int charset) {
    switch (charset) {
        case 204: return "ru";
        case 161: return "el";
        default: return nullptr;
    }
}

// The installed font fontconfig substitutes for the requested one; a name
// that is not installed still yields its closest relative. A configuration
// of its own, released afterwards, leaves nothing of fontconfig behind.
std::optional<FontFile> MatchFont(const DialogFont& font, int pixelSize) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.typeface));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    if (const char* language = LanguageOfCharset(font.charset))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = FontFile{reinterpret_cast<const char*>(path), 0};
        FcPatternGetInteger(match, FC_INDEX, 0, &file->index);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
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

DialogBaseUnits MeasureDialogBaseUnits(const DialogFont& font, int dpi) {
    const int pixelSize = PointsToPixels(font.pointSize, dpi);
    if (pixelSize <= 0 || pixelSize > 4096) return FallbackDialogBaseUnits(dpi);
    const std::optional<FontFile> file = MatchFont(font, pixelSize);
    if (!file) return FallbackDialogBaseUnits(dpi);
    return MeasureFontFile(*file, pixelSize).value_or(FallbackDialogBaseUnits(dpi));
}
