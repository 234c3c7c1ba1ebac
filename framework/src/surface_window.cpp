// CWnd over the framework's window system: a native window of its own and
// the software surface behind its client area.
#include "vemora/framework/wnd.h"

#include <algorithm>

#include "main_window.h"
#include "vemora/framework/winapp.h"

namespace vemora {

namespace {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT both;
    IntersectRect(&both, &a, &b);
    return both;
}

// The bounding box of two areas. A paint of the box gives every pixel of it
// the value a paint of the whole client area gives, so painting a little
// more than was invalidated never shows.
RECT Bound(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

WindowSystem* g_windows = nullptr;

}  // namespace

WindowSystem* AfxGetWindowSystem() { return g_windows; }
void AfxSetWindowSystem(WindowSystem* system) { g_windows = system; }

void InitCommonControls() {}

int AfxRunApplication(HINSTANCE instance, const char* programPath, WindowSystem* windows) {
    AfxSetWindowSystem(windows);
    const int status = AfxRunApplication(instance, programPath);
    AfxSetWindowSystem(nullptr);
    return status;
}

// A window still open here is released without messages: a derived class is
// already gone, so its handlers must not run.
CWnd::~CWnd() {
    if (m_native != nullptr) {
        m_native.reset();
        ForgetMainWindow(this);
    }
}

BOOL CWnd::CreateNativeWindow(const NativeWindowParams& params) {
    WindowSystem* system = AfxGetWindowSystem();
    if (system == nullptr || m_native != nullptr) return FALSE;
    m_native = system->CreateTopLevelWindow(params);
    if (m_native == nullptr) return FALSE;
    m_surface = Surface(params.clientSize.cx, params.clientSize.cy);
    m_update = RECT{0, 0, 0, 0};
    m_updateErase = false;
    return TRUE;
}

BOOL CWnd::IsWindow() const { return m_native != nullptr; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            CPaintDC validate(this);
            return 0;
        }
        case WM_CLOSE: DestroyWindow(); return 0;
        case WM_SETICON: {
            if (wParam != ICON_SMALL && wParam != ICON_BIG) return 0;
            const HICON previous = m_icons[wParam];
            m_icons[wParam] = reinterpret_cast<HICON>(lParam);
            if (m_native != nullptr) m_native->SetIcon(wParam, m_icons[wParam]);
            return reinterpret_cast<LRESULT>(previous);
        }
        default: return 0;  // WM_ERASEBKGND: a plain window has no background to erase
    }
}

BOOL CWnd::GetClientRect(RECT* rect) const {
    if (rect == nullptr) return FALSE;
    *rect = m_native != nullptr ? RECT{0, 0, m_surface.Width(), m_surface.Height()} : RECT{0, 0, 0, 0};
    return m_native != nullptr;
}

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    RECT client;
    if (!GetClientRect(&client)) return FALSE;
    const RECT area = rect != nullptr ? Intersect(*rect, client) : client;
    if (IsEmpty(area)) return TRUE;
    m_update = Bound(m_update, area);
    m_updateErase = m_updateErase || erase != FALSE;
    return TRUE;
}

// Validating part of the area keeps the bounding box unless the part covers
// it: a rectangle cannot hold the difference, and repainting more is safe.
BOOL CWnd::ValidateRect(const RECT* rect) {
    if (rect == nullptr || Intersect(*rect, m_update) == m_update) {
        m_update = RECT{0, 0, 0, 0};
        m_updateErase = false;
    }
    return TRUE;
}

BOOL CWnd::GetUpdateRect(RECT* rect) const {
    if (rect != nullptr) *rect = m_update;
    return !IsEmpty(m_update);
}

void CWnd::UpdateWindow() {
    if (!GetUpdateRect(nullptr)) return;
    const unsigned paintsBefore = m_paintsBegun;
    SendMessage(WM_PAINT);
    // A handler that began no paint would leave the area invalid and be
    // called again and again; the area counts as painted.
    if (m_paintsBegun == paintsBefore) ValidateRect(nullptr);
}

BOOL CWnd::ShowWindow() {
    if (m_native == nullptr) return FALSE;
    m_native->Show();
    Invalidate(TRUE);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_native == nullptr) return FALSE;
    SendMessage(WM_DESTROY);
    m_native.reset();
    m_surface = Surface(0, 0);
    m_update = RECT{0, 0, 0, 0};
    m_updateErase = false;
    m_icons[ICON_SMALL] = m_icons[ICON_BIG] = nullptr;
    SendMessage(WM_NCDESTROY);
    ForgetMainWindow(this);
    PostNcDestroy();
    return TRUE;
}

void CWnd::BeginPaint(CDC* dc, PAINTSTRUCT* paint) {
    ++m_paintsBegun;
    paint->rcPaint = m_update;
    paint->fErase = m_updateErase ? TRUE : FALSE;
    m_update = RECT{0, 0, 0, 0};
    m_updateErase = false;
    dc->LimitToUpdateRect(paint->rcPaint);
    if (paint->fErase && SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) != 0)
        paint->fErase = FALSE;
}

void CWnd::EndPaint(const PAINTSTRUCT* paint) {
    if (m_native != nullptr && !IsEmpty(paint->rcPaint)) m_native->Present(m_surface, paint->rcPaint);
}

void CWnd::HandleWindowEvent(const WindowEvent& event) {
    switch (event.kind) {
        case WindowEvent::Kind::Expose: InvalidateRect(&event.area, TRUE); break;
        case WindowEvent::Kind::CloseRequest: SendMessage(WM_CLOSE); break;
        case WindowEvent::Kind::KeyDown: SendMessage(WM_KEYDOWN, event.virtualKey); break;
    }
}

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd->GetClientSurface()), m_pWnd(wnd) {
    wnd->BeginPaint(this, &m_ps);
}

CPaintDC::~CPaintDC() { m_pWnd->EndPaint(&m_ps); }

}  // namespace vemora
