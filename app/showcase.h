// The showcase the Vemora dialog paints, shared by the dialog's paint handler
// and the headless renderer so the two can never differ.
#pragma once

#include "platform/dc.h"
#include "platform/wintypes.h"

// The dialog background the platform erases with before each paint; it shows
// in the gaps between the columns, inside the frame and, filtered, in the
// swatches.
constexpr COLORREF kDialogBackground = RGB(240, 240, 240);

// Draws the four columns and the three filtered swatches on dc. client is the
// dialog's client rectangle (left and top 0).
void PaintShowcase(CDC* dc, RECT client);
