// The main dialog's client size in pixels, for anything that must draw the
// showcase at the size the dialog shows it (the headless renderer).
#pragma once

#include "vemora/framework/window_types.h"

namespace vemora {

// The dialog template's 475 by 330 dialog units of its font at dpi dots per
// inch; 831 by 536 at 96 with the usual font match.
SIZE DialogClientSize(int dpi = 96);

}  // namespace vemora
