/*
 * Converts the showcase dialog template's size into client pixels at the given dpi.
 */
#include "dialog_metrics.h"

#include "resources.h"

namespace vemora {

SIZE DialogClientSize(int dpi) { return DialogClientSizeOf(kShowcaseDialogTemplate, dpi); }

}  // namespace vemora
