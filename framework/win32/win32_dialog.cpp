// CDialog on Windows: the platform makes the dialog from the template in the
// module's resources and runs the modal loop and the dialog manager (Esc,
// Enter, the close box); the dialog procedure hands every message to the
// message map and leaves what the map does not handle to the platform.
#include "vemora/framework/dialog.h"

#include <utility>

#include "vemora/framework/winapp.h"

namespace vemora {

INT_PTR CALLBACK AfxDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->m_hWnd = window;
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    } else {
        dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages before WM_INITDIALOG have no object to go to.
    if (dialog == nullptr) return FALSE;
    const INT_PTR result = dialog->DialogProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->DetachDestroyedWindow();
    }
    return result;
}

INT_PTR CDialog::DoModal() {
    m_nModalResult = -1;
    const INT_PTR result =
        DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_templateId), nullptr,
                        AfxDialogProc, reinterpret_cast<LPARAM>(this));
    return result;
}

BOOL CDialog::EndDialog(int result) {
    m_nModalResult = result;
    return m_hWnd != nullptr && ::EndDialog(m_hWnd, result);
}

INT_PTR CDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // BeginPaint's own erasing of the window is left undone (fErase stays
    // TRUE): CPaintDC erases its off-screen bitmap instead.
    if (message == WM_ERASEBKGND && m_beginningPaint) {
        SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    const bool outer = std::exchange(m_passToDefault, false);
    const LRESULT result = WindowProc(message, wParam, lParam);
    if (std::exchange(m_passToDefault, outer)) return FALSE;
    switch (message) {
        // The dialog manager takes these results as the procedure's own.
        case WM_INITDIALOG:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
            return result;
        default:
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
            return TRUE;
    }
}

// The platform's dialog handling: the dialog procedure answers FALSE.
LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    m_passToDefault = true;
    return 0;
}

}  // namespace vemora
