#include "sdl_window_system.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "window_surface_copy.h"
#include "x11_window_hints.h"

namespace vemora {

namespace {

constexpr int kDefaultDpi = 96;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

// SDL falls back to drivers that show nothing when no display answers;
// those only count when they were asked for by name.
bool IsHeadlessDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
           std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

// An environment variable set for a while, then put back as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* previous = std::getenv(name)) previous_ = previous;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (previous_) setenv(name_, previous_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

UINT VirtualKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_F1: return VK_F1;
        default: return 0;
    }
}

class SdlNativeWindow : public NativeWindow {
public:
    explicit SdlNativeWindow(SDL_Window* window) : window_(window), id_(SDL_GetWindowID(window)) {}
    ~SdlNativeWindow() override { SDL_DestroyWindow(window_); }

    // SDL keeps one icon per window: the big one, or the small one while
    // there is no big one.
    void SetIcon(WPARAM kind, HICON icon) override {
        icons_[kind == ICON_BIG ? 1 : 0] = icon;
        HICON shown = icons_[1] != nullptr ? icons_[1] : icons_[0];
        if (shown == nullptr) return;  // SDL cannot take an icon away again
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(shown->argb.data()), shown->width, shown->height, 32,
            shown->width * 4, SDL_PIXELFORMAT_ARGB8888));
        if (surface != nullptr) SDL_SetWindowIcon(window_, surface.get());
    }

    void Show() override { SDL_ShowWindow(window_); }

    void Present(const Surface& client, const RECT& area) override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (screen == nullptr || client.Width() == 0 || client.Height() == 0) return;
        SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_Rect target = rect;
        if (!CopyToXrgb(client, screen, &target)) {
            // COLORREF is 0x00BBGGRR, SDL's XBGR8888: SDL's blit converts
            // it to any other format.
            SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<COLORREF*>(client.Row(0)), client.Width(), client.Height(), 32,
                client.Width() * 4, SDL_PIXELFORMAT_XBGR8888));
            if (source == nullptr) return;
            target = rect;
            SDL_BlitSurface(source.get(), &rect, screen, &target);
        }
        SDL_UpdateWindowSurfaceRects(window_, &target, 1);
    }

    bool PollEvent(WindowEvent* event) override {
        SDL_Event raw;
        while (SDL_PollEvent(&raw) != 0)
            if (Translate(raw, event)) return true;
        return false;
    }

    bool WaitEvent(WindowEvent* event) override {
        SDL_Event raw;
        while (SDL_WaitEvent(&raw) != 0)
            if (Translate(raw, event)) return true;
        return false;
    }

private:
    bool Translate(const SDL_Event& raw, WindowEvent* event) const {
        switch (raw.type) {
            case SDL_QUIT:
                event->kind = WindowEvent::Kind::CloseRequest;
                return true;
            case SDL_WINDOWEVENT:
                if (raw.window.windowID != id_) return false;
                if (raw.window.event == SDL_WINDOWEVENT_CLOSE) {
                    event->kind = WindowEvent::Kind::CloseRequest;
                    return true;
                }
                if (raw.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // SDL does not say which part was exposed.
                    int width = 0, height = 0;
                    SDL_GetWindowSize(window_, &width, &height);
                    event->kind = WindowEvent::Kind::Expose;
                    event->area = RECT{0, 0, width, height};
                    return true;
                }
                return false;
            case SDL_KEYDOWN:
                if (raw.key.windowID != id_ || VirtualKeyOf(raw.key.keysym.sym) == 0) return false;
                event->kind = WindowEvent::Kind::KeyDown;
                event->virtualKey = VirtualKeyOf(raw.key.keysym.sym);
                return true;
            default: return false;
        }
    }

    SDL_Window* window_;
    Uint32 id_;
    HICON icons_[2] = {nullptr, nullptr};
};

// SDL's video start-up, without two costs the dialog has no use for, both
// paid before the first window: it takes no text, so the X input method's
// compose table (thousands of lines, parsed when the method opens) is left
// empty; and where no session bus is named, the D-Bus client SDL starts
// (for input methods and screen-saver control) would look for one by
// spawning a bus launcher, so it is told there is none. The environment is
// as it was afterwards.
bool InitVideo() {
    ScopedEnvironment emptyCompose("XCOMPOSEFILE", "/dev/null");
    std::optional<ScopedEnvironment> noSessionBus;
    if (Unset("DBUS_SESSION_BUS_ADDRESS")) noSessionBus.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

std::unique_ptr<SdlWindowSystem> SdlWindowSystem::Open(std::string* error) {
    // Without a display to ask, SDL would settle for a driver that shows
    // nothing, after noise from every probe on the way.
    if (Unset("SDL_VIDEODRIVER") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) {
        *error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Only the kind of display the environment names is asked: probing the
    // other kind prints complaints of its own.
    if (Unset("SDL_VIDEODRIVER")) {
        if (Unset("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        else if (Unset("DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    }
    // The window's pixels come from the client surface as they are: the
    // window system's own framebuffer (shared memory on X11) takes them
    // without a GL driver in between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A dialog lets the screen saver run, as the platform's dialogs do.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Before SDL's video starts, so that the handler SDL keeps and puts back
    // when it closes its connections is this one.
    X11IgnoreLateWakeups();
    if (!InitVideo()) {
        const char* display = std::getenv(Unset("WAYLAND_DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
        *error = std::string("cannot open the display ") + (display != nullptr ? display : "") +
                 ": " + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (Unset("SDL_VIDEODRIVER") && IsHeadlessDriver(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        *error = "cannot open the display: no X11 or Wayland display answered";
        return nullptr;
    }
    const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    const int dpi = x11 ? X11LogicalDpi(kDefaultDpi) : kDefaultDpi;
    return std::unique_ptr<SdlWindowSystem>(new SdlWindowSystem(dpi));
}

SdlWindowSystem::~SdlWindowSystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

std::unique_ptr<NativeWindow> SdlWindowSystem::CreateTopLevelWindow(const NativeWindowParams& params) {
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE,
                params.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (params.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        SDL_CreateWindow(params.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         params.clientSize.cx, params.clientSize.cy, flags);
    if (window == nullptr) return nullptr;
    if (params.dialog && !params.resizable) AskForDialogDecorations(window);
    return std::make_unique<SdlNativeWindow>(window);
}

}  // namespace vemora
