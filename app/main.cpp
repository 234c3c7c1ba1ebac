// The program's entry point hands its resources to the framework's entry
// routine, which runs theApp. On Windows the resources are the executable's
// own and the entry point is the platform's.
#include "vemora/framework/winapp.h"

#ifdef _WIN32

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    return vemora::AfxWinMain(instance, previous, commandLine, showCommand);
}

#else

#include "resources.h"

int main(int argc, char** argv) { return vemora::AfxWinMain(vemora::VemoraResources(), argc, argv); }

#endif
