// The main dialog: no controls, the application icon, and the showcase
// painted into its whole client area on every paint.
#pragma once

#include "resource.h"
#include "vemora/framework/dialog.h"
#include "vemora/framework/icon.h"

namespace vemora {

class CShowcaseDlg : public CDialog {
public:
    explicit CShowcaseDlg(CWnd* pParent = nullptr);
    ~CShowcaseDlg() override;

    enum { IDD = IDD_SHOWCASE_DIALOG };

    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();

    // Shared and owned by the system once loaded: never destroyed here.
    HICON m_hIcon;
};

}  // namespace vemora
