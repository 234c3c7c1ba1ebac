// The Vemora application: runs the main dialog once, modally, and ends.
#pragma once

#include "vemora/framework/winapp.h"

namespace vemora {

class CShowcaseApp : public CWinApp {
public:
    CShowcaseApp();
    ~CShowcaseApp() override;

    DECLARE_MESSAGE_MAP()

    // Runs the main dialog; always FALSE, so no message loop follows and the
    // program ends when the dialog is closed.
    BOOL InitInstance() override;
};

extern CShowcaseApp theApp;

}  // namespace vemora
