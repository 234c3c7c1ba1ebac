// Shared by the colour-run kernels, each compiled for its own instruction
// set. Everything here has internal linkage, so no function compiled for a
// wider instruction set can stand in for another file's copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../colour_runs.h"

namespace vemora {
namespace kernels {

// Whether every channel value c + acc that count lines of the run can reach
// is finite and truncates within 32 bits, so a 32-bit conversion gives its
// low eight bits. Accumulators only ever move by their step, one way.
[[maybe_unused]] static bool RunFitsInt32(const ColourRun& run, std::size_t count) {
    const double limit = 1073741824.0;  // 2^30, well inside 32 bits
    const double steps = static_cast<double>(count);
    const double a[3] = {run.acc.red, run.acc.green, run.acc.blue};
    const double s[3] = {run.step.red, run.step.green, run.step.blue};
    for (int c = 0; c < 3; ++c) {
        if (!(a[c] - a[c] == 0.0) || !(s[c] - s[c] == 0.0)) return false;  // infinite or NaN
        const double reach = (a[c] < 0 ? -a[c] : a[c]) + steps * (s[c] < 0 ? -s[c] : s[c]) + 256.0;
        if (!(reach < limit)) return false;
    }
    return true;
}

[[maybe_unused]] static double RedOfRun(const ColourRun& run) { return static_cast<double>(run.base & 0xFFu); }
[[maybe_unused]] static double GreenOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 8) & 0xFFu); }
[[maybe_unused]] static double BlueOfRun(const ColourRun& run) { return static_cast<double>((run.base >> 16) & 0xFFu); }

}  // namespace kernels
}  // namespace vemora
