// vemora-render: paints the showcase or a script of effect calls without a
// window and writes a PNG. Exit status 0 on success, 2 for bad input or an
// unwritable output, after one line on standard error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

#include "render.h"
#include "render_error.h"
#include "script_routines.h"

using namespace vemora;

namespace {

int Report(const char* message, int status) {
    std::fprintf(stderr, "vemora-render: %s\n", message);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::optional<RenderRequest> request =
            ParseCommandLine(argc, argv, DefaultRenderSettings(), ScriptRoutines(), std::cout);
        if (request) Render(*request, ScriptRoutines());
        return 0;
    } catch (const RenderError& e) {
        return Report(e.what(), 2);
    } catch (const std::bad_alloc&) {
        return Report("out of memory", 1);
    } catch (const std::exception& e) {
        return Report(e.what(), 1);
    }
}
