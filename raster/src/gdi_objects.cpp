/*
 * Makes, describes and deletes pens behind one handle type, which is the platform's own pen on
 * Windows and a pointer to a heap-allocated description elsewhere. CGdiObject holds one such
 * handle and deletes it through the free function, so its code is the same in both builds.
 */
#include "vemora/raster/gdi_objects.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vemora {

#ifdef _WIN32
// Handles are the platform's own objects.
HPEN CreatePen(int style, int width, COLORREF colour) {
    return reinterpret_cast<HPEN>(::CreatePen(style, width, colour));
}

BOOL DeleteObject(HGDIOBJ object) {
    return ::DeleteObject(reinterpret_cast<::HGDIOBJ>(object));
}

BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data) {
    const auto handle = reinterpret_cast<::HGDIOBJ>(pen);
    LOGPEN logical{};
    // The type test turns away brushes, fonts and extended pens (OBJ_EXTPEN); on failure the
    // caller's data stays untouched.
    if (handle == nullptr || data == nullptr || ::GetObjectType(handle) != OBJ_PEN ||
        ::GetObjectW(handle, sizeof logical, &logical) != sizeof logical)
        return FALSE;
    *data = GdiObjectData{static_cast<int>(logical.lopnStyle), static_cast<int>(logical.lopnWidth.x),
                          logical.lopnColor};
    return TRUE;
}
#else
// A handle points at the pen's description.
struct GdiObject {
    GdiObjectData data;
};

HPEN CreatePen(int style, int width, COLORREF colour) {
    return new GdiObject{GdiObjectData{style, width, colour}};
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    // The handle must come from CreatePen above and be deleted once, as nothing here can check it.
    delete object;
    return TRUE;
}

BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data) {
    if (pen == nullptr || data == nullptr) return FALSE;
    *data = pen->data;
    return TRUE;
}
#endif

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A holder that is already occupied refuses, so its handle isn't lost and the new one stays
    // with the caller.
    if (object == nullptr || m_hObject != nullptr) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // Detach empties the holder before the deletion, so a second call returns FALSE instead of
    // deleting twice.
    return vemora::DeleteObject(Detach());
}

}  // namespace vemora
