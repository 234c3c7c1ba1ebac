// CWnd: a window of the framework. It owns the native window and the
// software surface behind its client area, routes messages through its
// message map, keeps the area waiting to be painted, and begins and ends
// paints. CPaintDC is the device context of one paint.
#pragma once

#include <memory>

#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#include "vemora/framework/icon.h"
#include "vemora/framework/message_map.h"
#include "vemora/framework/window_system.h"

struct PAINTSTRUCT {
    RECT rcPaint;  // the area being painted, inside the client area
    BOOL fErase;   // TRUE when the background still needs erasing
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    BOOL IsWindow() const { return m_native != nullptr; }
    NativeWindow* GetNativeWindow() const { return m_native.get(); }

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

    // The paint protocol behind CPaintDC.
    Surface* GetClientSurface() { return &m_surface; }
    void BeginPaint(CDC* dc, PAINTSTRUCT* paint);
    void EndPaint(const PAINTSTRUCT* paint);

protected:
    // Creates the native window and a client surface of its client size.
    BOOL CreateNativeWindow(const NativeWindowParams& params);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the platform does with a message no map handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Routes a command through this window's map, then the application's.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Called last when the window has been destroyed.
    virtual void PostNcDestroy() {}

    // Delivers one event of the native window as messages.
    void HandleWindowEvent(const WindowEvent& event);

private:
    std::unique_ptr<NativeWindow> m_native;
    Surface m_surface{0, 0};
    RECT m_update{0, 0, 0, 0};
    bool m_updateErase = false;
    unsigned m_paintsBegun = 0;
    HICON m_icons[2] = {nullptr, nullptr};  // indexed by ICON_SMALL, ICON_BIG
};

class CPaintDC : public CDC {
public:
    // Begins a paint of wnd: the context can touch only the area waiting to
    // be painted, which is erased first when that was asked for.
    explicit CPaintDC(CWnd* wnd);
    // Ends the paint and shows what was drawn.
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    CWnd* m_pWnd;
};
