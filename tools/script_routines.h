// The routines a script may call: the device context's FillSolidRect and the
// drawing routines of CPaintEffects, with their arguments in the routines'
// own order.
#pragma once

#include <span>

#include "script.h"

namespace vemora {

std::span<const Routine> ScriptRoutines();

}  // namespace vemora
