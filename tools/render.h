// vemora-render's painting: a canvas cleared to the background, optionally
// limited to an update rectangle, painted with the showcase or a script, and
// written to a PNG file and, if asked, a trace of the device-context
// operations.
#pragma once

#include <span>
#include <vector>

#include "vemora/raster/dc.h"

#include "render_options.h"
#include "script.h"

namespace vemora {

// The defaults: the showcase at the dialog's client size (at 96 dots per
// inch) on the dialog background.
RenderDefaults DefaultRenderSettings();

// The painting alone, on a context over a canvas the caller cleared: limits
// it to the update rectangle, then paints the showcase (its client rectangle
// being the request's size) or makes the calls in order. A canvas smaller
// than the request's size clips the painting.
void PaintRequest(const RenderRequest& request, const std::vector<ScriptCall>& calls, CDC* dc);

// Paints what the request asks for, in bands on the request's threads
// unless it wants a trace or GDI, and publishes the PNG and the trace
// together. A script is read and checked whole first. Throws RenderError for
// bad input or an output it cannot write; neither file is then created or
// changed.
void Render(const RenderRequest& request, std::span<const Routine> routines);

}  // namespace vemora
