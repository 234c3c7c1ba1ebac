#include "vemora/raster/gdi_objects.h"

HPEN CreatePen(int style, int width, COLORREF colour) {
    return new GdiObjectData{style, width, colour};
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr) return FALSE;
    delete object;
    return TRUE;
}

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
