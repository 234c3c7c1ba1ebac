// The Vemora application and its dialog, run on a scripted window system:
// start-up and shut-down, the icon, and paints of all or part of the client
// area against the showcase painted off screen.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_metrics.h"
#include "resources.h"
#include "vemora/showcase/showcase.h"
#include "showcase_app.h"
#include "showcase_dlg.h"
#include "scripted_window_system.h"

using namespace vemora;

namespace {

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr UINT kScribble = 0x53;  // a key the probe dialog takes as "scribble over the client"

// What a full paint leaves: the background erased, then the showcase.
Surface ReferencePaint(SIZE size) {
    Surface surface(size.cx, size.cy, kDialogBackground);
    CDC dc(&surface);
    PaintShowcase(&dc, RECT{0, 0, size.cx, size.cy});
    return surface;
}

// The main dialog, watched: keeps the client surface after every paint and
// can scribble over it so a later paint must redraw everything it covers.
class CProbeDlg : public CShowcaseDlg {
public:
    std::vector<Surface> afterPaints;
    HICON Icon() const { return m_hIcon; }

    void OnPaint() {
        CShowcaseDlg::OnPaint();
        afterPaints.push_back(*GetClientSurface());
    }
    LRESULT OnKeyDown(WPARAM key, LPARAM) {
        if (key == kScribble) GetClientSurface()->Clear(kSentinel);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDlg, CShowcaseDlg)
    ON_WM_PAINT()
    ON_MESSAGE(WM_KEYDOWN, &CProbeDlg::OnKeyDown)
END_MESSAGE_MAP()

class ShowcaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override { AfxSetResourceHandle(VemoraResources()); }
    void TearDown() override { AfxSetResourceHandle(nullptr); }
};

TEST_F(ShowcaseDialogTest, TheProgramRunsTheDialogOnceAndEnds) {
    ScriptedWindowSystem windows({std::nullopt, Key(VK_ESCAPE)});
    EXPECT_EQ(AfxRunApplication(VemoraResources(), "/opt/bin/vemora", &windows), 0);
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_STREQ(theApp.m_pszAppName, "vemora");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);

    ASSERT_EQ(windows.log.created.size(), 1u);
    const NativeWindowParams& params = windows.log.created[0];
    EXPECT_EQ(params.title, "Vemora");
    EXPECT_EQ(params.clientSize, DialogClientSize(96));
    EXPECT_TRUE(params.dialog);
    EXPECT_FALSE(params.resizable);
    EXPECT_EQ(windows.log.destroyed, 1);

    const Surface reference = ReferencePaint(params.clientSize);
    EXPECT_EQ(windows.log.screen.Pixels(), reference.Pixels());
}

TEST_F(ShowcaseDialogTest, InitInstanceReturnsFalseWhicheverWayTheDialogEnds) {
    for (const WindowEvent& end : {Key(VK_ESCAPE), Key(VK_RETURN), CloseRequest()}) {
        ScriptedWindowSystem windows({end});
        ScopedWindowSystem scoped(&windows);
        EXPECT_EQ(theApp.InitInstance(), FALSE);
        EXPECT_EQ(windows.log.destroyed, 1);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    }
}

TEST_F(ShowcaseDialogTest, BothIconsAreTheLoadedApplicationIcon) {
    ScriptedWindowSystem windows({Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CProbeDlg dialog;
    ASSERT_NE(dialog.Icon(), nullptr);
    EXPECT_EQ(dialog.Icon()->width, 32);
    dialog.DoModal();
    using Icon = std::pair<WPARAM, HICON>;
    EXPECT_EQ(windows.log.icons, (std::vector<Icon>{{ICON_BIG, dialog.Icon()}, {ICON_SMALL, dialog.Icon()}}));
    EXPECT_EQ(dialog.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(dialog.Icon()));
}

TEST_F(ShowcaseDialogTest, WithoutTheIconResourceTheDialogStillWorks) {
    const ResourceModule noIcon{VemoraResources()->dialogs, {}, {}, {}};
    AfxSetResourceHandle(&noIcon);
    ScriptedWindowSystem windows({std::nullopt, Key(VK_RETURN)});
    ScopedWindowSystem scoped(&windows);
    CProbeDlg dialog;
    EXPECT_EQ(dialog.Icon(), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    using Icon = std::pair<WPARAM, HICON>;
    EXPECT_EQ(windows.log.icons, (std::vector<Icon>{{ICON_BIG, nullptr}, {ICON_SMALL, nullptr}}));
    ASSERT_EQ(dialog.afterPaints.size(), 1u);
    EXPECT_EQ(dialog.afterPaints[0].Pixels(), ReferencePaint(DialogClientSize(96)).Pixels());
}

// A paint of part of the client area gives that part exactly what a full
// paint gives and touches nothing else: after scribbling over the whole
// surface, only the part is redrawn.
TEST_F(ShowcaseDialogTest, PaintOfPartGivesThatPartWhatAFullPaintGives) {
    const SIZE size = DialogClientSize(96);
    const Surface reference = ReferencePaint(size);
    struct Case {
        const char* what;
        RECT part;
    };
    const Case cases[] = {
        {"swatch across the gap", {150, 120, 260, 180}},
        {"one pixel of a filtered gap", {205, 260, 206, 261}},
        {"frame corner and the background right of it", {800, 0, 831, 40}},
        {"interlaced rows, odd start", {500, 7, 560, 12}},
        {"top-left corner", {0, 0, 1, 1}},
        {"reaching past the client area", {700, 500, 2000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWindowSystem windows(
            {std::nullopt, Key(kScribble), Expose(c.part), std::nullopt, Key(VK_ESCAPE)});
        ScopedWindowSystem scoped(&windows);
        CProbeDlg dialog;
        dialog.DoModal();
        ASSERT_EQ(dialog.afterPaints.size(), 2u);
        const Surface& after = dialog.afterPaints[1];
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                const bool inside = x >= c.part.left && x < c.part.right && y >= c.part.top &&
                                    y < c.part.bottom;
                ASSERT_EQ(after.At(x, y), inside ? reference.At(x, y) : kSentinel) << x << "," << y;
            }
        }
    }
}

TEST_F(ShowcaseDialogTest, RepeatedPaintsGiveTheSamePicture) {
    ScriptedWindowSystem windows({std::nullopt, Expose({0, 0, 900, 600}), std::nullopt,
                                  Expose({0, 0, 900, 600}), std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CProbeDlg dialog;
    dialog.DoModal();
    ASSERT_EQ(dialog.afterPaints.size(), 3u);
    EXPECT_EQ(dialog.afterPaints[1].Pixels(), dialog.afterPaints[0].Pixels());
    EXPECT_EQ(dialog.afterPaints[2].Pixels(), dialog.afterPaints[0].Pixels());
}

// The showcase sits at fixed positions: a dialog at a higher resolution is
// larger, and the columns do not move.
TEST_F(ShowcaseDialogTest, HigherResolutionGivesALargerClientAreaAndTheSameColumns) {
    ScriptedWindowSystem windows({std::nullopt, Key(VK_ESCAPE)}, 144);
    ScopedWindowSystem scoped(&windows);
    CProbeDlg dialog;
    dialog.DoModal();
    ASSERT_EQ(dialog.afterPaints.size(), 1u);
    const Surface& paint = dialog.afterPaints[0];
    const SIZE size = DialogClientSize(144);
    ASSERT_EQ(paint.Width(), size.cx);
    ASSERT_EQ(paint.Height(), size.cy);
    EXPECT_GT(size.cx, DialogClientSize(96).cx);
    EXPECT_EQ(paint.Pixels(), ReferencePaint(size).Pixels());
    for (int x : {0, 210, 420, 630}) EXPECT_EQ(paint.At(x, 0), RGB(255, 100, 100)) << x;
    EXPECT_EQ(paint.At(size.cx - 1, size.cy / 2), kDialogBackground);
}

}  // namespace
