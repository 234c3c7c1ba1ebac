// The per-channel guards of the accumulators, shared by the one-step
// routines and the exact multi-step skip so the two can never disagree.
#pragma once

namespace vemora {

// AccumulateUp: red and blue add the accumulator before the step, green the
// step before the accumulator; next to 255 the two orders round differently.
inline bool UpGuardAccumulatorFirst(double c, double a, double s) { return (c + a) + s <= 255.0; }
inline bool UpGuardStepFirst(double c, double a, double s) { return (c + s) + a <= 255.0; }

// AccumulateDown: base minus accumulator minus step must stay at or above 0.
inline bool DownGuard(double c, double a, double s) { return (c - a) - s >= 0.0; }

}  // namespace vemora
