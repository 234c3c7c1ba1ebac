/*
 * Keeps the application object and resource module as process-wide state and runs the application
 * through to its exit code.
 */
#include "vemora/framework/winapp.h"

#include <filesystem>

namespace vemora {

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    // The first object constructed stays the application; later ones do not replace it.
    if (g_app == nullptr) g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetResourceHandle() { return g_resources; }
void AfxSetResourceHandle(HINSTANCE module) { g_resources = module; }

void AfxEnableControlContainer() {}

int AfxRunApplication(HINSTANCE instance, const char* programPath) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    app->m_hInstance = instance;
    // m_appName owns the derived text, because m_pszAppName only points at it.
    if (app->m_pszAppName == nullptr) {
        app->m_appName = ProgramName(programPath);
        app->m_pszAppName = app->m_appName.c_str();
    }
    // Set before InitInstance, so that dialogs created there find their templates.
    AfxSetResourceHandle(instance);
    return app->InitInstance() ? app->Run() : app->ExitInstance();
}

std::string ProgramName(const char* programPath) {
    if (programPath == nullptr) return "";
    return std::filesystem::path(programPath).filename().string();
}

}  // namespace vemora
