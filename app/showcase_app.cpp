#include "showcase_app.h"

#include "showcase_dlg.h"

namespace vemora {

BEGIN_MESSAGE_MAP(CShowcaseApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// A null name: the framework names the application after the executable.
CShowcaseApp::CShowcaseApp() : CWinApp(nullptr) {}

CShowcaseApp::~CShowcaseApp() = default;

CShowcaseApp theApp;

BOOL CShowcaseApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    CShowcaseDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();  // whichever command closed it, the program ends
    return FALSE;
}

}  // namespace vemora
