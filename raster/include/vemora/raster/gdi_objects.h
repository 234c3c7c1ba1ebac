/// \file
/// Drawing objects that can be selected into a device context. Only pens exist
/// here; the effects draw every non-straight line with one.
///
/// A handle is opaque. On Windows it is the platform's own GDI object, made
/// and freed by gdi32, so a pen can be selected into a real device context;
/// elsewhere it points at the pen's description.
#pragma once

#include "vemora/export.h"
#include "vemora/raster/wintypes.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

/// What a pen draws with.
struct GdiObjectData {
    /// PS_SOLID, PS_NULL or another of the platform's pen styles.
    int penStyle;
    /// Width in pixels; the effects' pens are one pixel wide.
    int penWidth;
    /// The colour the pen draws in.
    COLORREF colour;
};

struct GdiObject;  // opaque outside the raster library
/// A handle to a drawing object; opaque.
using HGDIOBJ = GdiObject*;
/// A handle to a pen; the same kind of handle as HGDIOBJ.
using HPEN = GdiObject*;

/// Creates a pen object that the caller owns and releases with DeleteObject.
VEMORA_RASTER_API HPEN CreatePen(int style, int width, COLORREF colour);
/// Frees an object made by CreatePen; FALSE for a null handle.
VEMORA_RASTER_API BOOL DeleteObject(HGDIOBJ object);

/// The description of a pen handle; FALSE when the handle is no pen.
VEMORA_RASTER_API BOOL GetPenData(HGDIOBJ pen, GdiObjectData* data);

/// Owner of one drawing object's handle, which it frees when it goes.
class VEMORA_RASTER_API CGdiObject {
public:
    /// An owner of nothing yet.
    CGdiObject() = default;
    /// Not copyable: a handle has one owner, which frees it.
    CGdiObject(const CGdiObject&) = delete;
    /// Not copyable: a handle has one owner, which frees it.
    CGdiObject& operator=(const CGdiObject&) = delete;
    /// Frees the object still attached, if any.
    virtual ~CGdiObject() { DeleteObject(); }

    /// Takes ownership of object; FALSE, taking nothing, when object is null
    /// or this already owns one.
    BOOL Attach(HGDIOBJ object);
    /// Gives up ownership and returns the handle (null when there was none),
    /// which the caller now frees.
    HGDIOBJ Detach();
    /// Frees the object owned; FALSE when there is none.
    BOOL DeleteObject();
    /// The handle owned, or null.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    /// The handle owned, or null.
    HGDIOBJ m_hObject = nullptr;
};

/// A pen: what a device context draws lines with (CDC::SelectObject).
class VEMORA_RASTER_API CPen : public CGdiObject {
public:
    /// A pen object with no pen yet; see CreatePen.
    CPen() = default;
    /// A pen of the style, width and colour, as CreatePen makes it.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    /// Makes a pen of the style, width and colour and takes ownership of it;
    /// FALSE when this already owns one.
    BOOL CreatePen(int style, int width, COLORREF colour) {
        return Attach(vemora::CreatePen(style, width, colour));
    }
    /// The pen's handle, or null.
    operator HPEN() const { return m_hObject; }
};

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
