// CDialog: a window built from a dialog template and run modally. The
// default dialog handling lives here too: erasing with the dialog face
// colour, Esc and the close box as IDCANCEL, Enter as IDOK. On Windows the
// platform builds the window from the template in the executable's
// resources and its dialog manager does that default handling.
#pragma once

#include "vemora/framework/resources.h"
#include "vemora/framework/wnd.h"

namespace vemora {

// The face colour dialogs are erased with before they paint, where the
// framework erases them (Windows erases with its own face colour).
constexpr COLORREF kDialogFaceColour = RGB(240, 240, 240);

class CDialog : public CWnd {
public:
    // Dialogs here are top-level windows: the parent is accepted and not used.
    CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override = default;

    // Creates the window from the template, sends WM_INITDIALOG, shows the
    // window and delivers its messages until EndDialog; then destroys the
    // window. Returns the EndDialog result, or -1 when the window could not
    // be created or the window system failed.
    virtual INT_PTR DoModal();
    // Ends the modal loop with result once the current message is handled.
    BOOL EndDialog(int result);

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(static_cast<int>(IDOK)); }
    virtual void OnCancel() { EndDialog(static_cast<int>(IDCANCEL)); }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

#ifndef _WIN32
    // The dialog manager's keys: Esc, Enter and F1 become commands. Returns
    // true when the key was taken.
    bool TranslateDialogKey(UINT virtualKey);
#endif

private:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    INT_PTR m_nModalResult = -1;
#ifdef _WIN32
    friend INT_PTR CALLBACK AfxDialogProc(HWND, UINT, WPARAM, LPARAM);
    // The platform's dialog procedure for this dialog: the message map, and
    // FALSE where the platform's default handling should act.
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);
    bool m_passToDefault = false;
#else
    BOOL CreateFromTemplate();
    void RunModalLoop();

    bool m_endRequested = false;
#endif

    DECLARE_MESSAGE_MAP()
};

}  // namespace vemora
