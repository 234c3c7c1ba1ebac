// A window system driven by a script of events, for running the framework's
// dialogs without a display. It keeps a log of what the framework asked of
// it, and a screen: the client surface as presented, area by area.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "vemora/framework/window_system.h"

namespace vemora {

struct ScreenLog {
    std::vector<NativeWindowParams> created;
    std::vector<std::pair<WPARAM, HICON>> icons;
    int shows = 0;
    int destroyed = 0;
    std::vector<RECT> presented;
    Surface screen{0, 0};
};

// A step of the script: an event, or nullopt for a moment with nothing
// pending, when the framework gets to paint.
using ScriptStep = std::optional<WindowEvent>;

inline WindowEvent Expose(RECT area) { return WindowEvent{WindowEvent::Kind::Expose, area, 0}; }
inline WindowEvent Key(UINT virtualKey) {
    return WindowEvent{WindowEvent::Kind::KeyDown, RECT{0, 0, 0, 0}, virtualKey};
}
inline WindowEvent CloseRequest() {
    return WindowEvent{WindowEvent::Kind::CloseRequest, RECT{0, 0, 0, 0}, 0};
}

class ScriptedWindow : public NativeWindow {
public:
    ScriptedWindow(ScreenLog* log, std::deque<ScriptStep>* script) : log_(log), script_(script) {}
    ~ScriptedWindow() override { ++log_->destroyed; }

    void SetIcon(WPARAM kind, HICON icon) override { log_->icons.emplace_back(kind, icon); }
    void Show() override { ++log_->shows; }
    void Present(const Surface& client, const RECT& area) override {
        log_->presented.push_back(area);
        if (log_->screen.Width() != client.Width() || log_->screen.Height() != client.Height())
            log_->screen = Surface(client.Width(), client.Height(), RGB(1, 2, 3));
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) log_->screen.Put(x, y, client.At(x, y));
    }
    bool PollEvent(WindowEvent* event) override {
        if (script_->empty()) return false;
        ScriptStep step = script_->front();
        script_->pop_front();
        if (!step) return false;
        *event = *step;
        return true;
    }
    bool WaitEvent(WindowEvent* event) override {
        while (!script_->empty()) {
            ScriptStep step = script_->front();
            script_->pop_front();
            if (step) {
                *event = *step;
                return true;
            }
        }
        return false;  // the script is over: as if the display went away
    }

private:
    ScreenLog* log_;
    std::deque<ScriptStep>* script_;
};

class ScriptedWindowSystem : public WindowSystem {
public:
    explicit ScriptedWindowSystem(std::vector<ScriptStep> script = {}, int dpi = 96)
        : script_(script.begin(), script.end()), dpi_(dpi) {}

    int ScreenDpi() const override { return dpi_; }
    std::unique_ptr<NativeWindow> CreateTopLevelWindow(const NativeWindowParams& params) override {
        log.created.push_back(params);
        return std::make_unique<ScriptedWindow>(&log, &script_);
    }

    ScreenLog log;

private:
    std::deque<ScriptStep> script_;
    int dpi_;
};

// Installs a window system for one test and removes it again.
class ScopedWindowSystem {
public:
    explicit ScopedWindowSystem(WindowSystem* system) { AfxSetWindowSystem(system); }
    ~ScopedWindowSystem() { AfxSetWindowSystem(nullptr); }
};

}  // namespace vemora
