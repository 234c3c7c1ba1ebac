// A module's resources: what an executable carries besides its code, found
// by type and identifier. The program defines its table as constant data and
// hands it to the entry routine as its instance handle. On Windows the
// executable's own resources (compiled from a resource script) serve, and the
// instance handle is the platform's; the tables below still describe them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "vemora/framework/dialog_units.h"
#include "vemora/framework/window_types.h"

namespace vemora {

constexpr WORD LANG_ENGLISH_US = 0x0409;

#ifndef _WIN32
// Window styles a dialog template may carry.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr WORD FW_NORMAL = 400;
constexpr BYTE RUSSIAN_CHARSET = 204;
#endif

// An extended dialog template, field for field.
struct DialogTemplate {
    WORD id;
    WORD language;
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    WORD cDlgItems;
    short x;
    short y;
    short cx;
    short cy;
    const char* menu;         // null: none
    const char* windowClass;  // null: the system's dialog class
    const char* title;
    WORD pointsize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const char* typeface;
};

// An icon group stored as the bytes of an icon file: a directory of images
// followed by the images, each a bitmap with its transparency mask.
struct IconGroupResource {
    WORD id;
    WORD language;
    std::span<const std::uint8_t> bytes;
};

#ifndef _WIN32
constexpr DWORD VOS__WINDOWS32 = 0x4;
constexpr DWORD VFT_APP = 0x1;
#endif

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionInfo {
    WORD id;
    WORD language;
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    std::uint64_t fileDate;
    const char* stringBlock;  // language and code page, as hex digits
    std::span<const VersionString> strings;
    WORD translation[2];  // language, code page
};

struct ManifestResource {
    WORD id;
    WORD language;
    std::string_view text;  // UTF-8 XML
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const IconGroupResource> iconGroups;
    std::span<const VersionInfo> versions;
    std::span<const ManifestResource> manifests;

    const DialogTemplate* FindDialog(UINT id) const;
    const IconGroupResource* FindIconGroup(UINT id) const;
};

#ifndef _WIN32
// The instance handle names the module whose resources are meant.
using HINSTANCE = const ResourceModule*;
#endif

// The template's font, and its client size in pixels at dpi dots per inch:
// the template's dialog units in base units of that font.
DialogFont DialogFontOf(const DialogTemplate& dialog);
SIZE DialogClientSizeOf(const DialogTemplate& dialog, int dpi);

}  // namespace vemora
