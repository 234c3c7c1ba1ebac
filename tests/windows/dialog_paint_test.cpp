// The program's dialog on Windows, made by the platform from template 102
// and painted through GDI: its client area, read back from the window, is
// the showcase the raster paints on the platform's dialog colour, after the
// first paint and after partial paints of an update region that is not a
// rectangle, with and without erasing. Needs a display (with_xvfb.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "showcase_dlg.h"
#include "vemora/framework/winapp.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/gdi_device.h"
#include "vemora/showcase/showcase.h"

// Inside the namespace: <windows.h> has the same names at global scope.
namespace vemora {

namespace {

constexpr UINT kProbe = WM_APP + 1;
constexpr COLORREF kStale = RGB(1, 2, 3);

// The client area as the window shows it.
Surface CaptureClient(HWND window) {
    ::RECT client;
    ::GetClientRect(window, &client);
    DibSection copy(client.right, client.bottom);
    HDC screen = GetDC(window);
    BitBlt(copy.GetHdc(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    return copy.ToSurface();
}

// Covers rect on the window itself, outside any paint, so what a later
// paint leaves unpainted shows.
void Scribble(HWND window, const ::RECT& rect) {
    HDC screen = GetDC(window);
    HBRUSH brush = CreateSolidBrush(kStale);
    FillRect(screen, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(window, screen);
}

std::string Hex(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

std::string FirstDifference(const Surface& got, const Surface& want) {
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height());
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            if (got.At(x, y) != want.At(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       Hex(got.At(x, y)) + ", not " + Hex(want.At(x, y));
    return "";
}

// The program's dialog, which checks its own window once it is shown and
// then ends.
class ProbeDlg : public CShowcaseDlg {
public:
    std::vector<std::string> findings;
    SIZE clientSize{0, 0};

protected:
    BOOL OnInitDialog() override {
        CShowcaseDlg::OnInitDialog();
        PostMessageW(m_hWnd, kProbe, 0, 0);
        return TRUE;
    }

    LRESULT OnProbe(WPARAM, LPARAM) {
        UpdateWindow();
        RECT client;
        GetClientRect(&client);
        clientSize = SIZE{client.right, client.bottom};
        Surface expected(client.right, client.bottom, GetSysColor(COLOR_3DFACE));
        CDC dc(&expected);
        PaintShowcase(&dc, client);

        Check("first paint", expected);
        // Two rectangles: the update region is not its bounding box, and the
        // part between them must be left alone (it still shows kStale, so
        // the expectation is painted there too).
        struct Case {
            const char* name;
            ::RECT first, second;
            BOOL erase;
        };
        const Case cases[] = {
            {"swatch corners, erased", {90, 90, 160, 140}, {250, 190, 320, 260}, TRUE},
            {"gap and frame, not erased", {195, 240, 215, 360}, {600, 0, 700, 40}, FALSE},
            {"one pixel of a swatch", {150, 150, 151, 151}, {150, 150, 151, 151}, TRUE},
        };
        for (const Case& c : cases) {
            ::RECT bounds;
            UnionRect(&bounds, &c.first, &c.second);
            Scribble(m_hWnd, bounds);
            Surface stale = expected;
            stale.FillBox(IntersectBox(stale.Bounds(), bounds.left, bounds.top, bounds.right, bounds.bottom), kStale);
            for (const ::RECT* part : {&c.first, &c.second}) {
                for (int y = part->top; y < part->bottom; ++y)
                    for (int x = part->left; x < part->right; ++x)
                        if (x < stale.Width() && y < stale.Height()) stale.Put(x, y, expected.At(x, y));
                const RECT area = FromWin32(*part);
                InvalidateRect(&area, c.erase);
            }
            UpdateWindow();
            Check(c.name, stale);
            // Back to the whole picture for the next case.
            InvalidateRect(nullptr, TRUE);
            UpdateWindow();
        }
        EndDialog(IDOK);
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    void Check(const std::string& what, const Surface& expected) {
        const std::string difference = FirstDifference(CaptureClient(m_hWnd), expected);
        if (!difference.empty()) findings.push_back(what + ": " + difference);
    }
};

BEGIN_MESSAGE_MAP(ProbeDlg, CShowcaseDlg)
    ON_MESSAGE(kProbe, &ProbeDlg::OnProbe)
END_MESSAGE_MAP()

TEST(WindowsDialog, ShowsTheShowcaseAfterWholeAndPartialPaints) {
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    ProbeDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GT(dialog.clientSize.cx, 0);
    EXPECT_GT(dialog.clientSize.cy, 0);
    for (const std::string& finding : dialog.findings) ADD_FAILURE() << finding;
    EXPECT_FALSE(dialog.IsWindow());
}

}  // namespace

}  // namespace vemora
