// The resources of the Vemora program: its dialog template, icon group,
// version information and manifest, each defined once here or in the files
// beside this one (vemora.ico, vemora.manifest), and the module that holds
// them all.
#pragma once

#include "resource.h"
#include "vemora/framework/resources.h"
#include "vemora/showcase/showcase.h"

namespace vemora {

// The main dialog: caption, close box and a fixed modal frame, no controls,
// sized in units of an 8-point font as the showcase defines.
inline constexpr DialogTemplate kShowcaseDialogTemplate{
    .id = IDD_SHOWCASE_DIALOG,
    .language = LANG_ENGLISH_US,
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpID = 0,
    .exStyle = WS_EX_APPWINDOW,
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .cDlgItems = 0,
    .x = 0,
    .y = 0,
    .cx = kShowcaseDialogUnitsWide,
    .cy = kShowcaseDialogUnitsHigh,
    .menu = nullptr,
    .windowClass = nullptr,
    .title = "Vemora",
    .pointsize = 8,
    .weight = FW_NORMAL,
    .italic = 0,
    .charset = RUSSIAN_CHARSET,
    .typeface = "Verdana",
};

// The bytes of vemora.ico and vemora.manifest, built into the program.
std::span<const std::uint8_t> VemoraIconFile();
std::string_view VemoraManifest();
const VersionInfo& VemoraVersionInfo();

// The program's resource module; main hands it to the entry routine.
HINSTANCE VemoraResources();

}  // namespace vemora
