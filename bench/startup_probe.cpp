// Start-up time of a windowed program: from its exec to the moment its
// window on the X display holds the showcase, fully painted. Prints that time
// and the processor time the program had used by then, both in
// milliseconds, then closes the window as a close box does and requires exit
// status 0. On a busy machine the first grows with the wait for a processor;
// the second does not.
//   vemora_startup_probe PROGRAM [ARGUMENTS...]
//
// Needs no hook in the program: the X server reports, through the DAMAGE
// extension, each change to the contents of every window the program
// creates; after each report the window is read back and compared with the
// showcase painted off screen at the window's size. The time is taken when
// the report that completes the picture arrives; the probe sits idle in
// poll() until then, so it is the moment the server drew the picture, to a
// fraction of a millisecond.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "vemora/showcase/showcase.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"

using namespace vemora;

extern char** environ;

namespace {

constexpr int kTimeoutMs = 20000;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Windows vanish and change state while they are looked at; a failed request
// only means "not this window, not yet".
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The channel of an X pixel under mask, scaled to 8 bits.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

class ShowcaseCheck {
public:
    explicit ShowcaseCheck(Display* display) : display_(display) {}

    // Whether window is viewable and shows, pixel for pixel, the showcase
    // painted at its size over the dialog background.
    bool Shows(Window window) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.c_class != InputOutput ||
            attributes.width < 2 || attributes.height < 2)
            return false;
        const Surface& expected = ExpectedAt(attributes.width, attributes.height);
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        bool same = true;
        for (int y = 0; same && y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const COLORREF want = expected.At(x, y);
                if (Channel(pixel, image->red_mask) != GetRValue(want) ||
                    Channel(pixel, image->green_mask) != GetGValue(want) ||
                    Channel(pixel, image->blue_mask) != GetBValue(want)) {
                    same = false;
                    break;
                }
            }
        }
        XDestroyImage(image);
        return same;
    }

private:
    const Surface& ExpectedAt(int width, int height) {
        if (!expected_ || expected_->Width() != width || expected_->Height() != height) {
            expected_.emplace(width, height, kDialogBackground);
            CDC dc(&*expected_);
            PaintShowcase(&dc, RECT{0, 0, width, height});
        }
        return *expected_;
    }

    Display* display_;
    std::optional<Surface> expected_;
};

// Asks window to close as a window manager's close box does.
void RequestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The exit status of child, waiting up to timeoutMs; -1 when it does not end
// (it is then killed) or ends by a signal.
int WaitForExit(pid_t child, int timeoutMs) {
    const double deadline = NowMs() + timeoutMs;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (NowMs() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        usleep(1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Processor time used so far by every thread of process, in milliseconds;
// negative when it cannot be read.
double ProcessorTimeMs(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) return -1;
    double total = 0;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stats(tasks + "/" + entry->d_name + "/schedstat");
        double onCpuNs = 0;
        if (stats >> onCpuNs) total += onCpuNs / 1e6;
    }
    closedir(directory);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vemora_startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vemora_startup_probe: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "vemora_startup_probe: the display has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    // Top-level windows are created as children of the root: hearing of
    // each creation lets the damage tracking start before anything is drawn.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    ShowcaseCheck check(display);

    pid_t child = 0;
    const double start = NowMs();
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "vemora_startup_probe: cannot start %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }

    std::map<Window, Damage> tracked;
    std::optional<double> shownAt;
    Window shown = None;
    const double deadline = start + kTimeoutMs;
    while (!shownAt) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            const double left = deadline - NowMs();
            if (left <= 0 || waitpid(child, nullptr, WNOHANG) != 0) break;
            poll(&connection, 1, static_cast<int>(left < 50 ? left : 50));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double now = NowMs();
        if (event.type == CreateNotify) {
            const Window window = event.xcreatewindow.window;
            tracked[window] = XDamageCreate(display, window, XDamageReportNonEmpty);
            // Whatever was drawn before the tracking began shows now.
            if (check.Shows(window)) shownAt = now, shown = window;
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            // Report again on the next change.
            XDamageSubtract(display, damage.damage, None, None);
            if (check.Shows(damage.drawable)) shownAt = now, shown = damage.drawable;
        }
    }
    for (const auto& [window, damage] : tracked) XDamageDestroy(display, damage);

    if (!shownAt) {
        std::fprintf(stderr, "vemora_startup_probe: no window showed the showcase\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("%.2f %.2f\n", *shownAt - start, ProcessorTimeMs(child));
    std::fflush(stdout);
    RequestClose(display, shown);
    const int status = WaitForExit(child, 10000);
    XCloseDisplay(display);
    if (status != 0) {
        std::fprintf(stderr, "vemora_startup_probe: the program ended with status %d\n", status);
        return 1;
    }
    return 0;
}
