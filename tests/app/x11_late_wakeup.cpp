// Test helper: whether the X error that SDL's late wake-ups can draw
// (BadWindow for an event sent to a window already destroyed) is let pass
// both while the window system is open and after it has closed, when SDL has
// put back the handler it found at start. With Xlib's own handler in place
// the call below prints the error and ends the process with status 1.
//   vemora_x11_late_wakeup   (on an X display)
// The window system first: Xlib's headers define macros (Expose, None)
// that clash with its names.
#include "sdl_window_system.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <string>

namespace {

// Hands the installed handler a late wake-up's error on the display as the
// server reports it, and puts the handler back.
void LateWakeupAnswer(Display* display) {
    const XErrorHandler current = XSetErrorHandler(nullptr);
    XSetErrorHandler(current);
    XErrorEvent error{};
    error.type = 0;
    error.display = display;
    error.error_code = BadWindow;
    error.request_code = X_SendEvent;
    current(display, &error);
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vemora_x11_late_wakeup: cannot open the display\n");
        return 2;
    }
    std::string why;
    {
        const auto system = vemora::SdlWindowSystem::Open(&why);
        if (system == nullptr) {
            std::fprintf(stderr, "vemora_x11_late_wakeup: %s\n", why.c_str());
            return 2;
        }
        LateWakeupAnswer(display);
    }
    LateWakeupAnswer(display);
    XCloseDisplay(display);
    return 0;
}
