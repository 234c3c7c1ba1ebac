#include "vemora/raster/gdi_objects.h"

#ifdef _WIN32
BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data) {
    LOGPEN logical{};
    if (pen == nullptr || data == nullptr || GetObjectType(pen) != OBJ_PEN ||
        GetObjectW(pen, sizeof logical, &logical) != sizeof logical)
        return FALSE;
    *data = GdiObjectData{static_cast<int>(logical.lopnStyle), static_cast<int>(logical.lopnWidth.x),
                          logical.lopnColor};
    return TRUE;
}
#else
HPEN CreatePen(int style, int width, COLORREF colour) {
    return new GdiObjectData{style, width, colour};
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    delete object;
    return TRUE;
}

BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data) {
    if (pen == nullptr || data == nullptr) return FALSE;
    *data = *pen;
    return TRUE;
}
#endif

BOOL CGdiObject::Attach(HGDIOBJ object) {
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
    return ::DeleteObject(Detach());
}
