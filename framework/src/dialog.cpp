/*
 * Maps the dialog's initialisation message and its OK and Cancel commands to handlers, with CWnd's
 * map as the base.
 */
#include "vemora/framework/dialog.h"

namespace vemora {

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd*) : m_templateId(templateId) {}

// OnInitDialog's result becomes the message's result.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

}  // namespace vemora
