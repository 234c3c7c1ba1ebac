// The window system over SDL2: real top-level windows showing the client
// surface, and SDL's events as the framework's.
#pragma once

#include <memory>
#include <string>

#include "vemora/framework/window_system.h"

namespace vemora {

class SdlWindowSystem : public WindowSystem {
public:
    // Opens the display. Null, with *error saying why in one line, when no
    // display can be opened.
    static std::unique_ptr<SdlWindowSystem> Open(std::string* error);
    ~SdlWindowSystem() override;

    int ScreenDpi() const override { return dpi_; }
    std::unique_ptr<NativeWindow> CreateTopLevelWindow(const NativeWindowParams& params) override;

private:
    explicit SdlWindowSystem(int dpi) : dpi_(dpi) {}
    int dpi_;
};

}  // namespace vemora
