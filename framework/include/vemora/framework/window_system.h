// The window system as the framework sees it: top-level windows that show a
// software surface and report what happens to them. The framework's logic
// (message dispatch, invalidation and painting, the modal loop) works only
// through this interface; sdl_window_system.cpp is the one real
// implementation, and tests can drive the framework with a scripted one.
#pragma once

#include <memory>
#include <string>

#include "vemora/raster/surface.h"
#include "vemora/framework/icon.h"
#include "vemora/framework/window_types.h"

namespace vemora {

struct WindowEvent {
    enum class Kind {
        Expose,        // area of the client surface must be painted again
        CloseRequest,  // the close box, the window menu's Close, or the session ending
        KeyDown,       // virtualKey went down while the window had the focus
    };
    Kind kind = Kind::Expose;
    RECT area{0, 0, 0, 0};
    UINT virtualKey = 0;
};

struct NativeWindowParams {
    std::string title;
    SIZE clientSize{0, 0};
    bool dialog = false;     // a dialog to the window manager: caption and close box only
    bool resizable = false;  // a sizing border
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // kind is ICON_BIG or ICON_SMALL; a null icon removes it.
    virtual void SetIcon(WPARAM kind, HICON icon) = 0;
    virtual void Show() = 0;
    // Shows area of client (the window's whole client surface) on screen.
    virtual void Present(const Surface& client, const RECT& area) = 0;
    // Takes the next event without waiting; false when there is none.
    virtual bool PollEvent(WindowEvent* event) = 0;
    // Waits for the next event; false when none can ever come.
    virtual bool WaitEvent(WindowEvent* event) = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The screen's logical resolution in dots per inch.
    virtual int ScreenDpi() const = 0;
    // Null when the window cannot be created.
    virtual std::unique_ptr<NativeWindow> CreateTopLevelWindow(const NativeWindowParams& params) = 0;
};

// The window system the framework creates its windows on; set by the entry
// routine for the life of the application.
WindowSystem* AfxGetWindowSystem();
void AfxSetWindowSystem(WindowSystem* system);

}  // namespace vemora
