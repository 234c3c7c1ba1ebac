// The application and dialog framework without a display: message maps,
// command routing, the modal loop and how it ends, painting, start-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vemora/framework/dialog.h"
#include "vemora/framework/winapp.h"
#include "scripted_window_system.h"

using namespace vemora;

namespace {

// Drives message maps, CDialog and CWinApp against a ScriptedWindowSystem, so a test fixes in
// advance which events arrive and afterwards reads a log of what was created, shown, presented and
// destroyed. The targets, dialogs and application defined here record their own calls, and the
// tests compare those records with the log. A modal run needs the scripted window system installed
// first; DoModal then creates the window, calls OnInitDialog, works through the script and
// destroys the window. FrameworkTest supplies the two globals this rests on, the resource module
// and the application object.
constexpr UINT WM_TEST_A = 0x0401;
constexpr UINT WM_TEST_B = 0x0402;
constexpr UINT WM_TEST_UNMAPPED = 0x0403;
constexpr UINT ID_BASE_ONLY = 100;
constexpr UINT ID_BOTH = 101;
constexpr UINT ID_APP_COMMAND = 200;

// A two-level hierarchy whose handlers record which class answered.
class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;
    // The return values 1, 2 and 10 differ between handlers, so the result alone tells which one
    // ran. The text also carries wParam, which shows that the argument arrives unchanged.
    LRESULT OnA(WPARAM w, LPARAM) { calls.push_back("base A " + std::to_string(w)); return 1; }
    LRESULT OnB(WPARAM, LPARAM) { calls.push_back("base B"); return 2; }
    void OnBaseOnly() { calls.push_back("base command"); }
    void OnBothInBase() { calls.push_back("base both"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_MESSAGE(WM_TEST_A, &CBaseTarget::OnA)
    ON_MESSAGE(WM_TEST_B, &CBaseTarget::OnB)
    ON_COMMAND(ID_BASE_ONLY, &CBaseTarget::OnBaseOnly)
    ON_COMMAND(ID_BOTH, &CBaseTarget::OnBothInBase)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // Hides the base OnA rather than overriding it, since neither is virtual. What makes this one
    // answer WM_TEST_A is its entry in the derived map below.
    LRESULT OnA(WPARAM, LPARAM) { calls.push_back("derived A"); return 10; }
    void OnBoth() { calls.push_back("derived both"); }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseTarget as the base links the two maps. WM_TEST_B and ID_BASE_ONLY are left out on
// purpose of the lookup: they must be found by going on to the base map.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_MESSAGE(WM_TEST_A, &CDerivedTarget::OnA)
    ON_COMMAND(ID_BOTH, &CDerivedTarget::OnBoth)
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesComeFirstAndBaseEntriesAreInherited) {
    struct Case {
        const char* what;
        UINT message;
        // For WM_COMMAND the low word is the command and the high word the notification code: (5
        // << 16) | 101 still selects ID_BOTH.
        WPARAM wParam;
        bool handled;
        // The rows with -1 expect the value that result held before the call, so an unhandled
        // message must leave it untouched. A handled command sets it to 0.
        LRESULT result;
        const char* call;
    };
    const Case cases[] = {
        {"derived replaces base", WM_TEST_A, 7, true, 10, "derived A"},
        {"base entry inherited", WM_TEST_B, 0, true, 2, "base B"},
        {"no entry anywhere", WM_TEST_UNMAPPED, 0, false, -1, nullptr},
        {"command only in base", WM_COMMAND, ID_BASE_ONLY, true, 0, "base command"},
        {"command in both", WM_COMMAND, ID_BOTH, true, 0, "derived both"},
        {"notification code ignored", WM_COMMAND, (5u << 16) | ID_BOTH, true, 0, "derived both"},
        {"unmapped command", WM_COMMAND, 999, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new target for each row keeps calls down to what this one message caused, so the
        // comparison also catches a second handler running after the first.
        CDerivedTarget target;
        LRESULT result = -1;
        EXPECT_EQ(target.DispatchThroughMap(c.message, c.wParam, 0, &result), c.handled);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(target.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST(MessageMap, BaseObjectUsesOnlyItsOwnMap) {
    CBaseTarget target;
    LRESULT result = 0;
    EXPECT_TRUE(target.DispatchThroughMap(WM_TEST_A, 3, 0, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(target.calls, std::vector<std::string>{"base A 3"});
}

// A resource module with one small dialog template.
constexpr DialogTemplate kTestTemplate{
    .id = 7,
    .language = LANG_ENGLISH_US,
    .dlgVer = 1,
    .signature = 0xFFFF,
    .helpID = 0,
    .exStyle = 0,
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .cDlgItems = 0,
    .x = 0,
    .y = 0,
    .cx = 40,
    .cy = 24,
    .menu = nullptr,
    .windowClass = nullptr,
    .title = "Test dialog",
    .pointsize = 8,
    .weight = FW_NORMAL,
    .italic = 0,
    .charset = 0,
    .typeface = "Verdana",
};
// The module's dialog list has this single entry, so id 7 is found and an id such as 999 is not.
const DialogTemplate kTestDialogs[] = {kTestTemplate};
const ResourceModule kTestModule{kTestDialogs, {}, {}, {}};

// Must differ from kDialogFaceColour, or the erasing test could not tell erased pixels from
// painted ones.
constexpr COLORREF kPaintColour = RGB(10, 20, 30);
constexpr UINT kStopFilling = 0x53;  // a key the test dialog takes as "paint nothing from now on"

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(nullptr) {}
    int helpCommands = 0;
    int appCommands = 0;
    int runs = 0;
    int exits = 0;
    // Decides whether AfxRunApplication goes on to Run. FALSE is the default, so a test that wants
    // the loop has to set it first.
    BOOL initResult = FALSE;
    std::vector<std::string> events;
    void OnHelpCounted() { ++helpCommands; }
    void OnAppCommand() { ++appCommands; }
    BOOL InitInstance() override {
        events.push_back("InitInstance");
        return initResult;
    }
    int Run() override {
        // Counted before the base loop is entered, so runs shows that Run was called even if the
        // loop ends at once.
        ++runs;
        return CWinApp::Run();
    }
    int ExitInstance() override {
        ++exits;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_HELP, &CTestApp::OnHelpCounted)
    ON_COMMAND(ID_APP_COMMAND, &CTestApp::OnAppCommand)
END_MESSAGE_MAP()

// Records its life and paints every pixel of its paint context.
class CTestDialog : public CDialog {
public:
    CTestDialog(UINT id = kTestTemplate.id) : CDialog(id) {}
    std::vector<std::string> events;
    // One clip box per WM_PAINT handled, in order, so the size of this list is also the number of
    // paints.
    std::vector<RECT> paintClips;
    int endInInit = 0;  // nonzero: EndDialog(endInInit) inside OnInitDialog
    bool fill = true;   // the paint handler fills the client area

    BOOL OnInitDialog() override {
        // Records whether the native window already exists at this point; the tests expect that it
        // does, because OnInitDialog may send messages that need it.
        events.push_back(GetNativeWindow() != nullptr ? "init with window" : "init without window");
        if (endInInit != 0) EndDialog(endInInit);
        return TRUE;
    }
    void OnOK() override {
        // Recorded before the base call, which ends the dialog, so the entry stands ahead of
        // WM_DESTROY in events.
        events.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        events.push_back("OnCancel");
        CDialog::OnCancel();
    }
    // The paint context is created even when fill is false, so the paint still begins and the
    // erase still happens. The fill asks for the whole client area and leaves it to the clip to
    // hold it to the part being painted.
    void OnPaint() {
        CPaintDC dc(this);
        RECT clip;
        dc.GetClipBox(&clip);
        paintClips.push_back(clip);
        RECT client;
        GetClientRect(&client);
        if (fill) dc.FillSolidRect(&client, kPaintColour);
    }
    LRESULT OnKeyDown(WPARAM key, LPARAM) {
        if (key == kStopFilling) fill = false;
        return 0;
    }
    // Returns without calling the base class. The main window test uses this dialog too, so
    // clearing m_pMainWnd must not depend on a WM_DESTROY handler passing the message on.
    LRESULT OnDestroyMessage(WPARAM, LPARAM) {
        events.push_back("WM_DESTROY");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// ON_WM_PAINT takes no handler name; it binds the method called OnPaint, so renaming that method
// breaks the map.
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_DESTROY, &CTestDialog::OnDestroyMessage)
    ON_MESSAGE(WM_KEYDOWN, &CTestDialog::OnKeyDown)
END_MESSAGE_MAP()

class FrameworkTest : public ::testing::Test {
protected:
    // DoModal finds its template through this global. TearDown sets it back to null so that no
    // test inherits the module from the one before.
    void SetUp() override { AfxSetResourceHandle(&kTestModule); }
    void TearDown() override { AfxSetResourceHandle(nullptr); }

    // Googletest builds a new fixture for each test, so the counters start at zero. The object
    // registers itself on construction, and it has to be unregistered when destroyed for
    // FailsWithoutAnApplicationObject to hold.
    CTestApp app;
};

TEST_F(FrameworkTest, TheApplicationObjectRegistersItself) { EXPECT_EQ(AfxGetApp(), &app); }

TEST_F(FrameworkTest, DoModalEndsWithTheCommandThatClosedTheDialog) {
    struct Case {
        const char* what;
        // A std::nullopt step is a moment with no event waiting. The tests that count paints put
        // one where a paint is due, since events that follow each other directly are taken
        // together first.
        std::vector<ScriptStep> script;
        INT_PTR result;
        const char* handler;
    };
    const Case cases[] = {
        {"Esc", {Key(VK_ESCAPE)}, IDCANCEL, "OnCancel"},
        {"Enter", {Key(VK_RETURN)}, IDOK, "OnOK"},
        {"close box", {CloseRequest()}, IDCANCEL, "OnCancel"},
        {"other keys first", {Key(0x41), std::nullopt, Key(VK_RETURN)}, IDOK, "OnOK"},
        {"after paints", {Expose({0, 0, 5, 5}), std::nullopt, Key(VK_ESCAPE)}, IDCANCEL, "OnCancel"},
        {"events after the end are left", {Key(VK_RETURN), Key(VK_ESCAPE)}, IDOK, "OnOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWindowSystem windows(c.script);
        // Declared after windows and before dialog: destruction runs in reverse, so the dialog
        // goes while its window system is still installed, and the installation ends before
        // windows does.
        ScopedWindowSystem scoped(&windows);
        CTestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Compares the whole list, so order and absence count too. In the last row the Esc after
        // Enter must leave no OnCancel behind.
        EXPECT_EQ(dialog.events, (std::vector<std::string>{"init with window", c.handler, "WM_DESTROY"}));
        EXPECT_EQ(windows.log.created.size(), 1u);
        EXPECT_EQ(windows.log.shows, 1);
        EXPECT_EQ(windows.log.destroyed, 1);
        EXPECT_FALSE(dialog.IsWindow());
    }
}

TEST_F(FrameworkTest, DoModalFailsWithoutTemplateOrWhenTheWindowSystemGivesOut) {
    {
        SCOPED_TRACE("no such template");
        ScriptedWindowSystem windows({Key(VK_RETURN)});
        ScopedWindowSystem scoped(&windows);
        CTestDialog dialog(999);
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_TRUE(windows.log.created.empty());
        EXPECT_TRUE(dialog.events.empty());
    }
    {
        // Relies on the scoped installation of the block above having ended; with no window system
        // present, DoModal must report -1 instead of a command.
        SCOPED_TRACE("no window system");
        CTestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), -1);
    }
    {
        SCOPED_TRACE("events run out");
        // Nothing in this script closes the dialog. Once the exposure is used up the loop gives up
        // with -1, yet the window that was created must still be destroyed.
        ScriptedWindowSystem windows({Expose({0, 0, 5, 5})});
        ScopedWindowSystem scoped(&windows);
        CTestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(windows.log.destroyed, 1);
    }
}

TEST_F(FrameworkTest, DialogEndedWhileInitialisingIsNeverShown) {
    ScriptedWindowSystem windows({Key(VK_RETURN)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    // EndDialog(42) runs before the loop starts, so 42 must come back although an Enter is
    // waiting, and nothing may be shown or presented.
    dialog.endInInit = 42;
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(windows.log.shows, 0);
    EXPECT_TRUE(windows.log.presented.empty());
    EXPECT_EQ(windows.log.destroyed, 1);
}

TEST_F(FrameworkTest, WindowComesFromTheTemplate) {
    // The same 120 goes to DialogClientSizeOf below. Tests that leave this argument out compare
    // with 96, so the default has to stay equal to that.
    ScriptedWindowSystem windows({Key(VK_ESCAPE)}, 120);
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(windows.log.created.size(), 1u);
    const NativeWindowParams& params = windows.log.created[0];
    EXPECT_EQ(params.title, "Test dialog");
    EXPECT_EQ(params.clientSize, DialogClientSizeOf(kTestTemplate, 120));
    EXPECT_TRUE(params.dialog);
    EXPECT_FALSE(params.resizable);
}

TEST_F(FrameworkTest, DestroyingTheMainWindowClearsIt) {
    ScriptedWindowSystem windows({Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    // The application outlives this local dialog, so a pointer left in m_pMainWnd would dangle
    // once the test body ends.
    app.m_pMainWnd = &dialog;
    dialog.DoModal();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameworkTest, CommandsTheDialogDoesNotMapGoToTheApplication) {
    // F1 turns into the command ID_HELP. CTestDialog has no entry for it, so it travels on to the
    // application's map.
    ScriptedWindowSystem windows({Key(VK_F1), std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(app.helpCommands, 1);

    // The second half sends the command directly, without DoModal, so routing to the application
    // must not need a running modal loop. The same app is used, which is why helpCommands is still
    // 1.
    ScriptedWindowSystem more;
    ScopedWindowSystem scopedMore(&more);
    CTestDialog other;
    other.SendMessage(WM_COMMAND, ID_APP_COMMAND);
    EXPECT_EQ(app.appCommands, 1);
    EXPECT_EQ(app.helpCommands, 1);
}

// The first paint covers the client area; an exposure of part of it paints
// only that part, erased first, and shows only that part.
TEST_F(FrameworkTest, PaintsAreClippedToTheAreaWaitingToBePainted) {
    const RECT part{3, 4, 9, 7};
    // The first idle step lets the full paint happen before the exposure arrives; without it the
    // two areas would be merged into one paint.
    ScriptedWindowSystem windows({std::nullopt, Expose(part), std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    dialog.DoModal();

    const SIZE size = DialogClientSizeOf(kTestTemplate, 96);
    const RECT client{0, 0, size.cx, size.cy};
    EXPECT_EQ(dialog.paintClips, (std::vector<RECT>{client, part}));
    EXPECT_EQ(windows.log.presented, (std::vector<RECT>{client, part}));
    ASSERT_EQ(windows.log.screen.Width(), size.cx);
    // The erase puts the face colour into the exposed part before OnPaint fills it again, so one
    // leftover pixel would show a fill that missed part of the clip.
    for (COLORREF pixel : windows.log.screen.Pixels()) ASSERT_EQ(pixel, kPaintColour);
}

// A burst of exposures waiting together gives one paint of their bounds.
TEST_F(FrameworkTest, WaitingExposuresArePaintedTogether) {
    ScriptedWindowSystem windows({std::nullopt, Expose({1, 1, 3, 3}), Expose({6, 2, 8, 5}),
                                  std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(dialog.paintClips.size(), 2u);
    // The bounds take the smallest left and top and the largest right and bottom: {1,1,3,3} and
    // {6,2,8,5} give {1,1,8,5}, which also covers pixels such as (4,1) that lie in neither.
    EXPECT_EQ(dialog.paintClips[1], (RECT{1, 1, 8, 5}));
}

// Without a paint handler the dialog's default handling erases with the
// dialog face colour.
TEST_F(FrameworkTest, DefaultPaintErasesWithTheDialogFace) {
    class CPlainDialog : public CDialog {
    public:
        CPlainDialog() : CDialog(kTestTemplate.id) {}
    };
    ScriptedWindowSystem windows({std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CPlainDialog dialog;
    dialog.DoModal();
    const SIZE size = DialogClientSizeOf(kTestTemplate, 96);
    EXPECT_EQ(windows.log.presented, (std::vector<RECT>{RECT{0, 0, size.cx, size.cy}}));
    for (COLORREF pixel : windows.log.screen.Pixels()) ASSERT_EQ(pixel, kDialogFaceColour);
}

// The erase before a paint stays inside the area being painted.
TEST_F(FrameworkTest, ErasingCoversOnlyTheAreaBeingPainted) {
    const RECT part{2, 3, 6, 5};
    // The key comes after the first full paint and before the exposure, so the second paint erases
    // but does not fill. That leaves 4 by 2 pixels in the face colour, x 2 to 5 and y 3 to 4.
    ScriptedWindowSystem windows(
        {std::nullopt, Key(kStopFilling), Expose(part), std::nullopt, Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    CTestDialog dialog;
    dialog.DoModal();
    const Surface& screen = windows.log.screen;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            ASSERT_EQ(screen.At(x, y), inside ? kDialogFaceColour : kPaintColour) << x << "," << y;
        }
    }
}

class CUnusualDialog : public CDialog {
public:
    enum class Mode { BeginNoPaint, InvalidateOnce, Destroy };
    explicit CUnusualDialog(Mode mode) : CDialog(kTestTemplate.id), mode_(mode) {}
    int paints = 0;
    void OnPaint() {
        ++paints;
        // Leaves without a CPaintDC, so the handler itself never marks the area as painted. The
        // loop must still count the paint as done and not repeat it at the next idle step.
        if (mode_ == Mode::BeginNoPaint) return;
        if (mode_ == Mode::Destroy) {
            DestroyWindow();
            return;
        }
        CPaintDC dc(this);
        // Invalidates while dc is still alive, so the end of this paint must not wipe out the new
        // request. Limited to the first paint, as otherwise each paint would ask for another.
        if (paints == 1) Invalidate(FALSE);
    }
    DECLARE_MESSAGE_MAP()

private:
    Mode mode_;
};

BEGIN_MESSAGE_MAP(CUnusualDialog, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Paint handlers that begin no paint, invalidate while painting, or destroy
// the window: the loop neither spins nor loses an invalidation nor touches a
// window that is gone.
TEST_F(FrameworkTest, UnusualPaintHandlersNeitherSpinNorLoseWork) {
    struct Case {
        const char* what;
        CUnusualDialog::Mode mode;
        int paints;
        INT_PTR result;
    };
    // Destroying the window calls neither OnOK nor OnCancel, so no command becomes the result and
    // DoModal returns -1.
    const Case cases[] = {
        {"begins no paint", CUnusualDialog::Mode::BeginNoPaint, 1, IDCANCEL},
        {"invalidates while painting", CUnusualDialog::Mode::InvalidateOnce, 2, IDCANCEL},
        {"destroys its window", CUnusualDialog::Mode::Destroy, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three idle steps before Esc give the loop room to paint more often than it should; a
        // single one would hide a repeated paint.
        ScriptedWindowSystem windows({std::nullopt, std::nullopt, std::nullopt, Key(VK_ESCAPE)});
        ScopedWindowSystem scoped(&windows);
        CUnusualDialog dialog(c.mode);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.paints, c.paints);
        EXPECT_EQ(windows.log.destroyed, 1);
    }
}

TEST_F(FrameworkTest, SetIconReachesTheWindowAndReturnsThePreviousIcon) {
    ScriptedWindowSystem windows({Key(VK_ESCAPE)});
    ScopedWindowSystem scoped(&windows);
    class CIconDialog : public CDialog {
    public:
        CIconDialog() : CDialog(kTestTemplate.id) {}
        std::vector<LRESULT> previous;
        BOOL OnInitDialog() override {
            previous.push_back(SendMessage(WM_SETICON, ICON_BIG, 0x1000));
            previous.push_back(SendMessage(WM_SETICON, ICON_BIG, 0x2000));
            previous.push_back(SendMessage(WM_SETICON, ICON_SMALL, 0x3000));
            return TRUE;
        }
    } dialog;
    dialog.DoModal();
    // Large and small icons are kept apart: the second large one returns 0x1000, while the first
    // small one returns 0 although a large icon is already set. The numbers serve just as
    // recognisable handles.
    EXPECT_EQ(dialog.previous, (std::vector<LRESULT>{0, 0x1000, 0}));
    ASSERT_EQ(windows.log.icons.size(), 3u);
    EXPECT_EQ(windows.log.icons[2].first, ICON_SMALL);
    EXPECT_EQ(reinterpret_cast<LRESULT>(windows.log.icons[2].second), 0x3000);
}

TEST_F(FrameworkTest, StartUpRunsNoLoopWhenInitInstanceReturnsFalse) {
    ScriptedWindowSystem windows;
    EXPECT_EQ(AfxRunApplication(&kTestModule, "/usr/local/bin/some-program", &windows), 0);
    EXPECT_EQ(app.events, std::vector<std::string>{"InitInstance"});
    EXPECT_EQ(app.runs, 0);
    // ExitInstance runs even though Run was skipped, so clean-up placed there also happens after a
    // start that InitInstance declined.
    EXPECT_EQ(app.exits, 1);
    EXPECT_STREQ(app.m_pszAppName, "some-program");
    EXPECT_EQ(AfxGetResourceHandle(), &kTestModule);
    // The window system passed in is a local of the caller, so it must no longer be installed when
    // AfxRunApplication returns.
    EXPECT_EQ(AfxGetWindowSystem(), nullptr);
}

TEST_F(FrameworkTest, StartUpRunsTheLoopWhenInitInstanceReturnsTrue) {
    app.initResult = TRUE;
    // The script is empty and no main window is set, so the loop has nothing to wait for and must
    // end by itself.
    ScriptedWindowSystem windows;
    EXPECT_EQ(AfxRunApplication(&kTestModule, "prog", &windows), 0);
    EXPECT_EQ(app.runs, 1);
}

TEST(FrameworkStartUp, ProgramNameIsThePathsLastComponent) {
    const std::pair<const char*, std::string> cases[] = {
        {"/usr/local/bin/some-program", "some-program"},
        {"some-program", "some-program"},
        {"./bin/vemora", "vemora"},
        {"/vemora", "vemora"},
        {"bin/", ""},
        {"", ""},
        {nullptr, ""},
    };
    // A path ending in a slash has an empty last component, so "bin/" gives an empty name and not
    // "bin". Null is accepted and gives the same.
    for (const auto& [path, name] : cases) EXPECT_EQ(ProgramName(path), name) << (path ? path : "null");
}

// Uses TEST and not TEST_F, because the fixture would create a CTestApp and so supply the very
// object that has to be absent.
TEST(FrameworkStartUp, FailsWithoutAnApplicationObject) {
    ScriptedWindowSystem windows;
    EXPECT_EQ(AfxRunApplication(&kTestModule, "prog", &windows), -1);
}

}  // namespace
