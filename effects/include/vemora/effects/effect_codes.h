/// \file
/// Codes accepted by the effect routines. Values not listed are accepted too
/// and do what the routine says, usually nothing.
#pragma once

namespace vemora {

/// \name Gradient directions
/// For CPaintEffects::FillGradient, CPaintEffects::FillInterlacedGradient,
/// CPaintEffects::GradientLength and CPaintEffects::FillDiagonalBands.
///@{
constexpr int GRAD_VERTICAL = 1;       ///< rows, top to bottom
constexpr int GRAD_HORIZONTAL = 2;     ///< columns, left to right
constexpr int GRAD_DIAGONAL_DOWN = 3;  ///< from the top-left corner to the bottom-right
constexpr int GRAD_DIAGONAL_UP = 4;    ///< from the bottom-left corner to the top-right
///@}

/// \name Sides of a rectangle
/// For CPaintEffects::EdgeStrip; odd and not consecutive on purpose.
///@{
constexpr int SIDE_LEFT = 1;    ///< the left column
constexpr int SIDE_TOP = 3;     ///< the top row
constexpr int SIDE_RIGHT = 5;   ///< the right column
constexpr int SIDE_BOTTOM = 7;  ///< the bottom row
///@}

/// \name Frame styles
/// For CPaintEffects::DrawFrame.
///@{
constexpr int FRAME_RAISED = 1;  ///< lit top and left, shadowed bottom and right
constexpr int FRAME_SUNKEN = 2;  ///< shadowed top and left, lit bottom and right
constexpr int FRAME_FLAT = 3;    ///< rings in the four corner colours, unshaded
///@}

/// \name ShadeStep kinds
/// For CPaintEffects::ShadeStep. Every non-zero kind shades towards half intensity.
///@{
constexpr int SHADE_TO_WHITE = 0;  ///< towards white
constexpr int SHADE_TO_HALF = 1;   ///< towards half intensity
///@}

/// \name OffsetColor modes
/// For CPaintEffects::OffsetColor. Every non-zero mode subtracts.
///@{
constexpr int OFFSET_ADD = 0;       ///< adds the offset
constexpr int OFFSET_SUBTRACT = 1;  ///< subtracts the offset
///@}

}  // namespace vemora
