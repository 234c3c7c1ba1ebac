/*
 * Routes messages through the message maps and passes what they leave unhandled to DefWindowProc.
 */
#include "vemora/framework/wnd.h"

#include "main_window.h"
#include "vemora/framework/winapp.h"

namespace vemora {

void ForgetMainWindow(CWnd* wnd) {
    // The comparison leaves the main window alone when some other window is destroyed.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == wnd)
        app->m_pMainWnd = nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    if (DispatchThroughMap(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

// The window's own map comes first, then the application's. The handler's result is dropped, so
// WindowProc returns 0 for a handled command.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    if (DispatchThroughMap(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->DispatchThroughMap(WM_COMMAND, wParam, lParam, &ignored);
}

}  // namespace vemora
