#include "vemora/framework/resources.h"

namespace vemora {

const DialogTemplate* ResourceModule::FindDialog(UINT id) const {
    for (const DialogTemplate& dialog : dialogs)
        if (dialog.id == id) return &dialog;
    return nullptr;
}

const IconGroupResource* ResourceModule::FindIconGroup(UINT id) const {
    for (const IconGroupResource& group : iconGroups)
        if (group.id == id) return &group;
    return nullptr;
}

DialogFont DialogFontOf(const DialogTemplate& dialog) {
    return DialogFont{dialog.typeface, dialog.pointsize, dialog.weight, dialog.italic != 0,
                      dialog.charset};
}

// Without DS_SETFONT a template names no font and the framework's own dialog
// font, the one the fallback units describe, applies.
SIZE DialogClientSizeOf(const DialogTemplate& dialog, int dpi) {
    const DialogBaseUnits base = (dialog.style & DS_SETFONT) != 0 && dialog.typeface != nullptr
                                     ? MeasureDialogBaseUnits(DialogFontOf(dialog), dpi)
                                     : FallbackDialogBaseUnits(dpi);
    return DialogUnitsToPixels(SIZE{dialog.cx, dialog.cy}, base);
}

}  // namespace vemora
