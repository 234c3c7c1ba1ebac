// What SDL leaves out on X11, asked of Xlib directly. Kept apart because
// Xlib's headers define macros (Expose, None, Status) that clash with
// ordinary names.
#pragma once

struct SDL_Window;

namespace vemora {


// The logical resolution the X display states in its Xft.dpi resource, or
// fallback when it states none or cannot be reached.
int X11LogicalDpi(int fallback);

// Lets X errors of one harmless kind pass: SDL wakes its event wait by
// sending an event to the window over a second connection, and when the
// window is destroyed before the server handles that event, the server
// answers with BadWindow, which would otherwise end the process. Every other
// error still goes to the handler that was installed before. To be called
// before SDL's video starts: SDL keeps the handler it finds then and puts it
// back before closing its connections, which is when such a late answer is
// most often read; a handler installed after SDL's would be gone by then.
// Does nothing where no X display is ever opened.
void X11IgnoreLateWakeups();

// Asks the window manager for a modal dialog's decorations: caption, window
// menu and close box, no minimise or maximise box, no sizing border. Does
// nothing when the window is not an X11 window.
void AskForDialogDecorations(SDL_Window* window);

}  // namespace vemora
