#include <cstdio>
#include <cstring>
#include <string>

#include "sdl_window_system.h"
#include "vemora/framework/winapp.h"

int AfxWinMain(HINSTANCE instance, int argc, char** argv) {
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    std::string error;
    std::unique_ptr<SdlWindowSystem> windows = SdlWindowSystem::Open(&error);
    if (windows == nullptr) {
        const char* slash = std::strrchr(program, '/');
        std::fprintf(stderr, "%s: %s\n", slash != nullptr ? slash + 1 : program, error.c_str());
        return 1;
    }
    return AfxRunApplication(instance, program, windows.get());
}
