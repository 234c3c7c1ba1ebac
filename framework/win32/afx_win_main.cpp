#include <string>

#include "vemora/framework/winapp.h"

namespace vemora {

namespace {

// The executable's path in UTF-8, for the application's default name.
std::string ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(),
                            bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

// The module's resources are the executable's own; the window system is the
// platform, which needs no opening.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    const std::string program = ModulePath();
    return AfxRunApplication(instance, program.c_str());
}

}  // namespace vemora
