#include "dialog_metrics.h"

#include "resources.h"

SIZE DialogClientSize(int dpi) { return DialogClientSizeOf(kShowcaseDialogTemplate, dpi); }
