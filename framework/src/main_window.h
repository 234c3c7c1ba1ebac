// Shared by the framework's sources on every platform.
#pragma once

namespace vemora {

class CWnd;

// Clears the application's main window when it is wnd: called once a window
// is destroyed, so nothing refers to it afterwards.
void ForgetMainWindow(CWnd* wnd);

}  // namespace vemora
