// CWnd: a window of the framework. It routes messages through its message
// map, keeps the area waiting to be painted, and begins and ends paints.
// CPaintDC is the device context of one paint.
//
// On Windows a CWnd is attached to a real window (m_hWnd) and the platform
// keeps the update region and delivers the messages; a paint draws through
// the platform's GDI on an off-screen bitmap and copies it to the window
// once. Elsewhere the window owns a native window of the framework's window
// system and the software surface behind its client area.
#pragma once

#include <memory>

#include "vemora/raster/dc.h"
#include "vemora/framework/icon.h"
#include "vemora/framework/message_map.h"
#ifndef _WIN32
#include "vemora/raster/surface.h"
#include "vemora/framework/window_system.h"
#endif

namespace vemora {

#ifndef _WIN32
struct PAINTSTRUCT {
    RECT rcPaint;  // the area being painted, inside the client area
    BOOL fErase;   // TRUE when the background still needs erasing
};
#endif

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    BOOL IsWindow() const;

    // Delivers the message to this window now and returns its result: the
    // message map first, then (for commands) the application's map, then the
    // default handling.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Left and top 0, right and bottom the client size. An empty rectangle
    // when the window does not exist.
    BOOL GetClientRect(RECT* rect) const;

    // Adds rect (null: the whole client area) to the area waiting to be
    // painted; erase asks for the background to be erased first.
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void Invalidate(BOOL erase = TRUE) { InvalidateRect(nullptr, erase); }
    BOOL ValidateRect(const RECT* rect);
    // FALSE when nothing waits to be painted.
    BOOL GetUpdateRect(RECT* rect) const;
    // Sends WM_PAINT at once when something waits to be painted.
    void UpdateWindow();

    BOOL ShowWindow();
    BOOL DestroyWindow();

#ifdef _WIN32
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The real window, while one is attached.
    HWND m_hWnd = nullptr;
#else
    NativeWindow* GetNativeWindow() const { return m_native.get(); }

    // The paint protocol behind CPaintDC.
    Surface* GetClientSurface() { return &m_surface; }
    void BeginPaint(CDC* dc, PAINTSTRUCT* paint);
    void EndPaint(const PAINTSTRUCT* paint);
#endif

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the platform does with a message no map handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Routes a command through this window's map, then the application's.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called last when the window has been destroyed.
    virtual void PostNcDestroy() {}

#ifdef _WIN32
    // Called when the window is gone (WM_NCDESTROY): forgets it.
    void DetachDestroyedWindow();

    // Set while a paint of this window begins: the erasing the platform asks
    // for then waits for the off-screen bitmap, so the screen never shows
    // the background alone.
    bool m_beginningPaint = false;

private:
    friend class PaintBuffer;
#else
    // Creates the native window and a client surface of its client size.
    BOOL CreateNativeWindow(const NativeWindowParams& params);

    // Delivers one event of the native window as messages.
    void HandleWindowEvent(const WindowEvent& event);

private:
    std::unique_ptr<NativeWindow> m_native;
    Surface m_surface{0, 0};
    RECT m_update{0, 0, 0, 0};
    bool m_updateErase = false;
    unsigned m_paintsBegun = 0;
    HICON m_icons[2] = {nullptr, nullptr};  // indexed by ICON_SMALL, ICON_BIG
#endif
};

#ifdef _WIN32
class DibSection;

// The off-screen side of one paint on Windows: the window's paint begun with
// BeginPaint, and a memory device context holding a 32-bit DIB section of
// the client size, clipped to the update region. Closing it copies the
// painted area to the window with one BitBlt and ends the paint.
class PaintBuffer {
public:
    explicit PaintBuffer(CWnd* wnd);
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;
    ~PaintBuffer();

protected:
    PAINTSTRUCT m_ps{};
    HDC m_memoryDC = nullptr;  // null when the paint could not be set up

private:
    HWND m_hWnd;
    std::unique_ptr<DibSection> m_bitmap;
};

class CPaintDC : private PaintBuffer, public CDC {
#else
class CPaintDC : public CDC {
#endif
public:
    // Begins a paint of wnd: the context can touch only the area waiting to
    // be painted, which is erased first when that was asked for.
    explicit CPaintDC(CWnd* wnd);
    // Ends the paint and shows what was drawn.
    ~CPaintDC() override;

#ifdef _WIN32
    using PaintBuffer::m_ps;
#else
    PAINTSTRUCT m_ps{};
#endif

protected:
    CWnd* m_pWnd;
};

}  // namespace vemora
