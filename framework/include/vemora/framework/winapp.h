// CWinApp: the application object, and the framework's entry routine that
// finds it and runs it.
#pragma once

#include <string>

#include "vemora/framework/message_map.h"
#include "vemora/framework/resources.h"
#include "vemora/framework/window_system.h"
#include "vemora/framework/wnd.h"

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

    // The framework's handler for ID_HELP. There is no help system on this
    // platform: the command is accepted and nothing is shown.
    void OnHelp() {}

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    friend int AfxRunApplication(HINSTANCE, const char*, WindowSystem*);
    std::string m_appName;
};

CWinApp* AfxGetApp();

// The module resources are loaded from: the executable's own unless the
// application switches to another.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The common controls and the control container need no set-up on this
// platform: dialogs here carry no controls of those kinds. The calls stay so
// an application's start-up reads the same on every platform.
void InitCommonControls();
void AfxEnableControlContainer();

// The framework's work between the entry point and exit: takes the module's
// resources, names the application after programPath when it has no name,
// calls InitInstance, and Run only when InitInstance returned TRUE. Returns
// the process's exit status; -1 when there is no application object.
int AfxRunApplication(HINSTANCE instance, const char* programPath, WindowSystem* windows);

// The name a program goes by: the last component of the path it was started
// with ("" for none).
std::string ProgramName(const char* programPath);

// The entry routine main calls: opens the display, runs the application on
// it and closes the display. When no display can be opened it prints one
// line on stderr and returns 1.
int AfxWinMain(HINSTANCE instance, int argc, char** argv);
