// What a band painter (FillRowBands, FillColumnBands) issues, worked out
// ahead: the first line that can reach the clip box with its accumulator
// advanced to it exactly, and the run of one-pixel-thick fills from there to
// the clip box's far edge. Several plans can then have their colours worked
// out side by side (ColourRuns) and be issued in their own order, exactly as
// painting them one after another would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colour_runs.h"
#include "vemora/raster/dc.h"

namespace vemora {

// The clip box, half-open, in 64 bits.
struct ClipLimits {
    bool empty;
    std::int64_t left, top, right, bottom;
};

// The context's clip box. A region that is not one rectangle (a window's
// update region on Windows) is bounded by its box; the device clips each
// pixel itself.
ClipLimits ClipOf(CDC* dc);

struct BandPlan {
    ColourRun colours;  // the first visible line's base, step and accumulator
    FillRun fills;      // the visible lines; count 0 when none is
};

// Which of the lines of rect at spacing (rows top, top + spacing, ... below
// bottom, or columns left, left + spacing, ... left of right) can reach the
// clip: the hidden ones before them, the first one's position and how many
// there are. No colour is needed to know it.
struct BandReach {
    std::uint64_t hidden = 0;
    std::int64_t at = 0;
    std::uint64_t lines = 0;  // 0 when none reaches the clip
};
BandReach ReachOf(const ClipLimits& clip, const RECT& rect, bool rows, int spacing);

// Those lines, in base's gradient with the increment.
BandPlan PlanBands(const BandReach& reach, const RECT& rect, bool rows, COLORREF base, ColorDelta increment,
                   int spacing);
BandPlan PlanBands(const ClipLimits& clip, const RECT& rect, bool rows, COLORREF base, ColorDelta increment,
                   int spacing);

// Works out and issues plans in their order; their colours are worked out
// side by side, up to plans of them at a time.
class BandBatch {
public:
    explicit BandBatch(CDC* dc, std::size_t plans = 32) : dc_(dc), batch_(plans) {}
    BandBatch(const BandBatch&) = delete;
    BandBatch& operator=(const BandBatch&) = delete;
    ~BandBatch() { Flush(); }

    void Add(const BandPlan& plan);
    // Issues everything added so far.
    void Flush();

private:
    CDC* dc_;
    std::size_t batch_;
    std::vector<BandPlan> plans_;
    // Room to work the plans out in, kept from batch to batch.
    std::vector<ColourRun> runs_;
    std::vector<COLORREF> colours_;
    std::vector<FillRun> fills_;
    std::vector<const COLORREF*> starts_;
    std::vector<std::size_t> order_;  // the plans in the order their colours are worked out
};

// Issues one plan at once.
void IssueBands(CDC* dc, BandPlan plan);

}  // namespace vemora
