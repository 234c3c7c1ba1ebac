// What SDL leaves out on X11, asked of Xlib directly. Kept apart because
// Xlib's headers define macros (Expose, None, Status) that clash with
// ordinary names.
#pragma once

struct SDL_Window;

// The logical resolution the X display states in its Xft.dpi resource, or
// fallback when it states none or cannot be reached.
int X11LogicalDpi(int fallback);

// Asks the window manager for a modal dialog's decorations: caption, window
// menu and close box, no minimise or maximise box, no sizing border. Does
// nothing when the window is not an X11 window.
void AskForDialogDecorations(SDL_Window* window);
