/// \file
/// The size of the dialog the showcase is painted in, in dialog units of its
/// 8-point font. Plain numbers, so that the program's resource script can
/// read them as well as C++.
#pragma once

/// The dialog's width in dialog units (kShowcaseDialogUnitsWide in C++).
#define VEMORA_SHOWCASE_DIALOG_WIDTH 475
/// The dialog's height in dialog units (kShowcaseDialogUnitsHigh in C++).
#define VEMORA_SHOWCASE_DIALOG_HEIGHT 330
