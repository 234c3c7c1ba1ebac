#include "showcase_dlg.h"

#include "vemora/showcase/showcase.h"
#include "vemora/framework/winapp.h"

namespace vemora {

// The renderer erases with kDialogBackground where the dialog is erased by
// the framework; the two pictures agree only while these match.
static_assert(kDialogBackground == kDialogFaceColour);

BEGIN_MESSAGE_MAP(CShowcaseDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CShowcaseDlg::CShowcaseDlg(CWnd* pParent) : CDialog(CShowcaseDlg::IDD, pParent) {
    m_hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_APP_ICON));
}

CShowcaseDlg::~CShowcaseDlg() = default;

BOOL CShowcaseDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;  // no control to take the focus
}

// The framework has erased the area being painted; the context is clipped to
// it, and the filters read back what the columns drew in this same paint.
void CShowcaseDlg::OnPaint() {
    CPaintDC dc(this);
    RECT rect;
    GetClientRect(&rect);
    PaintShowcase(&dc, rect);
}

HCURSOR CShowcaseDlg::OnQueryDragIcon() { return m_hIcon; }

}  // namespace vemora
