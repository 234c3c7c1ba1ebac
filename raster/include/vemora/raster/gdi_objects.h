// Drawing objects that can be selected into a device context. Only pens exist
// here; the effects draw every non-straight line with one.
//
// A handle is opaque. On Windows it is the platform's own GDI object, made
// and freed by gdi32, so a pen can be selected into a real device context;
// elsewhere it points at the pen's description.
#pragma once

#include "vemora/export.h"
#include "vemora/raster/wintypes.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

// What a pen draws with.
struct GdiObjectData {
    int penStyle;
    int penWidth;
    COLORREF colour;
};

struct GdiObject;  // opaque outside the raster library
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;

// Creates a pen object that the caller owns and releases with DeleteObject.
VEMORA_RASTER_API HPEN CreatePen(int style, int width, COLORREF colour);
VEMORA_RASTER_API BOOL DeleteObject(HGDIOBJ object);

// The description of a pen handle; FALSE when the handle is no pen.
VEMORA_RASTER_API BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data);

class VEMORA_RASTER_API CGdiObject {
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

class VEMORA_RASTER_API CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour) {
        return Attach(vemora::CreatePen(style, width, colour));
    }
    operator HPEN() const { return m_hObject; }
};

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
