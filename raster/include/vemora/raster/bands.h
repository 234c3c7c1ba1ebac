/// \file
/// One picture painted on several threads at once. A paint limited to part of
/// a surface gives exactly the full paint's pixels there, so a picture cut
/// into horizontal bands, each band painted as a partial paint on a thread of
/// its own, is pixel for pixel the picture one context paints.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "vemora/export.h"
#include "vemora/raster/dc.h"
#include "vemora/raster/surface.h"
#include "vemora/raster/wintypes.h"

#include "vemora/raster/detail/names_push.h"

namespace vemora {

/// The threads a request for `threads` paints on: that many when positive,
/// otherwise as many as the machine runs at once (at least 1). A build for a
/// platform without threads (WebAssembly's WASI) paints on one, whatever the
/// request.
VEMORA_RASTER_API int PaintThreads(int threads);

/// Runs `work` on as many threads as PaintThreads(threads) gives, but no
/// more than `tasks`, the calling thread one of them, and returns once every
/// call has returned. This is how PaintInBands shares its bands out, and
/// anything cut into tasks can do the same: each call takes the next task
/// still to do (from a counter the caller keeps) until none is left. A
/// thread the system cannot start leaves its tasks to the others; `work`
/// must not throw. The threads besides the calling one are kept from one
/// call to the next, waiting, so a paint repeated does not start them again;
/// a call made while another has them (from another thread, or from within
/// `work`) starts threads of its own.
VEMORA_RASTER_API void RunOnThreads(int threads, std::size_t tasks, const std::function<void()>& work);

/// Where PaintInBands cuts the rows [top, bottom) for `threads` threads (as
/// PaintThreads reads it): the edges top = e[0] < e[1] < ... < e[n] = bottom
/// of n bands, band i being the rows [e[i], e[i + 1]). One thread, or one row,
/// gives one band; otherwise there are four bands for each thread that has a
/// row to paint, fewer when there are fewer rows, of heights differing by one
/// at most. Threads take the bands in order as they come free, so a band of
/// costly rows holds only its own thread up. No rows, one empty band.
VEMORA_RASTER_API std::vector<int> PaintBandEdges(int top, int bottom, int threads);

/// Paints what `paint` draws on the surface, as
///
///     CDC dc(&surface);
///     dc.LimitToUpdateRect(update);
///     paint(dc);
///
/// does, pixel for pixel, but in the bands PaintBandEdges gives for the rows
/// of the update rectangle within the surface, on up to `threads` threads
/// (PaintThreads), the calling thread one of them. Each band is painted by a
/// call of paint on a context of its own, limited to the band within the
/// update rectangle, which no clip selection can widen.
///
/// So paint is called once for each band, from several threads at once. It
/// must draw the same whatever context it is given, keep no state from one
/// call to the next, and leave the surface object alone (drawing through the
/// context only): the bands write to the surface's pixels directly. A recorder
/// it attaches to its context records that band's operations only. With one
/// band (one thread, a single row, or no rows in the update rectangle) paint
/// is called once, on the calling thread, with the context above itself.
///
/// No other context may draw on the surface while this runs. Drawing a context
/// still holds for it is written out before the bands start.
///
/// If a call of paint throws, no further band is started, the bands under way
/// are finished, and the first exception is thrown again here once every
/// thread has ended; the surface then holds whatever the bands painted. A
/// thread the system cannot start leaves its bands to the others.
VEMORA_RASTER_API void PaintInBands(Surface& surface, const RECT& update, int threads,
                                    const std::function<void(CDC&)>& paint);

}  // namespace vemora

#include "vemora/raster/detail/names_pop.h"
