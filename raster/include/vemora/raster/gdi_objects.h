// Drawing objects that can be selected into a device context. Only pens exist
// on this platform; the effects draw every non-straight line with one.
//
// On Windows the handles are the platform's own GDI objects, made and freed by
// gdi32; elsewhere a handle points at the pen's description.
#pragma once

#include "vemora/raster/wintypes.h"

// What a pen draws with.
struct GdiObjectData {
    int penStyle;
    int penWidth;
    COLORREF colour;
};

#ifndef _WIN32
using HGDIOBJ = GdiObjectData*;
using HPEN = GdiObjectData*;

// Creates a pen object that the caller owns and releases with DeleteObject.
HPEN CreatePen(int style, int width, COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
#endif

// The description of a pen handle; FALSE when the handle is no pen.
BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data);

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour) {
        return Attach(::CreatePen(style, width, colour));
    }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};
