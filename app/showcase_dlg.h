// The main dialog: no controls, the application icon, and the showcase
// painted into its whole client area on every paint.
#pragma once

#include "app/resource.h"
#include "platform/window/dialog.h"
#include "platform/window/icon.h"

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
