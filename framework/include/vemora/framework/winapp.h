// CWinApp: the application object, and the framework's entry routine that
// finds it and runs it.
#pragma once

#include <string>

#include "vemora/framework/message_map.h"
#include "vemora/framework/resources.h"
#include "vemora/framework/wnd.h"
#ifdef _WIN32
#include <commctrl.h>
#else
#include "vemora/framework/window_system.h"
#endif

namespace vemora {

class CWinApp : public CCmdTarget {
public:
    // The one application object registers itself; a null name means the
    // executable's name, filled in by the entry routine.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Called once by the entry routine. TRUE runs the application's message
    // loop (Run); FALSE ends the application at once.
    virtual BOOL InitInstance() { return TRUE; }
    // This framework runs modal dialogs only, inside InitInstance; there is
    // no modeless main window for a loop of its own to serve.
    virtual int Run() { return ExitInstance(); }
    virtual int ExitInstance() { return 0; }

    // The framework's handler for ID_HELP. The framework has no help system:
    // the command is accepted and nothing is shown.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    friend int AfxRunApplication(HINSTANCE, const char*);
    std::string m_appName;
};

CWinApp* AfxGetApp();

// The module resources are loaded from: the executable's own unless the
// application switches to another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The control container needs no set-up: dialogs here carry no controls of
// that kind. The call stays so an application's start-up reads the same on
// every platform. InitCommonControls is the platform's own on Windows and
// does nothing elsewhere, where dialogs carry no common controls.
void AfxEnableControlContainer();
#ifndef _WIN32
void InitCommonControls();
#endif

// The framework's work between the entry point and exit: takes the module's
// resources, names the application after programPath when it has no name,
// calls InitInstance, and Run only when InitInstance returned TRUE. Returns
// the process's exit status; -1 when there is no application object.
int AfxRunApplication(HINSTANCE instance, const char* programPath);

// The name a program goes by: the last component of the path it was started
// with ("" for none).
std::string ProgramName(const char* programPath);

#ifdef _WIN32
// The entry routine wWinMain calls: runs the application on the module's
// resources (the executable's own) and returns its exit status.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
#else
// AfxRunApplication with windows as the window system for the run.
int AfxRunApplication(HINSTANCE instance, const char* programPath, WindowSystem* windows);

// The entry routine main calls: opens the display, runs the application on
// it and closes the display. When no display can be opened it prints one
// line on stderr and returns 1.
int AfxWinMain(HINSTANCE instance, int argc, char** argv);
#endif

}  // namespace vemora
