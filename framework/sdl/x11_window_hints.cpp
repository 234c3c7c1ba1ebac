/*
 * Reads the display's DPI, filters X errors and sets a window's decorations through Xlib. The DPI
 * query opens and closes a connection of its own, while the decorations go out on the one SDL
 * holds for the window. The error filter is process-wide and keeps the handler it replaced, to
 * pass other errors on.
 */
#include "x11_window_hints.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

namespace vemora {

int X11LogicalDpi(int fallback) {
    // The connection only reads the resource database: no keyboard
    // extension set-up, two round trips fewer.
    XkbIgnoreExtension(True);
    Display* display = XOpenDisplay(nullptr);
    // The flag is global to Xlib, so it is put back before other connections are opened.
    XkbIgnoreExtension(False);
    if (display == nullptr) return fallback;
    int dpi = fallback;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
            value.addr != nullptr) {
            // Text that is no number gives 0, fails the range check and leaves fallback in place;
            // 143.6 gives 144. The value belongs to the database, so it is read before
            // XrmDestroyDatabase.
            const double stated = std::atof(value.addr);
            if (stated >= 48.0 && stated <= 960.0) dpi = static_cast<int>(std::lround(stated));
        }
        if (database != nullptr) XrmDestroyDatabase(database);
    }
    XCloseDisplay(display);
    return dpi;
}

namespace {

XErrorHandler g_previousErrorHandler = nullptr;

int IgnoreLateWakeup(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return g_previousErrorHandler != nullptr ? g_previousErrorHandler(display, error) : 0;
}

}  // namespace

void X11IgnoreLateWakeups() {
    // Installing twice would make the filter its own predecessor, and an error it passes on would
    // recurse without end.
    if (g_previousErrorHandler != nullptr) return;
    g_previousErrorHandler = XSetErrorHandler(IgnoreLateWakeup);
}

void AskForDialogDecorations(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The window manager's hints record: which of functions and decorations
    // are given, then each as a set of bits.
    constexpr unsigned long kGivesFunctions = 1, kGivesDecorations = 2;
    constexpr unsigned long kMove = 4, kClose = 32;
    constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16;
    // Xlib takes format 32 data as longs, even where a long has 64 bits; the first three values
    // are 3, 36 and 26.
    long hints[5] = {static_cast<long>(kGivesFunctions | kGivesDecorations),
                     static_cast<long>(kMove | kClose), static_cast<long>(kBorder | kTitle | kMenu), 0,
                     0};
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XFlush(display);
}

}  // namespace vemora
