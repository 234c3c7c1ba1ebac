/*
 * Opens the SDL window system and runs the application on it, or prints why no display opened and
 * returns 1.
 */
#include <cstdio>
#include <string>

#include "sdl_window_system.h"
#include "vemora/framework/winapp.h"

namespace vemora {

int AfxWinMain(HINSTANCE instance, int argc, char** argv) {
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    std::string error;
    std::unique_ptr<SdlWindowSystem> windows = SdlWindowSystem::Open(&error);
    if (windows == nullptr) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(program).c_str(), error.c_str());
        return 1;
    }
    // windows is destroyed, which shuts SDL down, only after the run has returned its result.
    return AfxRunApplication(instance, program, windows.get());
}

}  // namespace vemora
