// Codes accepted by the effect routines. Values not listed are accepted too
// and do what the routine says, usually nothing.
#pragma once

namespace vemora {

// Gradient directions.
constexpr int GRAD_VERTICAL = 1;       // rows, top to bottom
constexpr int GRAD_HORIZONTAL = 2;     // columns, left to right
constexpr int GRAD_DIAGONAL_DOWN = 3;  // from the top-left corner to the bottom-right
constexpr int GRAD_DIAGONAL_UP = 4;    // from the bottom-left corner to the top-right

// Sides of a rectangle; odd and not consecutive on purpose.
constexpr int SIDE_LEFT = 1;
constexpr int SIDE_TOP = 3;
constexpr int SIDE_RIGHT = 5;
constexpr int SIDE_BOTTOM = 7;

// Frame styles.
constexpr int FRAME_RAISED = 1;
constexpr int FRAME_SUNKEN = 2;
constexpr int FRAME_FLAT = 3;

// ShadeStep kinds: every non-zero kind shades towards half intensity.
constexpr int SHADE_TO_WHITE = 0;
constexpr int SHADE_TO_HALF = 1;

// OffsetColor modes: every non-zero mode subtracts.
constexpr int OFFSET_ADD = 0;
constexpr int OFFSET_SUBTRACT = 1;

}  // namespace vemora
