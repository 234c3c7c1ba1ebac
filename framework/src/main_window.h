// Shared by the framework's sources on every platform.
#pragma once

class CWnd;

// Clears the application's main window when it is wnd: called once a window
// is destroyed, so nothing refers to it afterwards.
void ForgetMainWindow(CWnd* wnd);
