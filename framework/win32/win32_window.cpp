// CWnd and CPaintDC on Windows: a CWnd is attached to a real window and asks
// the platform for everything; a paint draws through GDI on an off-screen
// DIB section and copies it to the window with one BitBlt.
#include "vemora/framework/wnd.h"

#include <memory>

#include "main_window.h"
#include "vemora/raster/gdi_device.h"

namespace vemora {

// The platform keeps the window; an object destroyed first only lets go of it.
CWnd::~CWnd() {
    if (m_hWnd != nullptr) {
        m_hWnd = nullptr;
        ForgetMainWindow(this);
    }
}

BOOL CWnd::IsWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

// Without a window the message still reaches this object's handlers.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr) return WindowProc(message, wParam, lParam);
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr) return 0;
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::GetClientRect(RECT* rect) const {
    if (rect == nullptr) return FALSE;
    ::RECT client{};
    if (m_hWnd == nullptr || !::GetClientRect(m_hWnd, &client)) {
        *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *rect = FromWin32(client);
    return TRUE;
}

BOOL CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    if (m_hWnd == nullptr) return FALSE;
    const ::RECT area = rect != nullptr ? ToWin32(*rect) : ::RECT{};
    return ::InvalidateRect(m_hWnd, rect != nullptr ? &area : nullptr, erase);
}

BOOL CWnd::ValidateRect(const RECT* rect) {
    if (m_hWnd == nullptr) return FALSE;
    const ::RECT area = rect != nullptr ? ToWin32(*rect) : ::RECT{};
    return ::ValidateRect(m_hWnd, rect != nullptr ? &area : nullptr);
}

BOOL CWnd::GetUpdateRect(RECT* rect) const {
    if (m_hWnd == nullptr) {
        if (rect != nullptr) *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    ::RECT update{};
    const BOOL any = ::GetUpdateRect(m_hWnd, &update, FALSE);
    if (rect != nullptr) *rect = FromWin32(update);
    return any;
}

void CWnd::UpdateWindow() {
    if (m_hWnd != nullptr) ::UpdateWindow(m_hWnd);
}

BOOL CWnd::ShowWindow() {
    if (m_hWnd == nullptr) return FALSE;
    ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr && ::DestroyWindow(m_hWnd); }

void CWnd::DetachDestroyedWindow() {
    m_hWnd = nullptr;
    ForgetMainWindow(this);
    PostNcDestroy();
}

namespace {

struct RegionDeleter {
    void operator()(HRGN region) const { DeleteObject(region); }
};
using RegionPtr = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

}  // namespace

PaintBuffer::PaintBuffer(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    if (m_hWnd == nullptr) return;
    // The update region itself, not only its bounding box, limits the paint;
    // BeginPaint validates it, so it is read first.
    RegionPtr update(CreateRectRgn(0, 0, 0, 0));
    const bool haveUpdate = update != nullptr && GetUpdateRgn(m_hWnd, update.get(), FALSE) != ERROR;

    wnd->m_beginningPaint = true;
    HDC window = ::BeginPaint(m_hWnd, &m_ps);
    wnd->m_beginningPaint = false;
    ::RECT client;
    if (window == nullptr || !::GetClientRect(m_hWnd, &client) || client.right <= 0 ||
        client.bottom <= 0)
        return;

    m_bitmap = std::make_unique<DibSection>(client.right, client.bottom);
    if (!m_bitmap->Valid()) {
        m_bitmap.reset();
        return;
    }
    m_memoryDC = m_bitmap->GetHdc();
    if (haveUpdate) SelectClipRgn(m_memoryDC, update.get());
    IntersectClipRect(m_memoryDC, m_ps.rcPaint.left, m_ps.rcPaint.top, m_ps.rcPaint.right,
                      m_ps.rcPaint.bottom);

    // The bitmap starts as the window's background, by the window's own
    // erasing, whether or not the platform asked for it here: it may have
    // erased the window already (as it does when showing it), and what the
    // paint leaves undrawn must show the background, which the filters read
    // too.
    if (::SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_memoryDC), 0))
        m_ps.fErase = FALSE;
}

PaintBuffer::~PaintBuffer() {
    if (m_hWnd == nullptr) return;
    if (m_memoryDC != nullptr) {
        const ::RECT& area = m_ps.rcPaint;
        BitBlt(m_ps.hdc, area.left, area.top, area.right - area.left, area.bottom - area.top,
               m_memoryDC, area.left, area.top, SRCCOPY);
    }
    m_bitmap.reset();
    ::EndPaint(m_hWnd, &m_ps);
}

CPaintDC::CPaintDC(CWnd* wnd)
    : PaintBuffer(wnd), CDC(std::make_unique<GdiDevice>(m_memoryDC)), m_pWnd(wnd) {}

CPaintDC::~CPaintDC() = default;

}  // namespace vemora
