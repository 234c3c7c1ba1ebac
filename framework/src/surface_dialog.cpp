// CDialog over the framework's window system: the window made from the
// template in the module's resource table, the modal loop and the dialog
// manager's keys and default handling.
#include "vemora/framework/dialog.h"

#include "vemora/framework/winapp.h"

namespace vemora {

BOOL CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_endRequested = true;
    return TRUE;
}

BOOL CDialog::CreateFromTemplate() {
    HINSTANCE module = AfxGetResourceHandle();
    WindowSystem* system = AfxGetWindowSystem();
    const DialogTemplate* dialog = module != nullptr ? module->FindDialog(m_templateId) : nullptr;
    if (dialog == nullptr || system == nullptr) return FALSE;

    NativeWindowParams params;
    params.title = dialog->title != nullptr ? dialog->title : "";
    params.clientSize = DialogClientSizeOf(*dialog, system->ScreenDpi());
    params.dialog = (dialog->style & (DS_MODALFRAME | WS_CAPTION)) != 0;
    params.resizable = (dialog->style & WS_THICKFRAME) != 0;
    return CreateNativeWindow(params);
}

INT_PTR CDialog::DoModal() {
    m_endRequested = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate()) return -1;
    SendMessage(WM_INITDIALOG);
    // A dialog ended while it initialised is never shown.
    if (!m_endRequested) {
        ShowWindow();
        RunModalLoop();
    }
    DestroyWindow();
    return m_nModalResult;
}

// Events waiting are handled first; a paint happens when none is left, so a
// burst of exposures gives one paint. A handler that destroyed the window
// ends the loop with the result it had.
void CDialog::RunModalLoop() {
    while (!m_endRequested && IsWindow()) {
        WindowEvent event;
        if (!GetNativeWindow()->PollEvent(&event)) {
            if (GetUpdateRect(nullptr)) {
                UpdateWindow();
                continue;
            }
            if (!GetNativeWindow()->WaitEvent(&event)) {
                m_nModalResult = -1;
                return;
            }
        }
        if (event.kind == WindowEvent::Kind::KeyDown && TranslateDialogKey(event.virtualKey)) continue;
        HandleWindowEvent(event);
    }
}

bool CDialog::TranslateDialogKey(UINT virtualKey) {
    switch (virtualKey) {
        case VK_ESCAPE: SendMessage(WM_COMMAND, IDCANCEL); return true;
        case VK_RETURN: SendMessage(WM_COMMAND, IDOK); return true;  // no control: IDOK is the default
        case VK_F1: SendMessage(WM_COMMAND, ID_HELP); return true;
        default: return false;
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            auto* dc = reinterpret_cast<CDC*>(wParam);
            RECT clip;
            if (dc == nullptr || dc->GetSurface() == nullptr || dc->GetClipBox(&clip) != SIMPLEREGION)
                return 0;
            // Straight onto the surface inside the paint's clip: erasing
            // leaves the context's state (background colour) as it was.
            dc->GetSurface()->FillBox(PixelBox{clip.left, clip.top, clip.right, clip.bottom},
                                      kDialogFaceColour);
            return 1;
        }
        case WM_CLOSE: SendMessage(WM_COMMAND, IDCANCEL); return 0;
        default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

}  // namespace vemora
