#include "app/dialog_metrics.h"

#include "app/resources.h"

SIZE DialogClientSize(int dpi) { return DialogClientSizeOf(kShowcaseDialogTemplate, dpi); }
